// The options dialog driven for real: its window, pages, lists, enabling rules,
// choosers and the apply step on a real board.
#include "TestRegistry.h"

#include "OptionsFixture.h"

#include "options/ColorButton.h"
#include "panel/Q_Degit.h"
#include "stopname/ChimeiCtl_A.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>

namespace {

// Renders the widget with grab() and reads the middle pixel, so it also works on a window that was
// never shown. For a 31 by 21 image the pixel is (15, 10). Use it where the middle holds plain
// face colour, as text there would be sampled instead.
QColor centre(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Reads the item texts in index order, so a comparison against a QStringList checks order and
// count as well as the words.
QStringList entries(QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// Builds the expected texts "1" to last, both ends included: numbers(40) has 40 entries, and index
// 149 of numbers(150) is "150".
QStringList numbers(int last)
{
    QStringList texts;
    for (int n = 1; n <= last; ++n)
        texts << QString::number(n);
    return texts;
}

} // namespace

// Receives the URLs the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival, so a test can look at the first request by index.
    QList<QUrl> opened;
public slots:
    // Has to be a slot taking a QUrl: QDesktopServices::setUrlHandler is given the name "open" as
    // a string and finds the method through the meta-object.
    void open(const QUrl& url) { opened << url; }
};

class tst_frmOption : public QObject {
    Q_OBJECT
private slots:
    void window()
    {
        OptionsFixture f;
        QCOMPARE(f.dialog.windowTitle(), QStringLiteral("オプション"));
        const Qt::WindowFlags flags = f.dialog.windowFlags();
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        QCOMPARE(f.dialog.minimumSize(), f.dialog.maximumSize());
        QCOMPARE(f.dialog.palette().color(QPalette::Window), QColor(192, 192, 192));
        QVERIFY(f.dialog.Option1[0]->isChecked());
        // A page added to a QStackedWidget becomes its child, so the stack is reached through the
        // frame's parent.
        QCOMPARE(qobject_cast<QStackedWidget*>(f.dialog.Frame1[0]->parentWidget())->currentWidget(),
                 f.dialog.Frame1[0]);
    }

