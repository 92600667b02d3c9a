// The voice adjustment dialog opened from the tape, and the voice settings file.
#include "SoundFixtures.h"
#include "TapeFixtures.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Filled in by the timer callback while ShowSpeechDialog() is still running, and read after it
// returns. It must therefore outlive the dialog; the parent is only compared, never used.
struct DialogSeen {
    QString title;
    QWidget* parent = nullptr;
    bool spokeSample = false;
};

// Drives the modal dialog once it is up: moves two sliders, presses "テスト", then
// closes it with the given button.
void driveDialog(DialogSeen& seen, QDialogButtonBox::StandardButton close, const mdlQ_Tape::Tape& tape)
{
    // Showing the dialog blocks the caller, so the timer has to be started first and does its work
    // from within the dialog's own event loop. Until a modal widget is up, each tick returns and
    // tries again 10 ms later.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen, close, &tape] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        // Stopped before anything is clicked, so no later tick can drive the dialog twice. The
        // timer is running its own slot here, hence the deferred delete.
        poll->stop();
        poll->deleteLater();
        seen.title = dialog->windowTitle();
        seen.parent = dialog->parentWidget();
        dialog->findChild<QSlider*>("sldSpeed")->setValue(150);
        dialog->findChild<QSlider*>("sldVolume")->setValue(-5);
        dialog->findChild<QPushButton*>("cmdTest")->click();
        // Read before the dialog is closed, because closing it ends the sample.
        seen.spokeSample = tape.Engine()->isSpeaking();
        dialog->findChild<QDialogButtonBox*>()->button(close)->click();
    });
    poll->start(10);
}

} // namespace

class VoiceDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init() { SKIP_IN_CHILD_RUN(); }

    void dialogFromTheTape_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("volume");
        // The speed slider counts in hundredths, so 150 becomes 1.5, while the volume slider's -5
        // is taken as it is. After cancel the same moves must leave 1.0 and 0.0.
        QTest::newRow("OK keeps the choice") << true << 1.5 << -5.0;
        QTest::newRow("cancel keeps the old voice") << false << 1.0 << 0.0;
    }

    void dialogFromTheTape()
    {
        QFETCH(bool, accept);
        QFETCH(double, speed);
        QFETCH(double, volume);
        // Each row has its own file, so the voice kept by OK is not loaded as the old voice of the
        // cancel row.
        const QString voiceFile = m_dir.filePath(QString("voice-%1.ini").arg(accept));
        TapeConsole console;
        console.tape.InitSpeech(TapeFixtures::makeEngine(true, voiceFile));
        DialogSeen seen;
        driveDialog(seen, accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel, console.tape);
        console.tape.ShowSpeechDialog(&console.owner);
        QCOMPARE(seen.title, QString("音声の調節"));
        QCOMPARE(seen.parent, &console.owner);
        QVERIFY(seen.spokeSample);
        QVERIFY(!console.tape.Engine()->isSpeaking());
        QCOMPARE(console.tape.Engine()->voice().speed, speed);
        QCOMPARE(console.tape.Engine()->voice().volume, volume);
        // The file and the engine must agree in both cases, so an accepted voice is saved and a
        // cancelled one leaves no trace.
        QCOMPARE(VoiceSettings::load(voiceFile), console.tape.Engine()->voice());
    }

    void settingsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("pitch");
        QTest::newRow("missing values") << QByteArray() << 1.0 << 0.0;
        QTest::newRow("broken values") << QByteArray("[Voice]\nSpeed=fast\nPitch=\n") << 1.0 << 0.0;
        // Numbers outside the range are brought to its nearest end, speed 9 to 2.0 and pitch -40
        // to -12.0, whereas values that are not numbers give the defaults.
        QTest::newRow("out of range") << QByteArray("[Voice]\nSpeed=9\nPitch=-40\n") << 2.0 << -12.0;
        QTest::newRow("kept values") << QByteArray("[Voice]\nSpeed=0.75\nPitch=3\n") << 0.75 << 3.0;
    }

    void settingsFile()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(QString("%1.ini").arg(QTest::currentDataTag()));
        SoundFixtures::writeBytes(path, content);
        const VoiceSettings voice = VoiceSettings::load(path);
        QTEST(voice.speed, "speed");
        QTEST(voice.pitch, "pitch");
    }
};

RUVANO_TEST(VoiceDialogTest)
#include "tst_voicedialog.moc"
