/*
 * Runs one test in two processes. The parent only starts a child with SDL_AUDIODRIVER set to a
 * driver name that does not exist, and passes or fails by its exit code. The child finds its class
 * name in the environment, plays sounds directly, then drives a whole Startup program by clicking
 * console buttons, moves the tape on and closes the console.
 */
#include "TestRegistry.h"

#include "ChildRun.h"

#include "app/Startup.h"
#include "base/widgets/MessageBox.h"
#include "sound/Tape.h"
#include "route/frmCtl.h"
#include "sound/SpeechEngine.h"
#include "sound/mdlSndAPI.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Samples = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples");

QString sample(const char* name)
{
    return Samples + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

// No audio device: SDL is pointed at a driver that does not exist. Every sound is
// skipped, waited sounds return, speech stays silent, and the console works on.
class TestNoAudioDevice : public QObject {
    Q_OBJECT
private:
    bool inChild() const { return ChildRun::isChildFor("TestNoAudioDevice"); }

    // In the parent: runs this class again in a child without a device.
    void runInChild()
    {
        QProcessEnvironment environment;
        // Only the addition is given here; ChildRun::run lays it over the system environment.
        environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("no-such-driver"));
        QString output;
        const int code = ChildRun::run("TestNoAudioDevice", environment, &output);
        // A crash or timeout arrives as -1 and fails here too, with the child's own output as the
        // message.
        QVERIFY2(code == 0, qPrintable(output));
    }

    void press(frmCtl& console, const QString& name)
    {
        auto* button = console.findChild<QAbstractButton*>(name);
        // On a missing button this returns from press() before the null pointer is used. The test
        // counts as failed, but the caller carries on with its next step.
        QVERIFY2(button, qPrintable(name));
        button->click();
    }

private slots:
    void init()
    {
        if (ChildRun::skipsClass("TestNoAudioDevice"))
            QSKIP("child run for another class");
    }

    void withoutDevice()
    {
        // The child gets past this branch, which also keeps it from starting a further child.
        if (!inChild()) {
            runInChild();
            return;
        }
        QCOMPARE(qgetenv("SDL_AUDIODRIVER"), QByteArray("no-such-driver"));
        MessageBox::setRecorder([](const MessageBox::Shown& shown) {
            return shown.buttons == MessageBox::Buttons::YesNo ? MessageBox::Answer::Yes
                                                               : MessageBox::Answer::Ok;
        });

        // Waited sounds of every kind return at once and nothing plays.
        for (const char* name : {"beep.wav", "pinpon.mp3", "melody.mid"}) {
            mdlSndAPI::PlaySoundFile(sample(name), QStringLiteral("S1"), 1, 10);
            QVERIFY(!mdlSndAPI::IsSoundPlaying(QStringLiteral("S1")));
        }

        // The whole console: route setting with its sounds, stepping, the tape.
        QTemporaryDir dir;
        // dir is declared before program, so the folder is removed only after the program is
        // destroyed.
        Startup program(dir.filePath(QStringLiteral("ruvano.in4")));
        OptionSettings& s = program.settings();
        s.Text2 = {Samples, Samples};
        s.txtSelectSound[0] = sample("chime.wav");
        s.txtSelectSound[1] = sample("beep.wav");
        s.txtSelectSound[7] = sample("pinpon.mp3");
        s.txtSelectSound[3] = sample("melody.mid");
        s.setOption6(0, true); // wait for the stepping sound
        frmCtl& console = program.console();
        press(console, QStringLiteral("CommandButton1(10)"));
        press(console, QStringLiteral("CommandButton1(1)"));
        press(console, QStringLiteral("CommandButton1(2)"));
        press(console, QStringLiteral("CommandButton1(11)"));
        press(console, QStringLiteral("CommandButton1(1)"));
        press(console, QStringLiteral("Command1(1)"));
        // The presses above must come first: they leave file stem 12 chosen and the route at row
        // 0.
        QCOMPARE(program.route().RouteFileStem, QStringLiteral("12"));
        QCOMPARE(program.route().CurrentRow, qint16(0));
        // Two presses of Command2(1) go from row 0 to 1 to 2; Command2(0) then steps back to 1.
        press(console, QStringLiteral("Command2(1)"));
        press(console, QStringLiteral("Command2(1)"));
        QCOMPARE(program.route().CurrentRow, qint16(2));
        press(console, QStringLiteral("Command2(0)"));
        QCOMPARE(program.route().CurrentRow, qint16(1));

        QVERIFY(program.tape().GetTapeCount() > 0);
        program.tape().TapeNext();
        program.tape().TapeNext();
        QCOMPARE(program.tape().GetTapePosition(), 2);
        // There may be no engine, and then there is nothing to wait for. The 60 second limit stays
        // well inside the 300 seconds the parent allows the child.
        if (SpeechEngine* engine = program.tape().Engine())
            QTRY_VERIFY_WITH_TIMEOUT(!engine->isSpeaking(), 60000);

        bool ended = false;
        console.setEndProgram([&ended] { ended = true; });
        console.close();
        // Keeps processing events while it waits, so an end reported after close() has returned
        // still counts.
        QTRY_VERIFY(ended);
        MessageBox::setRecorder({});
    }
};

RUVANO_TEST(TestNoAudioDevice)
#include "tst_noaudio.moc"