    // Each row pairs an object name with the class it must be or derive from. Members of a control
    // array carry their index in parentheses, as in "Text2(1)", and other tests look controls up
    // by these names, so renaming one breaks them too.
    void controlsCarryTheirNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        const QList<QPair<QString, QString>> controls = {
            {"Text2(1)", "QLineEdit"},        {"Command3(0)", "QPushButton"},    {"Command10(1)", "QPushButton"},
            {"Check1", "QCheckBox"},          {"Frame3", "QGroupBox"},           {"Command5(2)", "ColorButton"},
            {"Combo2", "QComboBox"},          {"Check2", "QCheckBox"},           {"Option3(7)", "QRadioButton"},
            {"Frame6(2)", "QGroupBox"},       {"txtSelectPanel(1)", "QLineEdit"}, {"Command6(2)", "QPushButton"},
            {"Command8(1)", "ColorButton"},   {"Q_Degit1", "Q_Degit"},           {"Check3(4)", "QCheckBox"},
            {"Combo4(4)", "QComboBox"},       {"Command9(1)", "ColorButton"},    {"Combo3", "QComboBox"},
            {"Check4", "QCheckBox"},          {"txtSelectSound(10)", "QLineEdit"}, {"cmdSelectSound(3)", "QPushButton"},
            {"Option5(1)", "QPushButton"},    {"Frame2(0)", "QGroupBox"},        {"Option6(1)", "QRadioButton"},
            {"Option2(3)", "QRadioButton"},   {"Combo1", "QComboBox"},           {"Option7(0)", "QRadioButton"},
            {"chkUseSeiriPrev", "QCheckBox"}, {"Frame10", "QGroupBox"},          {"txtSeiriPlgDir", "QLineEdit"},
            {"Command1", "QPushButton"},      {"Command11", "QPushButton"},      {"List1", "QListWidget"},
            {"txtPlginComment", "QPlainTextEdit"}, {"Frame7", "QGroupBox"},     {"Option4(2)", "QRadioButton"},
            {"Label10", "QLabel"},            {"Command7", "QPushButton"},       {"Option1(5)", "QPushButton"},
            {"Frame1(4)", "QGroupBox"},       {"Command4", "QPushButton"},
        };
        for (const auto& [name, kind] : controls)
            QTest::newRow(qPrintable(name)) << name << kind;
    }
    void controlsCarryTheirNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        OptionsFixture f;
        // findChildren, not findChild, so that a name given to two widgets fails the count of one
        // instead of passing on the first match.
        const QList<QWidget*> found = f.dialog.findChildren<QWidget*>(name);
        QCOMPARE(found.size(), 1);
        // inherits() also accepts a subclass of the expected kind; on failure the message gives
        // the real class.
        QVERIFY2(found.first()->inherits(qPrintable(kind)), found.first()->metaObject()->className());
    }

    // The sound boxes skip index 2 although higher ones such as 9 and 10 exist, so code that walks
    // the indices has to allow for the gap.
    void noSecondSoundTwo()
    {
        OptionsFixture f;
        QVERIFY(!f.dialog.findChild<QWidget*>(QStringLiteral("txtSelectSound(2)")));
    }

    void pageButtonsBringTheirFrames_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("frame");
        QTest::newRow("0") << 0 << QStringLiteral("運賃データと\u3000放送用データ") << QStringLiteral("運賃データと放送用データ");
        QTest::newRow("1") << 1 << QStringLiteral("パネルと整理券番号表示") << QStringLiteral("パネルと整理券番号表示");
        QTest::newRow("2") << 2 << QStringLiteral("デジタル部品と情報用数字") << QStringLiteral("デジタル部品と情報用数字");
        QTest::newRow("3") << 3 << QStringLiteral("停名の設定") << QStringLiteral("停名の設定");
        QTest::newRow("4") << 4 << QStringLiteral("サウンド")
                           << QStringLiteral("サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）");
        QTest::newRow("5") << 5 << QStringLiteral("\u3000\u3000整理券\u3000\u3000\u3000プレビュー") << QStringLiteral("整理券プレビュー");
    }
    void pageButtonsBringTheirFrames()
    {
        QFETCH(int, page);
        QFETCH(QString, button);
        QFETCH(QString, frame);
        OptionsFixture f;
        f.dialog.Option1[page]->click();
        QCOMPARE(f.dialog.Option1[page]->text(), button);
        QCOMPARE(f.dialog.Frame1[page]->title(), frame);
        QVERIFY(f.dialog.Option1[page]->isChecked());
        // Goes over all six buttons, so a second button left pressed fails as surely as the wanted
        // one not being pressed.
        for (int other = 0; other < 6; ++other)
            QCOMPARE(f.dialog.Option1[other]->isChecked(), other == page);
        QCOMPARE(qobject_cast<QStackedWidget*>(f.dialog.Frame1[page]->parentWidget())->currentWidget(),
                 f.dialog.Frame1[page]);
    }

    // The sound page has its own stack of two frames and starts on the second, Frame2[1], not on
    // index 0. Pressing one of its buttons must release the other.
    void soundSubPages()
    {
        OptionsFixture f;
        auto* pages = qobject_cast<QStackedWidget*>(f.dialog.Frame2[1]->parentWidget());
        QVERIFY(f.dialog.Option5[1]->isChecked());
        QCOMPARE(pages->currentWidget(), f.dialog.Frame2[1]);
        f.dialog.Option5[0]->click();
        QCOMPARE(pages->currentWidget(), f.dialog.Frame2[0]);
        QVERIFY(!f.dialog.Option5[1]->isChecked());
        QCOMPARE(f.dialog.Frame2[0]->title(),
                 QStringLiteral("放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"));
    }

    void listsAreFilled()
    {
        OptionsFixture f;
        // The first four lists run to 40, but the fifth, like Combo1, runs to 150.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(entries(f.dialog.Combo4[i]), numbers(40));
        QCOMPARE(entries(f.dialog.Combo4[4]), numbers(150));
        QCOMPARE(entries(f.dialog.Combo1), numbers(150));
        for (QComboBox* list : {f.dialog.Combo4[0], f.dialog.Combo4[4], f.dialog.Combo1, f.dialog.Combo2})
            QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(entries(f.dialog.Combo3),
                 QStringList({"ゴシック体", "明朝体", "漢字はゴシック、それ以外は明朝", "漢字は明朝、それ以外はゴシック",
                              "英数字はゴシック、それ以外は明朝"}));
        // Unlike the lists above, Combo3 starts with no entry chosen, which Qt reports as index
        // -1, and the record holds the same -1.
        QCOMPARE(f.dialog.Combo3->currentIndex(), -1);
        // QCOMPARE wants the same type on both sides, hence the std::int16_t around the plain
        // number, here and in later tests.
        QCOMPARE(f.settings.Combo3, std::int16_t(-1));
        QCOMPARE(f.dialog.Label10->text(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    }

    // The position of each text matters, since the record stores only the index. Index 3, for
    // instance, is the style where label 1 reads なし and counting goes on from 2.
    void labelStyles()
    {
        OptionsFixture f;
        QCOMPARE(entries(f.dialog.Combo2),
                 QStringList({"1,2,3... 40 （既定の表示）", "0,1,2... 39", "「なし」、1,2... 39", "「なし」、2,3... 40",
                              "「無券」、1,2... 39", "「無券」、2,3... 40", "「券なし」、1,2... 39", "「券なし」、2,3... 40",
                              "「券無し」、1,2... 39", "「券無し」、2,3... 40", "(無地)、1,2... 39", "(無地)、2,3... 40"}));
    }

    // The dialog is never shown here, so isVisible() would be false for every widget. isHidden()
    // tells a frame that is itself hidden from one merely waiting for its window.
    void startingStates()
    {
        OptionsFixture f;
        QVERIFY(f.dialog.Frame3->isEnabled());
        for (QComboBox* list : f.dialog.Combo4)
            QVERIFY(!list->isEnabled());
        QVERIFY(!f.dialog.Check3[4]->isEnabled());
        // The casts give the braced list a single element type, which the range-for needs when the
        // frames are declared with different classes.
        for (QWidget* frame : {static_cast<QWidget*>(f.dialog.Frame6[0]), static_cast<QWidget*>(f.dialog.Frame6[2]),
                               static_cast<QWidget*>(f.dialog.Frame10), static_cast<QWidget*>(f.dialog.Frame7)}) {
            QVERIFY(!frame->isEnabled());
            QVERIFY(frame->isHidden());
        }
    }

    // Each row names a control, how to undo it, the widgets that follow it, whether they are also
    // hidden while off, and their state at first start. Check1 is the one row that starts on. A
    // radio button cannot be switched off by clicking it again, so Option3(1) is undone through
    // Option3(0).
    void enablingRules_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("back");          // the control that undoes it, empty: a second click
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<bool>("showsToo");
        QTest::addColumn<bool>("startsOn");
        QTest::newRow("Check1") << "Check1" << "" << QStringList{"Frame3"} << false << true;
        QTest::newRow("Check3(0)") << "Check3(0)" << "" << QStringList{"Combo4(0)", "Check3(4)"} << false << false;
        QTest::newRow("Check3(1)") << "Check3(1)" << "" << QStringList{"Combo4(1)"} << false << false;
        QTest::newRow("Check3(2)") << "Check3(2)" << "" << QStringList{"Combo4(2)"} << false << false;
        QTest::newRow("Check3(3)") << "Check3(3)" << "" << QStringList{"Combo4(3)", "Combo4(4)"} << false << false;
        QTest::newRow("Option3(1)") << "Option3(1)" << "Option3(0)" << QStringList{"Frame6(0)", "Frame6(1)", "Frame6(2)"}
                                    << true << false;
        QTest::newRow("chkUseSeiriPrev") << "chkUseSeiriPrev" << "" << QStringList{"Frame10", "Frame7"} << true << false;
    }
    void enablingRules()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, back);
        QFETCH(QStringList, enabled);
        QFETCH(bool, showsToo);
        QFETCH(bool, startsOn);
        OptionsFixture f;
        // Checks each dependent widget against one wanted state. With showsToo the widget must
        // also be hidden exactly when it is off; without it only the enabled state is checked.
        const auto expect = [&](bool on) {
            for (const QString& name : enabled) {
                QWidget* widget = control<QWidget>(&f.dialog, name);
                QVERIFY2(widget->isEnabled() == on, qPrintable(name));
                if (showsToo)
                    QVERIFY2(widget->isHidden() == !on, qPrintable(name));
            }
        };
        auto* button = control<QAbstractButton>(&f.dialog, clicked);
        // The sequence is start, flipped, start again. For Check3(0), Combo4(0) and Check3(4) are
        // off, then on after the click, then off after the second click.
        expect(startsOn);
        button->click();
        expect(!startsOn);
        if (back.isEmpty())
            button->click();
        else
            control<QAbstractButton>(&f.dialog, back)->click();
        expect(startsOn);
    }

    // Values written straight into the record are brought into the controls by loadSettings(), and
    // the enabling rules must follow them just as they follow clicks. Check3[3] at 1, for example,
    // has to enable Combo4[4].
    void rulesFollowValuesSetInTheRecord()
    {
        OptionsFixture f;
        f.settings.Check1 = 0;
        f.settings.Check3[3] = 1;
        f.settings.setOption3(1, true);
        f.settings.chkUseSeiriPrev = 1;
        f.dialog.loadSettings();
        QVERIFY(!f.dialog.Frame3->isEnabled());
        QVERIFY(f.dialog.Combo4[4]->isEnabled());
        QVERIFY(!f.dialog.Frame6[1]->isHidden());
        QVERIFY(!f.dialog.Frame7->isHidden());
        QVERIFY(f.dialog.Option3[1]->isChecked());
        QVERIFY(f.dialog.Check3[3]->isChecked());
    }

    // The Option3 buttons are not one exclusive group. After clicks on 1, 6 and 0, index 6 is
    // still set in the record, so going back to 0 does not disturb that choice, and 7 stays off.
    void choosingPanelsLeavesTheStatesAlone()
    {
        OptionsFixture f;
        f.dialog.Option3[1]->click();
        f.dialog.Option3[6]->click();
        f.dialog.Option3[0]->click();
        QVERIFY(f.settings.Option3(6));
        QVERIFY(!f.settings.Option3(7));
        QVERIFY(f.settings.Option3(0));
    }

    void editsReachTheRecordAtOnce()
    {
        OptionsFixture f;
        // Taken before any edit and compared at the end, to show that the board keeps its look
        // while only the record changes.
        const OleColor labelsBefore = toOleColor(f.board.lblSeiriNum(1)->palette().color(QPalette::WindowText));
        f.dialog.Text2[0]->setText(QStringLiteral("/データ/運賃"));
        f.dialog.Check2->click();
        f.dialog.Combo2->setCurrentIndex(5);
        // 149 is the last index of this list, the entry "150".
        f.dialog.Combo4[4]->setCurrentIndex(149);
        f.dialog.Option2[1]->click();
        f.dialog.Option6[0]->click();
        f.dialog.chkUseSeiriPrev->click();
        f.dialog.Option4[2]->click();
        f.dialog.txtSelectSound[10]->setText(QStringLiteral("C:\\音\\三.wav"));
        QCOMPARE(f.settings.Text2[0], QStringLiteral("/データ/運賃"));
        QCOMPARE(f.settings.Check2, std::int16_t(1));
        QCOMPARE(f.settings.Combo2, std::int16_t(5));
        QCOMPARE(f.settings.Combo4[4], std::int16_t(149));
        // Choosing index 1 clears index 0 but leaves index 2 set, so the Option2 buttons form more
        // than one group.
        QVERIFY(f.settings.Option2(1) && !f.settings.Option2(0));
        QVERIFY(f.settings.Option2(2));
        QVERIFY(f.settings.Option6(0) && !f.settings.Option6(1));
        QVERIFY(f.settings.Option4(2) && !f.settings.Option4(0));
        QCOMPARE(f.settings.txtSelectSound[10], QStringLiteral("C:\\音\\三.wav"));
        QCOMPARE(toOleColor(f.board.lblSeiriNum(1)->palette().color(QPalette::WindowText)), labelsBefore);
        // Choosing an Option4 button in the dialog only writes the record; the console hears of it
        // at the apply step.
        QVERIFY(f.console.option4Clicks.empty());
    }

    // Checks the painted colours at first start, not the stored values, so a button that holds the
    // right colour but fails to draw it is caught.
    void colourButtonsShowTheirColour()
    {
        OptionsFixture f;
        QCOMPARE(centre(f.dialog.Command5[0]), QColor(0, 128, 0));
        QCOMPARE(centre(f.dialog.Command8[2]), QColor(248, 210, 114));
        QCOMPARE(centre(f.dialog.Command9[1]), QColor(255, 255, 0));
    }

    void colourThroughTheChooser()
    {
        OptionsFixture f;
        // Armed before the click below, because that click does not return until the chooser has
        // closed.
        whenModal<QColorDialog>([](QColorDialog* chooser) {
            chooser->setCurrentColor(QColor(10, 20, 30));
            static_cast<QDialog*>(chooser)->accept();
        });
        f.dialog.Command8[2]->click();
        QCOMPARE(f.settings.Command8[2], RGB(10, 20, 30));
        QCOMPARE(centre(f.dialog.Command8[2]), QColor(10, 20, 30));
        QCOMPARE(f.dialog.Q_Degit1->DegitForeColor(), RGB(10, 20, 30));
        // Only the preview digit takes the new colour straight away; the board's cells wait for
        // OK.
        QVERIFY(f.board.Degit(7)->DegitForeColor() != RGB(10, 20, 30));
    }

    // Qt keeps the custom colours of QColorDialog in static slots, so the dialog must load them
    // from the record before the chooser opens and store them again after it closes.
    void customColoursAreKeptInTheSettings()
    {
        OptionsFixture f;
        f.settings.customColors[3] = RGB(40, 50, 60);
        QColor seen;
        whenModal<QColorDialog>([&seen](QColorDialog* chooser) {
            // Read while the chooser is open, which shows that slot 3 was loaded beforehand.
            seen = QColorDialog::customColor(3);
            QColorDialog::setCustomColor(5, QColor(7, 8, 9));
            chooser->reject();
        });
        f.dialog.Command9[0]->click();
        QCOMPARE(seen, QColor(40, 50, 60));
        // The new slot 5 is kept although the chooser was cancelled; the button's own colour below
        // stays as it was.
        QCOMPARE(f.settings.customColors[5], RGB(7, 8, 9));
        QCOMPARE(f.settings.Command9[0], RGB(128, 128, 128));
    }

    // The preview is redrawn from the record after the chooser closes, whichever way it closes.
    // Command8[0] gives its BackColor and Command8[1] its BaseForeColor. The (1, 2, 3) written
    // directly therefore appears, while the rejected (200, 0, 0) does not.
    void cancelledChooserStillRefreshesThePreview()
    {
        OptionsFixture f;
        f.settings.Command8[0] = RGB(1, 2, 3);   // changed behind the dialog's back
        whenModal<QColorDialog>([](QColorDialog* chooser) {
            chooser->setCurrentColor(QColor(200, 0, 0));
            chooser->reject();
        });
        f.dialog.Command8[1]->click();
        QCOMPARE(f.settings.Command8[1], RGB(150, 150, 150));
        QCOMPARE(f.dialog.Q_Degit1->BackColor(), RGB(1, 2, 3));
        QCOMPARE(f.dialog.Q_Degit1->BaseForeColor(), RGB(150, 150, 150));
    }

    void previewDigit()
    {
        OptionsFixture f;
        QCOMPARE(f.dialog.Q_Degit1->Value(), Variant(QStringLiteral("123")));
        QVERIFY(!f.dialog.Q_Degit1->UserSet());
        QCOMPARE(f.dialog.Q_Degit1->DegitSize(), std::int16_t(0));
        const QImage image = f.dialog.Q_Degit1->grab().toImage();
        // The corner pixel lies clear of the digits, so it shows the background as painted.
        QCOMPARE(image.pixelColor(0, 0), QColor(128, 128, 128));
    }

    // The console's backlight state picks which Command5 colour the labels get and which index
    // goes to Option4_Click. State 1 gives RGB(20, 0, 0) and index 1. With -1, no state, the
    // labels turn black and the index is 2.
    void okAppliesTheLook_data()
    {
        QTest::addColumn<int>("backlight");
        QTest::addColumn<OleColor>("labelColour");
        QTest::addColumn<int>("clicked");
        QTest::newRow("OFF") << 0 << RGB(10, 0, 0) << 0;
        QTest::newRow("ON1") << 1 << RGB(20, 0, 0) << 1;
        QTest::newRow("ON2") << 2 << RGB(30, 0, 0) << 2;
        QTest::newRow("none") << -1 << RGB(0, 0, 0) << 2;
    }
    void okAppliesTheLook()
    {
        QFETCH(int, backlight);
        QFETCH(OleColor, labelColour);
        QFETCH(int, clicked);
        OptionsFixture f;
        f.console.backlight = backlight;
        // Three different reds, so the label colour found later tells which entry was used.
        f.settings.Command5 = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0)};
        f.settings.Combo2 = 3;
        f.settings.Check2 = 1;
        f.settings.Command8 = {RGB(0, 0, 90), RGB(0, 90, 0), RGB(90, 0, 0)};
        f.settings.Command9 = {RGB(5, 6, 7), RGB(250, 240, 230)};
        f.settings.Combo3 = 2;
        f.settings.Check4 = 1;
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));
        f.dialog.Command4->click();

        QVERIFY(!f.dialog.isVisible());
        // Combo2 is 3, the style with なし first and numbers from 2, so label 1 shows な し and label
        // 2 shows ０２ in full-width digits.
        QCOMPARE(f.board.lblSeiriNum(1)->text(), QStringLiteral("な し"));
        QCOMPARE(f.board.lblSeiriNum(2)->text(), QStringLiteral("０２"));
        // Labels count from 1, so 1 and 40 are the two ends of the range.
        for (int i : {1, 40})
            QCOMPARE(toOleColor(f.board.lblSeiriNum(i)->palette().color(QPalette::WindowText)), labelColour);
        // The two time cells must take the same three colours as the numbered ones, in the order
        // BackColor, BaseForeColor, DegitForeColor.
        for (Q_Degit* cell : {f.board.Degit(1), f.board.Degit(40), f.board.TimeDegit(0), f.board.TimeDegit(1)}) {
            QCOMPARE(cell->BackColor(), RGB(0, 0, 90));
            QCOMPARE(cell->BaseForeColor(), RGB(0, 90, 0));
            QCOMPARE(cell->DegitForeColor(), RGB(90, 0, 0));
        }
        // A painted pixel is checked as well as the properties, since a cell could store a colour
        // without redrawing.
        QCOMPARE(f.board.Degit(20)->grab().toImage().pixelColor(0, 0), QColor(0, 0, 90));
        QCOMPARE(f.board.ChimeiCtl()->BackColor(), RGB(5, 6, 7));
        QCOMPARE(f.board.ChimeiCtl()->ForeColor(), RGB(250, 240, 230));
        QCOMPARE(f.board.ChimeiCtl()->FontMode(), std::int16_t(2));
        QVERIFY(f.board.ChimeiCtl()->FontBold());
        QCOMPARE(centre(f.board.ChimeiCtl()), QColor(5, 6, 7));
        // The braces make a vector holding the one value clicked; parentheses would make clicked
        // it a length. OK must reach the console exactly once.
        QCOMPARE(f.console.option4Clicks, std::vector<int>{clicked});
    }

    // キャンセル, Escape and a close request put every setting back as the dialog
    // opened with it and close without the apply step; OK applies and closes.
    void cancelPutsSettingsBack_data()
    {
        // 0 clicks cmdCancel, 1 presses Escape and 2 calls close(); all three must end the same
        // way.
        QTest::addColumn<int>("how");
        QTest::newRow("キャンセル") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close request") << 2;
    }

    void cancelPutsSettingsBack()
    {
        QFETCH(int, how);
        OptionsFixture f;
        f.settings.Text2[0] = QStringLiteral("/before");
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));
        QCOMPARE(f.dialog.cmdCancel->text(), QStringLiteral("キャンセル"));
        // The starting values are read here, not written as constants, so the test still holds if
        // the defaults change.
        const OleColor colour = f.settings.Command8[2];
        const std::int16_t labels = f.settings.Check1;
        f.dialog.Text2[0]->setText(QStringLiteral("/after"));
        f.dialog.Check1->click();
        // The exclusive or flips all 24 colour bits, so the new colour always differs from the
        // old: RGB(248, 210, 114) becomes RGB(7, 45, 141).
        f.dialog.Command8[2]->setColour(colour ^ 0xFFFFFF);
        // Shows that the edit did reach the record, so the later return to /before is a real
        // restore.
        QCOMPARE(f.settings.Text2[0], QStringLiteral("/after"));
        if (how == 0)
            f.dialog.cmdCancel->click();
        else if (how == 1)
            QTest::keyClick(&f.dialog, Qt::Key_Escape);
        else
            f.dialog.close();
        QVERIFY(!f.dialog.isVisible());
        QVERIFY(f.console.option4Clicks.empty());
        QCOMPARE(f.settings.Text2[0], QStringLiteral("/before"));
        QCOMPARE(f.settings.Check1, labels);
        QCOMPARE(f.settings.Command8[2], colour);
        // Showing the dialog again must bring the restored values into the controls too, with OK
        // still the default button.
        f.dialog.show();
        QCOMPARE(f.dialog.Text2[0]->text(), QStringLiteral("/before"));
        QVERIFY(f.dialog.Command4->isDefault());
        f.dialog.Command4->click();
        QVERIFY(!f.dialog.isVisible());
        // One call in all: the cancelled round added none and this OK added one.
        QCOMPARE(f.console.option4Clicks.size(), std::size_t(1));
    }

    // windowHandle() is null until a widget has its native window, so both windows are shown
    // before their handles are compared.
    void ownedByTheBoard()
    {
        OptionsFixture f;
        f.board.show();
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));
        QCOMPARE(f.dialog.windowHandle()->transientParent(), f.board.windowHandle());
        f.dialog.Command4->click();
    }

    void pageIsKeptBetweenShowings()
    {
        OptionsFixture f;
        f.dialog.show();
        f.dialog.Option1[3]->click();
        f.dialog.Command4->click();
        f.dialog.show();
        QVERIFY(f.dialog.Option1[3]->isChecked());
        // QStackedWidget hides the pages that are not current, so a frame that is not hidden is
        // the one on top.
        QVERIFY(!f.dialog.Frame1[3]->isHidden());
        f.dialog.Command4->click();
    }

    // SetProp carries the settings to the board without a click on OK. Check1 starts on, so the
    // first click hides all 40 labels and the second brings them back. The board is never shown,
    // hence isHidden().
    void labelsHideWithCheck1()
    {
        OptionsFixture f;
        f.dialog.Check1->click();
        f.dialog.SetProp();
        for (int i = 1; i <= 40; ++i)
            QVERIFY(f.board.lblSeiriNum(i)->isHidden());
        f.dialog.Check1->click();
        f.dialog.SetProp();
        for (int i = 1; i <= 40; ++i)
            QVERIFY(!f.board.lblSeiriNum(i)->isHidden());
    }

    // Covers Check4 at 0; okAppliesTheLook covers 1. Combo3 still has no entry chosen, and its -1
    // arrives as the FontMode unchanged.
    void boldOnlyForOne()
    {
        OptionsFixture f;
        f.settings.Check4 = 0;
        f.dialog.SetProp();
        QVERIFY(!f.board.ChimeiCtl()->FontBold());
        QCOMPARE(f.board.ChimeiCtl()->FontMode(), std::int16_t(-1));
    }

    void openFolderAsksTheDesktop()
    {
        OptionsFixture f;
        UrlCatcher catcher;
        // Sends file URLs to the catcher instead of the desktop, so no file manager has to be
        // there.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        f.dialog.Text2[1]->setText(QStringLiteral("/tmp/放送"));
        f.dialog.Command10[1]->click();
        f.dialog.Text2[0]->clear();
        f.dialog.Command10[0]->click();   // an empty folder: nothing to report
        // Taken off before the comparison, because a failing QCOMPARE leaves the function at once
        // and the handler would then outlive the catcher.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // value(0) gives an empty QUrl when nothing arrived, so the test fails with a message
        // instead of reading past the list.
        QCOMPARE(catcher.opened.value(0), QUrl::fromLocalFile(QStringLiteral("/tmp/放送")));
    }

    // The enabler is a control to click first, or empty for none. The panel row needs Option3(1),
    // which enables and shows the Frame6 boxes.
    void fileChoosers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("enabler");
        QTest::newRow("sound 0") << "cmdSelectSound(0)" << "txtSelectSound(0)" << "サウンドの選択" << "系統.wav" << "";
        QTest::newRow("sound 9") << "cmdSelectSound(9)" << "txtSelectSound(9)" << "サウンドの選択" << "ding.mid" << "";
        QTest::newRow("panel 1") << "Command6(1)" << "txtSelectPanel(1)" << "パネル画像の選択" << "夜.jpg" << "Option3(1)";
    }
    void fileChoosers()
    {
        QFETCH(QString, button);
        QFETCH(QString, target);
        QFETCH(QString, title);
        QFETCH(QString, file);
        QFETCH(QString, enabler);
        OptionsFixture f;
        if (!enabler.isEmpty())
            control<QAbstractButton>(&f.dialog, enabler)->click();
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        QFile touch(path);
        // An empty file is really created, because a chooser for existing files does not accept a
        // name that is not on disk.
        QVERIFY(touch.open(QIODevice::WriteOnly));
        touch.close();

        QString seenTitle;
        // The locals can be captured by reference because the callback runs inside the click
        // below, before this function goes on.
        whenModal<QFileDialog>([&](QFileDialog* chooser) {
            seenTitle = chooser->windowTitle();
            pickFile(chooser, path);
            // accept() is protected in QFileDialog but public in QDialog. The cast gets round
            // that, and as the method is virtual the chooser's own version still runs.
            static_cast<QDialog*>(chooser)->accept();
        });
        control<QPushButton>(&f.dialog, button)->click();
        QCOMPARE(seenTitle, title);
        QCOMPARE(control<QLineEdit>(&f.dialog, target)->text(), path);

        // Second round: cancelling the chooser must leave the path from the first round in the
        // box.
        whenModal<QFileDialog>([](QFileDialog* chooser) { chooser->reject(); });
        control<QPushButton>(&f.dialog, button)->click();
        QCOMPARE(control<QLineEdit>(&f.dialog, target)->text(), path);
    }

    // Picks the temporary folder by typing its path; the result must arrive in both the record and
    // the text box.
    void folderChooser()
    {
        OptionsFixture f;
        QTemporaryDir dir;
        QString seenTitle;
        whenModal<QFileDialog>([&](QFileDialog* chooser) {
            seenTitle = chooser->windowTitle();
            pickFile(chooser, dir.path());
            static_cast<QDialog*>(chooser)->accept();
        });
        f.dialog.Command3[1]->click();
        QCOMPARE(seenTitle, QStringLiteral("フォルダーを選択してください"));
        QCOMPARE(f.settings.Text2[1], dir.path());
        QCOMPARE(f.dialog.Text2[1]->text(), dir.path());
    }
};

RUVANO_TEST(tst_frmOption)
#include "tst_frmoption.moc"
