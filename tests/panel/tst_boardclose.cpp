// A close request on the board never hides it: the board tells whoever ends the run.
#include "TestRegistry.h"

#include "panel/Form1.h"

#include <QSignalSpy>
#include <QTest>

class TestBoardClose : public QObject {
    Q_OBJECT
private slots:
    void closeRequestKeepsTheBoardOpen_data()
    {
        QTest::addColumn<int>("requests");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }
    void closeRequestKeepsTheBoardOpen()
    {
        QFETCH(int, requests);
        Form1 board;
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        QSignalSpy requested(&board, &Form1::closeRequested);
        for (int i = 0; i < requests; ++i)
            QVERIFY(!board.close());
        QCOMPARE(requested.count(), requests);
        QVERIFY(board.isVisible());
    }
};

RUVANO_TEST(TestBoardClose)
#include "tst_boardclose.moc"
