// Work held back until every window has painted its first frame, or until a second has
// passed for a window that is never painted.
#include "TestRegistry.h"

#include "app/AfterFirstFrame.h"

#include <QTest>
#include <QWidget>
#include <memory>

class tst_afterfirstframe : public QObject {
    Q_OBJECT
private slots:
    void runsOnceAfterTheFirstFrames_data();
    void runsOnceAfterTheFirstFrames();
    void notBeforeEveryWindowHasPainted();
};

void tst_afterfirstframe::runsOnceAfterTheFirstFrames_data()
{
    QTest::addColumn<int>("windows");
    QTest::addColumn<int>("shown");
    QTest::newRow("one window") << 1 << 1;
    QTest::newRow("two windows") << 2 << 2;
    // The second window gets no frame, so only the time limit can release the work in this row.
    QTest::newRow("one of two never shown") << 2 << 1;
}

void tst_afterfirstframe::runsOnceAfterTheFirstFrames()
{
    QFETCH(int, windows);
    QFETCH(int, shown);
    std::vector<std::unique_ptr<QWidget>> owned;
    std::vector<QWidget*> watched;
    for (int i = 0; i < windows; ++i) {
        owned.push_back(std::make_unique<QWidget>());
        owned.back()->resize(120, 80);
        watched.push_back(owned.back().get());
    }
    int runs = 0;
    AfterFirstFrame after(watched, [&runs] { ++runs; });
    for (int i = 0; i < shown; ++i)
        owned[std::size_t(i)]->show();
    // The work must not run from within show(); it is due only once the event loop turns, which
    // the next line lets happen.
    QCOMPARE(runs, 0);
    QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 3000);
    QVERIFY(after.done());
    // repaint() paints a visible window at once, so each shown window gets a further frame that
    // must not start the work again.
    for (const auto& window : owned)
        window->repaint();
    QTest::qWait(1200); // past the fallback: the work still ran only once
    QCOMPARE(runs, 1);
}

void tst_afterfirstframe::notBeforeEveryWindowHasPainted()
{
    QWidget first, second;
    first.resize(120, 80);
    second.resize(120, 80);
    bool ran = false;
    AfterFirstFrame after({&first, &second}, [&ran] { ran = true; });
    first.show();
    // first is painted at once and the queued events are then handled, so work waiting on first
    // alone could have run by the check.
    first.repaint();
    QCoreApplication::processEvents();
    QVERIFY(!ran);
    second.show();
    QTRY_VERIFY(ran);
}

RUVANO_TEST(tst_afterfirstframe)
#include "tst_afterfirstframe.moc"
