#include "TestRegistry.h"

#include "OptionsFixture.h"

#include "base/widgets/MessageBox.h"
#include "settings/SettingsFile.h"
#include "options/mdlIniIo.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

// Settings files found by the fuzzers, kept so that loading them stays sound.
class TestOptionsRegressions : public QObject {
    Q_OBJECT
private slots:
    // Window positions at the extremes of 32 bits: loaded without a fault, the board
    // placed at the rounded pixel position.
    void extremeWindowPositions()
    {
        QStringList boxes;
        MessageBox::setRecorder([&boxes](const MessageBox::Shown& shown) {
            boxes << shown.text;
            return MessageBox::Answer::Ok;
        });
        OptionsFixture f;
        mdlIniIo::LoadIni(f.dialog, QStringLiteral(RUVANO_TEST_DATA_DIR "/options/extreme_positions.in4"));
        MessageBox::setRecorder({});
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
        QCOMPARE(f.console.ctrl.Left, std::numeric_limits<std::int32_t>::min());
        QCOMPARE(f.board.pos(), QPoint(-143165577, 143165576));

        // Gathered for saving, the position still fits its 32-bit items.
        SettingsFile file;
        mdlIniIo::gatherSettings(f.dialog, file);
        QCOMPARE(file.form.Left, std::numeric_limits<std::int32_t>::min());
        QCOMPARE(file.form.Top, 2147483640);
    }

    // Control characters 0x1A, 0x1C and 0x7F in the strings: read and written again,
    // the file keeps its bytes.
    void controlCharactersRoundTrip()
    {
        QFile in(QStringLiteral(RUVANO_TEST_DATA_DIR "/options/control_characters.in4"));
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray original = in.readAll();
        QBuffer reading;
        reading.setData(original);
        reading.open(QIODevice::ReadOnly);
        SettingsFile file;
        file.read(reading);
        QCOMPARE(file.Label10, QStringLiteral("2023/0\x1A" "2/0"));
        QBuffer writing;
        writing.open(QIODevice::WriteOnly);
        file.write(writing);
        QCOMPARE(writing.data(), original);
    }
};

RUVANO_TEST(TestOptionsRegressions)
#include "tst_regressions.moc"
