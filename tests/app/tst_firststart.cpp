// The first start somewhere without fare data opens on the bundled samples.
#include "TestRegistry.h"

#include "app/FirstStart.h"
#include "app/Startup.h"
#include "base/ProgramInfo.h"
#include "options/frmOption.h"
#include "settings/OptionSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <QTest>

// Checks when a start should offer the sample data, and what settings result when it does. The
// decision is tested as a table of a settings path and a working folder, built afresh for each
// row. The outcome is tested by constructing a Startup with a callback that calls
// FirstStart::useSamples, then reading the folders and sounds from the program's settings.
class tst_firststart : public QObject {
    Q_OBJECT
private slots:
    void wantsSamples_data();
    void wantsSamples();
    void samplesBecomeOrdinarySettings();
};

void tst_firststart::wantsSamples_data()
{
    QTest::addColumn<bool>("settingsFile");
    QTest::addColumn<QString>("workingFile");
    QTest::addColumn<bool>("wanted");
    // Only a missing settings file together with a folder holding no fare data gives true:
    // notes.txt does not count, 12.hy3 does, and an existing settings file gives false even in an
    // empty folder.
    QTest::newRow("home folder, first start") << false << "" << true;
    QTest::newRow("other files only") << false << "notes.txt" << true;
    QTest::newRow("started among fare data") << false << "12.hy3" << false;
    QTest::newRow("settings saved before") << true << "" << false;
}

void tst_firststart::wantsSamples()
{
    QFETCH(bool, settingsFile);
    QFETCH(QString, workingFile);
    QFETCH(bool, wanted);
    QTemporaryDir settings;
    QTemporaryDir working;
    const QString path = settings.filePath(QStringLiteral("ruvano.in4"));
    if (settingsFile) {
        QFile file(path);
        // Opening for writing creates the file, which stays empty, so its presence alone has to
        // decide the result.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (!workingFile.isEmpty()) {
        QFile file(working.filePath(workingFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(FirstStart::wantsSamples(path, working.path()), wanted);
}

void tst_firststart::samplesBecomeOrdinarySettings()
{
    const QString samples = ProgramInfo::dataDir() + QStringLiteral("/samples");
    QTemporaryDir dir;
    // The temporary folder is new, so no settings file exists at first.in4 and the values checked
    // below come from a first start.
    Startup program(dir.filePath(QStringLiteral("first.in4")), {}, dir.filePath(QStringLiteral("first.view.ini")),
                    [&samples](OptionSettings& settings) { FirstStart::useSamples(settings, samples); });
    const OptionSettings& s = program.settings();
    // The expected folder is made absolute because the settings must hold an absolute path, even
    // if dataDir() returns a relative one.
    QCOMPARE(s.Text2[0], QDir(samples).absolutePath());
    QCOMPARE(s.Text2[1], QDir(samples).absolutePath());
    for (int index : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10}) {
        QVERIFY2(QFile::exists(s.txtSelectSound[std::size_t(index)]), qPrintable(s.txtSelectSound[std::size_t(index)]));
        QVERIFY(s.txtSelectSound[std::size_t(index)].startsWith(QDir(samples).absolutePath()));
    }
    // Each slot sounds as what it marks: no stop-request chime on every step.
    QCOMPARE(s.stepSoundColumn(), std::optional<int>(41));
    // Checking by file ending ties each value to its own sound: 1 gives beep.wav and 3 gives
    // melody.mid.
    QVERIFY(s.stepSoundForValue(1).endsWith(QStringLiteral("beep.wav")));
    QVERIFY(s.stepSoundForValue(3).endsWith(QStringLiteral("melody.mid")));
    QVERIFY(!s.announcementSoundFixed());
    QVERIFY(s.announcementSoundForFlag(2).endsWith(QStringLiteral("pinpon.mp3")));
    QVERIFY(s.routeSettingSound().endsWith(QStringLiteral("melody.mid")));
    // The sample routes and their announcements are where the folders point.
    QVERIFY(QFile::exists(s.Text2[0] + QStringLiteral("/12.hy3")));
    QVERIFY(QFile::exists(s.Text2[1] + QStringLiteral("/12tp.csv")));
}

RUVANO_TEST(tst_firststart)
#include "tst_firststart.moc"
