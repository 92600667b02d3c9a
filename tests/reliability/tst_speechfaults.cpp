#include "TestRegistry.h"

#include "ChildRun.h"

#include "base/Cp932.h"
#include "settings/OptionSettings.h"
#include "sound/SpeechEngine.h"
#include "sound/mdlQ_Tape.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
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
    std::unique_ptr<QGroupBox> m_group;
    mdlQ_Tape::Controls m_controls;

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
        mdlQ_Tape::LoadTape(m_dir.path() + QLatin1Char('/'), QStringLiteral("12"));
        QCOMPARE(mdlQ_Tape::GetTapeCount(), 2);
    }

    void startEngine()
    {
        SpeechPaths paths;
        paths.program = fakeProgram();
        paths.voiceSettingsFile = m_dir.filePath(QStringLiteral("voice.ini"));
        auto engine = std::make_unique<SpeechEngine>(paths);
        engine->setTimeoutMs(1500);
        mdlQ_Tape::InitSpeech(m_controls, std::move(engine));
        QVERIFY(mdlQ_Tape::SpeechAvailable());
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
        m_group = std::make_unique<QGroupBox>();
        m_controls.grpQ_Tape = m_group.get();
        m_controls.cmdTapeBack = new QPushButton(m_group.get());
        m_controls.cmdTapeNext = new QPushButton(m_group.get());
        m_controls.cmdTapeStop = new QPushButton(m_group.get());
        m_controls.cmdTapeSet = new QPushButton(m_group.get());
        m_controls.settings = &m_settings;
    }
    void cleanup() { ApiLib::ReleaseSpeech(); }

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
        SpeechEngine* engine = mdlQ_Tape::Engine();
        QSignalSpy started(engine, &SpeechEngine::speechStarted);

        mdlQ_Tape::TapeNext();
        QCOMPARE(mdlQ_Tape::GetTapePosition(), 1);
        bool ticked = false;
        QTimer::singleShot(20, [&ticked] { ticked = true; });
        QTRY_VERIFY(ticked);

        mdlQ_Tape::TapeNext();
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);
        QCOMPARE(engine->speakingText(), NextStop);

        // Back to the failing one and on again: it fails again quietly, the next one
        // still speaks.
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isSpeaking(), 30000);
        mdlQ_Tape::TapeBack();
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isSpeaking(), 30000);
        QCOMPARE(started.count(), 1);
        mdlQ_Tape::TapeNext();
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 2, 30000);
    }

    // Ending the program while the synthesiser hangs: the release returns and the
    // hung process is gone.
    void releaseWhileHanging()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("hung.pid")));
        startEngine();
        loadTape(QStringLiteral("HANG の停留所"));
        mdlQ_Tape::TapeNext();
        QFile pidFile(m_dir.filePath(QStringLiteral("hung.pid")));
        QTRY_VERIFY_WITH_TIMEOUT(pidFile.exists() && pidFile.size() > 0, 10000);
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const QByteArray pid = pidFile.readAll().trimmed();
        QVERIFY(QFileInfo::exists(QStringLiteral("/proc/") + pid));

        ApiLib::ReleaseSpeech();
        QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/") + pid));
    }
};

RUVANO_TEST(TestSpeechFaults)
#include "tst_speechfaults.moc"
