#include "TestRegistry.h"

#include "ChildRun.h"

#include "base/Clock.h"
#include "base/Cp932.h"
#include "settings/OptionSettings.h"
#include "sound/SpeechEngine.h"
#include "sound/Tape.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Stands in for the synthesiser: for a text holding a marker it hangs, is killed or
// fails; any other text goes to the real synthesiser with the same arguments.
const char* const FakeSynthesiser = R"(#!/bin/sh
for last; do :; done
text=$(cat "$last")
case "$text" in
  *HANG*) echo $$ > "$(dirname "$0")/hung.pid"; exec sleep 600 ;;
  *KILLED*) kill -KILL $$ ;;
  *FAILS*) echo "synthesis failed" >&2; exit 3 ;;
esac
exec open_jtalk "$@"
)";

const QString NextStop = QStringLiteral("次は、市役所前です。");

} // namespace

// A synthesiser that hangs, dies or fails in the middle of an announcement.
class TestSpeechFaults : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    OptionSettings m_settings;
    Clock m_clock;
    mdlQ_Tape::Tape m_tape{m_settings, m_clock};

    QString fakeProgram()
    {
        const QString path = m_dir.filePath(QStringLiteral("open_jtalk"));
        QFile file(path);
        if (!file.exists()) {
            file.open(QIODevice::WriteOnly);
            file.write(FakeSynthesiser);
            file.close();
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        return path;
    }

    void loadTape(const QString& firstText)
    {
        QFile tape(m_dir.filePath(QStringLiteral("12tp.csv")));
        QVERIFY(tape.open(QIODevice::WriteOnly | QIODevice::Truncate));
        tape.write(Cp932::fromUnicode(firstText + QStringLiteral(",0,0\r\n") + NextStop
                                      + QStringLiteral(",0,0\r\n")));
        tape.close();
        m_tape.LoadTape(m_dir.path() + QLatin1Char('/'), QStringLiteral("12"));
        QCOMPARE(m_tape.GetTapeCount(), 2);
    }

    void startEngine()
    {
        SpeechPaths paths;
        paths.program = fakeProgram();
        paths.voiceSettingsFile = m_dir.filePath(QStringLiteral("voice.ini"));
        auto engine = std::make_unique<SpeechEngine>(paths);
        engine->setTimeoutMs(1500);
        m_tape.InitSpeech(std::move(engine));
        QVERIFY(m_tape.SpeechAvailable());
    }

private slots:
    void init()
    {
        if (ChildRun::skipsClass("TestSpeechFaults"))
            QSKIP("child run for another class");
    }
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
    }
    void cleanup() { m_tape.ReleaseSpeech(); }

    void failingSynthesis_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("hangs") << QStringLiteral("HANG の停留所");
        QTest::newRow("killed") << QStringLiteral("KILLED の停留所");
        QTest::newRow("exits non-zero") << QStringLiteral("FAILS の停留所");
    }
    // The failing announcement speaks nothing and holds nothing up: the user-interface
    // thread keeps running, and the next announcement is spoken.
    void failingSynthesis()
    {
        QFETCH(QString, failing);
        startEngine();
        loadTape(failing);
        SpeechEngine* engine = m_tape.Engine();
        QSignalSpy started(engine, &SpeechEngine::speechStarted);

        m_tape.TapeNext();
        QCOMPARE(m_tape.GetTapePosition(), 1);
        bool ticked = false;
        QTimer::singleShot(20, [&ticked] { ticked = true; });
        QTRY_VERIFY(ticked);

        m_tape.TapeNext();
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);
        QCOMPARE(engine->speakingText(), NextStop);

        // Back to the failing one and on again: it fails again quietly, the next one
        // still speaks.
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isSpeaking(), 30000);
        m_tape.TapeBack();
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isSpeaking(), 30000);
        QCOMPARE(started.count(), 1);
        m_tape.TapeNext();
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 2, 30000);
    }

    // Ending the program while the synthesiser hangs: the release returns and the
    // hung process is gone.
    void releaseWhileHanging()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("hung.pid")));
        startEngine();
        loadTape(QStringLiteral("HANG の停留所"));
        m_tape.TapeNext();
        QFile pidFile(m_dir.filePath(QStringLiteral("hung.pid")));
        QTRY_VERIFY_WITH_TIMEOUT(pidFile.exists() && pidFile.size() > 0, 10000);
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const QByteArray pid = pidFile.readAll().trimmed();
        QVERIFY(QFileInfo::exists(QStringLiteral("/proc/") + pid));

        m_tape.ReleaseSpeech();
        QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/") + pid));
    }
};

RUVANO_TEST(TestSpeechFaults)
#include "tst_speechfaults.moc"
