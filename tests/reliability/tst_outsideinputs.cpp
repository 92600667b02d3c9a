// Inputs from outside on the real windows: a fare file that is not a file, and a close
// request on the board (the window manager's close, Alt+F4).
#include "TestRegistry.h"

#include "ChildRun.h"

#include "app/Startup.h"
#include "base/widgets/MessageBox.h"
#include "panel/Form1.h"
#include "route/RouteState.h"
#include "route/frmCtl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestOutsideInputs : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QList<MessageBox::Shown> m_boxes;
    MessageBox::Answer m_answer = MessageBox::Answer::Ok;

private slots:
    void init()
    {
        if (ChildRun::skipsClass("TestOutsideInputs"))
            QSKIP("child run for another class");
        m_boxes.clear();
        MessageBox::setRecorder([this](const MessageBox::Shown& shown) {
            m_boxes << shown;
            return m_answer;
        });
    }
    void cleanup() { MessageBox::setRecorder({}); }

    // リセット with a FIFO as 12.hy3 used to block in open() for good; it is reported as
    // a file that cannot be read, and the table stays as it was.
    void fareFileThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a FIFO") << "link";
        QTest::newRow("folder") << "folder";
    }
    void fareFileThatIsNoFile()
    {
        QFETCH(QString, kind);
        m_answer = MessageBox::Answer::Ok;
        const QString folder = m_dir.filePath(kind);
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath("12.hy3");
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else {
            const QString fifo = kind == "link" ? QDir(folder).filePath("pipe") : path;
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
            if (kind == "link")
                QVERIFY(QFile::link(fifo, path));
        }
        RouteState route;
        const RouteState::FareLoad load = route.LoadFareFile(folder, QStringLiteral("12"), 1);
        QVERIFY(!load);
        QVERIFY2(load.refusal.startsWith(QStringLiteral("指定した系統のデータを読み込めません")),
                 qPrintable(load.refusal));
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(route.RowCount, qint16(0));
    }

    // The board stays open for the whole run: a close request on it asks the console's
    // exit question, and only "はい" ends the program.
    void boardCloseAsksToExit_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("いいえ") << false;
        QTest::newRow("はい") << true;
    }
    void boardCloseAsksToExit()
    {
        QFETCH(bool, yes);
        m_answer = MessageBox::Answer::No;
        Startup program(m_dir.filePath(QStringLiteral("close-%1.in4").arg(yes)));
        bool ended = false;
        program.console().setEndProgram([&ended] { ended = true; });
        QVERIFY(program.board().isVisible());
        m_boxes.clear();
        m_answer = yes ? MessageBox::Answer::Yes : MessageBox::Answer::No;
        program.board().close();
        QTRY_COMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text, QStringLiteral("ルヴァノを終了しますか？"));
        QCOMPARE(m_boxes[0].buttons, MessageBox::Buttons::YesNo);
        QTRY_COMPARE(ended, yes);
        QVERIFY(program.board().isVisible());
        QVERIFY(program.console().isVisible());
    }
};

RUVANO_TEST(TestOutsideInputs)
#include "tst_outsideinputs.moc"
