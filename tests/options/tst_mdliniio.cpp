// The settings file through the real windows: save, load, the handlers loading runs,
// and files that are missing, cut short, hold refused values or cannot be written.
#include "SettingsItemTexts.h"
#include "TestRegistry.h"

#include "OptionsFixture.h"

#include "base/Cp932.h"
#include "base/widgets/MessageBox.h"
#include "settings/SettingsFile.h"
#include "options/mdlIniIo.h"
#include "panel/Q_Degit.h"
#include "stopname/ChimeiCtl_A.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>

namespace {


// Turns the present state into name and text pairs, so two dialogs can be compared item by item
// without naming the fields. gatherSettings fills the record first, then itemTexts renders it.
QList<QPair<QString, QString>> gathered(frmOption& dialog)
{
    SettingsFile file;
    mdlIniIo::gatherSettings(dialog, file);
    return itemTexts(file);
}

// Byte offset of the first item of that name.
struct OffsetOf {
    QString wanted;
    qint64 offset = 0;
    bool found = false;
    // A string takes a 2-byte length and then its CP932 bytes, so "/運賃/データ" counts 2 + 12 = 14:
    // two slashes of one byte and five characters of two. Being no template, this overload wins
    // over the one below for a QString.
    void operator()(const char* name, const QString& text)
    {
        step(name, 2 + Cp932::byteLength(text));
    }
    // The width in the file is taken from the C++ type, 2 for std::int16_t and 4 for std::int32_t.
    // A field whose type differs from its stored width would shift the offsets after it.
    template <class T>
    void operator()(const char* name, const T&)
    {
        step(name, sizeof(T));
    }
    void step(const char* name, qint64 width)
    {
        // The walk goes on after the match, so later items, even of the same name, must not move
        // the offset.
        if (found)
            return;
        if (wanted == QLatin1String(name))
            found = true;
        else
            offset += width;
    }
};

// The visitor keeps the result in itself and is read after the walk, so forEachItem has to work on
// this very object and not on a copy. The file passed in must hold the same strings as the bytes
// being searched, because text lengths move what follows. A name that matches nothing gives the
// total size of the items.
qint64 offsetOf(const SettingsFile& file, const QString& name)
{
    OffsetOf at{name};
    SettingsFile::forEachItem(file, at);
    return at.offset;
}

// Every setting away from its default, and all values that their controls accept.
void changeEverything(OptionsFixture& f)
{
    OptionSettings& s = f.settings;
    s.Text2 = {QStringLiteral("/運賃/データ"), QStringLiteral("/放送")};
    s.Check1 = 0;
    // The colours set in this function all differ, so two fields swapped on the way through the
    // file show up.
    s.Command5 = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
    // The upper edge: refusedValueStopsAtItsItem expects 12 to be refused.
    s.Combo2 = 11;
    s.Check2 = 1;
    s.setOption3(1, true);
    s.setOption3(6, true);
    s.setOption3(2, true);
    s.setOption3(5, true);
    s.txtSelectPanel = {QStringLiteral("/p/消灯.bmp"), QStringLiteral("/p/on1.gif"), QStringLiteral("/p/on2.jpg")};
    s.Command8 = {RGB(10, 11, 12), RGB(13, 14, 15), RGB(16, 17, 18)};
    s.Check3 = {1, 1, 1, 1, 1};
    // The range depends on the index: the last entry takes 149, while 40 is refused for Combo4(3).
    s.Combo4 = {39, 1, 2, 3, 149};
    s.Command9 = {RGB(20, 21, 22), RGB(23, 24, 25)};
    s.Combo3 = 4;
    s.Check4 = 1;
    for (int i = 0; i < 11; ++i)
        if (i != 2)
            s.txtSelectSound[i] = QStringLiteral("/音/%1.wav").arg(i);
    s.setOption2(1, true);
    s.setOption2(3, true);
    s.setOption6(0, true);
    s.setOption7(1, true);
    s.Combo1 = 77;
    s.chkUseSeiriPrev = 1;
    s.txtSeiriPlgDir = QStringLiteral("/どこにもない.4SP");
    s.setOption4(1, true);
    s.Label10 = QStringLiteral("2001/02/03");
    for (int i = 0; i < 17; ++i)
        s.customColors[i] = RGB(i, 100 + i, 200);
    // The fields above were written directly, so the dialog has to take them in before it is
    // gathered or saved.
    f.dialog.loadSettings();

    f.console.ctrl = {1, 1234, 2500, 1, 1, 15 * 300, 15 * 400};
    // Positions are held at 15 units to the pixel, so 180 and 510 put the board at pixel (12, 34).
    f.board.SetFormInfo({15 * 12, 15 * 34});
    // The cycles of 4, 3 and 5 repeat together only after 60 cells, so no two of the 40 share all
    // three formats and a mixed-up cell is noticed. Cell 6, for example, gets shift 2, zero mode 0
    // and fill 1.
    for (int i = 1; i <= 40; ++i) {
        f.board.Degit(i)->setShift(std::int16_t(i % 4));
        f.board.Degit(i)->setZeroMode(std::int16_t(i % 3));
        f.board.Degit(i)->setFillZero(std::int16_t(i % 5));
    }
}

// A file that cannot be opened gives the same empty array as an empty one; failedSavesAreReported
// relies on this for a file it did not create.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from this helper alone: a failed open is recorded as a failure, but the calling
// test goes on. The file is closed on return, so the bytes can be read back at once.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Answers Ok to message boxes and keeps their texts while it lives. The recorder holds this
// object's address, so it must stay where it was made, and two must not overlap: the end of either
// one removes the recorder for both.
struct Boxes {
    QStringList texts;
    Boxes()
    {
        MessageBox::setRecorder([this](const MessageBox::Shown& box) {
            texts << box.text;
            return MessageBox::Answer::Ok;
        });
    }
    ~Boxes() { MessageBox::setRecorder({}); }
};

// Errors from loading end with this line, while those from saving must not mention a module at
// all.
const QString LoadModule = QStringLiteral("\r\nモジュール:mdlIniIo.LoadIni()");

} // namespace

// The tests share no state: each one builds its own fixtures and temporary folder. A round trip
// uses two fixtures, so a value found in the second can have come only through the file or from
// its defaults.
class tst_mdlIniIo : public QObject {
    Q_OBJECT
private slots:
    // The round trip runs once here and gives one row for each item, so a failure names its item
    // and the remaining items are still checked.
    void everyItemComesBack_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("loaded");
        QTemporaryDir dir;
        const QString path = dir.filePath("ruvano.in4");
        OptionsFixture before;
        changeEverything(before);
        mdlIniIo::SaveIni(before.dialog, path);
        OptionsFixture after;
        Boxes boxes;
        mdlIniIo::LoadIni(after.dialog, path);
        // A refused value would stop the load part-way and show a box, so this check comes before
        // the items are compared.
        QCOMPARE(boxes.texts, QStringList());
        const auto saved = gathered(before.dialog);
        const auto loaded = gathered(after.dialog);
        // The loop below indexes both lists with one counter, so they must be equally long.
        QCOMPARE(loaded.size(), saved.size());
        for (qsizetype i = 0; i < saved.size(); ++i)
            QTest::newRow(qPrintable(saved[i].first)) << saved[i].second << loaded[i].second;
    }
    void everyItemComesBack()
    {
        QFETCH(QString, saved);
        QFETCH(QString, loaded);
        QCOMPARE(loaded, saved);
    }

    void loadingRunsTheRulesAndHandlers()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ruvano.in4");
        OptionsFixture before;
        changeEverything(before);
        mdlIniIo::SaveIni(before.dialog, path);

        OptionsFixture after;
        after.console.backlight = 1;
        // Gives the cell something to lose, so that the blank found below is the work of the load.
        after.board.Degit(3)->setValue(Variant(120));
        mdlIniIo::LoadIni(after.dialog, path);
        // Rules follow the loaded values.
        QVERIFY(!after.dialog.Frame3->isEnabled());
        QVERIFY(after.dialog.Combo4[4]->isEnabled() && after.dialog.Check3[4]->isEnabled());
        // isHidden asks for the widget's own flag; isVisible would also be false merely because
        // the dialog is not on the screen.
        QVERIFY(!after.dialog.Frame6[0]->isHidden());
        QVERIFY(!after.dialog.Frame10->isHidden() && !after.dialog.Frame7->isHidden());
        QVERIFY(after.dialog.Option3[5]->isChecked());
        QCOMPARE(after.dialog.Combo3->currentIndex(), 4);
        // The backlight is re-applied after the panel items and again by SetProp.
        QCOMPARE(after.console.option4Clicks, (std::vector<int>{1, 1}));
        QCOMPARE(after.console.setCtrlCalls, 1);
        QCOMPARE(after.board.pos(), QPoint(12, 34));
        // Cells blank with their formats; look applied.
        QCOMPARE(after.board.Degit(3)->Value(), Variant(QStringLiteral(" ")));
        QCOMPARE(after.board.Degit(6)->Shift(), std::int16_t(2));
        // Command8 holds three colours: the third goes to the digits here, the first to the
        // background of the sample on the page.
        QCOMPARE(after.board.TimeDegit(1)->DegitForeColor(), RGB(16, 17, 18));
        QCOMPARE(after.dialog.Q_Degit1->BackColor(), RGB(10, 11, 12));
        QCOMPARE(after.board.ChimeiCtl()->BackColor(), RGB(20, 21, 22));
        // FontMode takes the index of Combo3 unchanged, which is 4 here.
        QCOMPARE(after.board.ChimeiCtl()->FontMode(), std::int16_t(4));
        QVERIFY(after.board.lblSeiriNum(1)->isHidden());
        QCOMPARE(toOleColor(after.board.lblSeiriNum(9)->palette().color(QPalette::WindowText)), RGB(4, 5, 6));
        // A stored plug-in that cannot be read stays stored, silently.
        QCOMPARE(after.settings.txtSeiriPlgDir, QStringLiteral("/どこにもない.4SP"));
    }

    // The 18 strings are summed in CP932 bytes. Their 2-byte lengths, 36 bytes in all, do not
    // depend on the text and so belong to the fixed 478. Counting characters would give 7 instead
    // of 12 for "/運賃/データ".
    void lengthCountsBytesNotCharacters()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ruvano.in4");
        OptionsFixture f;
        changeEverything(f);
        mdlIniIo::SaveIni(f.dialog, path);
        SettingsFile file;
        f.dialog.GetOptionInfo(file);
        qint64 textBytes = 0;
        for (const QString* text : {&file.Text2[0], &file.Text2[1], &file.txtSelectPanel[0], &file.txtSelectPanel[1],
                                    &file.txtSelectPanel[2], &file.txtSeiriPlgDir, &file.Label10})
            textBytes += Cp932::byteLength(*text);
        for (int i = 0; i < 11; ++i)
            textBytes += Cp932::byteLength(file.txtSelectSound[i]);
        QCOMPARE(QFileInfo(path).size(), 478 + textBytes);
        const QByteArray bytes = readAll(path);
        // Text2(0) is the first item, so the file opens with its length, low byte first: 12,
        // followed directly by the 12 bytes of text.
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData()), quint16(Cp932::byteLength(file.Text2[0])));
        QCOMPARE(bytes.mid(2, 12), Cp932::fromUnicode(QStringLiteral("/運賃/データ")));
    }

    void unchosenFontOptionStaysUnchosen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ruvano.in4");
        OptionsFixture first;
        mdlIniIo::SaveIni(first.dialog, path);
        SettingsFile file;
        first.dialog.GetOptionInfo(file);
        const QByteArray bytes = readAll(path);
        // -1 as a 16-bit number is two bytes of 0xFF. The offset is good because the record was
        // filled from the same dialog that was saved.
        QCOMPARE(bytes.mid(offsetOf(file, "Combo3"), 2), QByteArray("\xFF\xFF", 2));

        OptionsFixture second;
        // -1 is also the default, so the second dialog starts from 1 to prove that the file
        // brought the -1.
        second.settings.Combo3 = 1;
        second.dialog.loadSettings();
        mdlIniIo::LoadIni(second.dialog, path);
        QCOMPARE(second.settings.Combo3, std::int16_t(-1));
        QCOMPARE(second.dialog.Combo3->currentIndex(), -1);
        QCOMPARE(second.board.ChimeiCtl()->FontMode(), std::int16_t(-1));
    }

    // The two sides get opposite values, so an item saved from or loaded into the wrong side fails
    // in both rows.
    void consoleItemsAreNotTheDialogs_data()
    {
        QTest::addColumn<int>("dialogValue");
        QTest::addColumn<int>("consoleValue");
        QTest::newRow("dialog on, console off") << 1 << 0;
        QTest::newRow("dialog off, console on") << 0 << 1;
    }
    void consoleItemsAreNotTheDialogs()
    {
        QFETCH(int, dialogValue);
        QFETCH(int, consoleValue);
        QTemporaryDir dir;
        const QString path = dir.filePath("ruvano.in4");
        OptionsFixture before;
        before.settings.Check2 = std::int16_t(dialogValue);
        before.settings.Check4 = std::int16_t(dialogValue);
        // Exactly one of the two buttons is meant: 1 picks Option4(2) and 0 picks Option4(1). The
        // console's backlight is set against it below.
        before.settings.setOption4(dialogValue ? 2 : 1, true);
        before.console.ctrl.Check2 = std::int16_t(consoleValue);
        before.console.ctrl.Check4 = std::int16_t(consoleValue);
        before.console.backlight = consoleValue;
        mdlIniIo::SaveIni(before.dialog, path);

        OptionsFixture after;
        mdlIniIo::LoadIni(after.dialog, path);
        QCOMPARE(after.settings.Check2, std::int16_t(dialogValue));
        QCOMPARE(after.settings.Check4, std::int16_t(dialogValue));
        QCOMPARE(after.settings.Option4(2), dialogValue == 1);
        QCOMPARE(after.settings.Option4(1), dialogValue == 0);
        QCOMPARE(after.console.ctrl.Check2, std::int16_t(consoleValue));
        QCOMPARE(after.console.ctrl.Check4, std::int16_t(consoleValue));
        QCOMPARE(after.dialog.Check2->isChecked(), dialogValue == 1);
    }

    void missingFileIsPassedOverSilently()
    {
        QTemporaryDir dir;
        OptionsFixture f;
        Boxes boxes;
        mdlIniIo::LoadIni(f.dialog, dir.filePath("none.in4"));
        // A missing folder counts as a missing file, not as an error.
        mdlIniIo::LoadIni(f.dialog, dir.filePath("no/such/folder/ruvano.in4"));
        QCOMPARE(boxes.texts, QStringList());
        QVERIFY(f.console.option4Clicks.empty());
        QCOMPARE(f.console.setCtrlCalls, 0);
        QCOMPARE(f.settings.Combo3, std::int16_t(-1));
    }

    void unreadableFileIsReported()
    {
        QTemporaryDir dir;
        // A folder under the file's name exists but cannot be read as a file, which sets this case
        // apart from a missing one.
        QVERIFY(QDir(dir.path()).mkdir("ruvano.in4"));
        OptionsFixture f;
        Boxes boxes;
        mdlIniIo::LoadIni(f.dialog, dir.filePath("ruvano.in4"));
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts[0].startsWith(QStringLiteral("エラー Code:75\r\n内容:")));
        QVERIFY(boxes.texts[0].endsWith(LoadModule));
    }

    // A keep of -1 means all but the last byte. The garbage, when there is some, replaces the
    // whole file and keep is ignored.
    void shortOrGarbledFilesAreRefused_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<QByteArray>("garbage");
        QTest::newRow("empty") << 0 << QByteArray();
        QTest::newRow("cut in the options") << 40 << QByteArray();
        // The strings from changeEverything make up at least 166 bytes, so the whole file has 644
        // or more and 500 is a real cut.
        QTest::newRow("cut in the formats") << 500 << QByteArray();
        QTest::newRow("one byte short") << -1 << QByteArray();
        // Read as a string length, the first two bytes give 0xA7A7 = 42919, while 298 bytes
        // follow.
        QTest::newRow("garbage") << 0 << QByteArray(300, char(0xA7));
    }
    void shortOrGarbledFilesAreRefused()
    {
        QFETCH(int, keep);
        QFETCH(QByteArray, garbage);
        QTemporaryDir dir;
        const QString path = dir.filePath("ruvano.in4");
        OptionsFixture source;
        changeEverything(source);
        mdlIniIo::SaveIni(source.dialog, path);
        const QByteArray full = readAll(path);
        writeAll(path, garbage.isEmpty() ? full.left(keep >= 0 ? keep : full.size() - 1) : garbage);

        OptionsFixture f;
        Boxes boxes;
        mdlIniIo::LoadIni(f.dialog, path);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].startsWith(QStringLiteral("エラー Code:62\r\n内容:")), qPrintable(boxes.texts[0]));
        QVERIFY(boxes.texts[0].endsWith(LoadModule));
        // Nothing was applied: the defaults stand.
        QVERIFY(f.settings.Text2[0].isEmpty());
        // The saved file holds 0 here. Finding 1 shows that even the items before the cut were not
        // applied, so reading is finished before applying starts.
        QCOMPARE(f.settings.Check1, std::int16_t(1));
        QVERIFY(f.console.option4Clicks.empty());
        QCOMPARE(f.console.setCtrlCalls, 0);
    }

    // Unlike a short file, these files are read in full, and the refusal comes while the values
    // are being applied. Width is the item's size in the file and must match it, or the patch
    // would spill into the next item.
    void refusedValueStopsAtItsItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("optionsDone");   // every option applied before the stop
        QTest::addColumn<int>("backlights");     // the backlight re-applied after the panel items
        QTest::newRow("label style 12") << "Combo2" << 12 << 2 << false << 0;
        QTest::newRow("cell list 40") << "Combo4(3)" << 40 << 2 << false << 1;
        QTest::newRow("column list -2") << "Combo1" << -2 << 2 << false << 1;
        QTest::newRow("check 2") << "chkUseSeiriPrev" << 2 << 2 << false << 1;
        QTest::newRow("speed 0") << "frmCtl.HScroll1(0)" << 0 << 4 << true << 1;
        QTest::newRow("interval 3001") << "frmCtl.HScroll1(1)" << 3001 << 4 << true << 1;
        QTest::newRow("pane 2") << "EntryPaneIndex" << 2 << 2 << true << 1;
    }
    void refusedValueStopsAtItsItem()
    {
        QFETCH(QString, item);
        QFETCH(int, value);
        QFETCH(int, width);
        QFETCH(bool, optionsDone);
        QFETCH(int, backlights);
        QTemporaryDir dir;
        const QString path = dir.filePath("ruvano.in4");
        OptionsFixture source;
        changeEverything(source);
        mdlIniIo::SaveIni(source.dialog, path);
        SettingsFile file;
        mdlIniIo::gatherSettings(source.dialog, file);
        QByteArray bytes = readAll(path);
        // Overwriting a number in place leaves all other offsets as they were.
        const qint64 at = offsetOf(file, item);
        if (width == 2)
            qToLittleEndian<qint16>(qint16(value), bytes.data() + at);
        else
            qToLittleEndian<qint32>(value, bytes.data() + at);
        writeAll(path, bytes);

        OptionsFixture f;
        Boxes boxes;
        mdlIniIo::LoadIni(f.dialog, path);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].startsWith(QStringLiteral("エラー Code:380\r\n内容:")), qPrintable(boxes.texts[0]));
        QVERIFY(boxes.texts[0].contains(item));
        QVERIFY(boxes.texts[0].endsWith(LoadModule));
        // What came before the refused item stays applied, the rest does not run.
        QCOMPARE(f.settings.Text2[0], QStringLiteral("/運賃/データ"));
        QCOMPARE(f.dialog.Text2[0]->text(), QStringLiteral("/運賃/データ"));
        QCOMPARE(f.board.Degit(1)->BackColor(), RGB(10, 11, 12));
        // Compared both ways: the date must have arrived in the rows that get through the options
        // and must be absent in the others.
        QCOMPARE(f.settings.Label10 == QStringLiteral("2001/02/03"), optionsDone);
        QCOMPARE(int(f.console.option4Clicks.size()), backlights);
        QCOMPARE(f.console.setCtrlCalls, 0);
        // The source board stood at (12, 34), so the stored position was not used, even in the
        // rows that finish the options.
        QCOMPARE(f.board.pos(), QPoint(0, 0));
    }

    void failedSavesAreReported_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("parent is a file") << "parent";
        QTest::newRow("target is a folder") << "folder";
    }
    void failedSavesAreReported()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        QString path;
        if (how == "parent") {
            writeAll(dir.filePath("plain"), "x");
            // The path runs through a plain file, so nothing can be created below it. That file
            // must also survive, which the last check covers.
            path = dir.filePath("plain/ruvano.in4");
        } else {
            path = dir.filePath("ruvano.in4");
            QVERIFY(QDir(dir.path()).mkdir("ruvano.in4"));
        }
        OptionsFixture f;
        Boxes boxes;
        mdlIniIo::SaveIni(f.dialog, path);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].startsWith(QStringLiteral("エラー Code:75\r\n内容:")), qPrintable(boxes.texts[0]));
        QVERIFY(!boxes.texts[0].contains(QStringLiteral("モジュール")));
        QCOMPARE(readAll(dir.filePath("plain")), how == "parent" ? QByteArray("x") : QByteArray());
    }

    // The file system refuses to let the new file grow past 300 bytes (a limit root
    // cannot pass by), so the save fails half-way through.
    void saveFailingHalfWayKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ruvano.in4");
        OptionsFixture f;
        changeEverything(f);
        mdlIniIo::SaveIni(f.dialog, path);
        const QByteArray old = readAll(path);
        // Proves that the file is longer than the 300 bytes allowed below, so that the second save
        // has to hit the limit.
        QVERIFY(old.size() > 478);

        // Makes the new contents differ, so that an overwritten file could not pass for the old
        // one.
        f.settings.Text2[0] = QStringLiteral("/新しい場所");
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit small = before;
        // The hard limit is left alone, because an ordinary process may raise its soft limit again
        // only up to that.
        small.rlim_cur = 300;
        // By default this signal ends the process. Ignored, it lets the write fail with an error
        // instead, so it has to be set before the limit.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        Boxes boxes;
        mdlIniIo::SaveIni(f.dialog, path);
        // Put back before any check runs, since the limit holds for every file this process
        // writes, a test log included.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts[0].startsWith(QStringLiteral("エラー Code:")));
        QCOMPARE(readAll(path), old);
        // No half-written file may be left beside the old one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"ruvano.in4"});
    }
};

RUVANO_TEST(tst_mdlIniIo)
#include "tst_mdliniio.moc"
