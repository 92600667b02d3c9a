// The console's controls, placed from the layout in twips.
#include "route/frmCtl.h"

#include "base/widgets/Fonts.h"
#include "route/ConsoleLook.h"
#include "route/DescendingScrollBar.h"
#include "route/DigitWheel.h"
#include "route/PreviewBox.h"
#include "stopname/ChimeiProperties.h"
#include "route/ConsoleButton.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

using ConsoleLook::Face;
using ConsoleLook::PaintButton;
using ConsoleLook::PaintWindow;
using ConsoleLook::Twips;

namespace {

const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Yellow(255, 255, 0);
const QColor TapeGrey(150, 150, 150);
const QColor FaceGrey(212, 208, 200);
const QColor KeyGrey(224, 224, 224);
const QColor DisplayOrange(255, 128, 0);
const QColor DarkBlue(0, 0, 128);
const QColor LightYellow(255, 255, 192);
const QColor FrameLine(96, 96, 96);

// Builds the object name of a control in an array: indexed("Frame1", 0) gives "Frame1(0)".
QString indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// Names and places a widget and hands it back in its own type, so creation, placing and assignment
// fit in one expression. The rectangle counts from the parent's top-left corner, and the parent
// owns the widget.
template <class W>
W* placed(W* widget, const QString& name, const QRect& rect)
{
    widget->setObjectName(name);
    widget->setGeometry(rect);
    return widget;
}

QFont uiFont()
{
    return Face(Fonts::PGothic, 9);
}

QFrame* blackFrame(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    PaintWindow(frame, Black, FrameLine);
    return frame;
}

// Only the text colour is set. A label does not fill its background, so the parent's colour shows
// through.
QLabel* label(const QString& text, QWidget* parent, const QColor& colour, const QFont& font)
{
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    return l;
}

// Every console button is a classic raised key, grey unless it has a colour of its own.
QPushButton* button(const QString& text, QWidget* parent)
{
    auto* b = new ConsoleButton(text, parent);
    PaintButton(b, FaceGrey, Black);
    return b;
}

// A button that stays down until it is clicked again; used for display clear, the fold-out and the
// three backlight choices.
QPushButton* toggle(const QString& text, QWidget* parent)
{
    QPushButton* b = button(text, parent);
    b->setCheckable(true);
    return b;
}

// The keypad key k sits in column 0..2 and row 0..3: 7 8 9 / 4 5 6 / 1 2 3 / 0 系統 区間.
QRect keyRect(int k)
{
    static constexpr int lefts[] = {330, 810, 1290};
    static constexpr int tops[] = {570, 975, 1395, 1815};
    int column = 0;
    int row = 3;
    // Key 5 gives column (5 - 1) % 3 = 1 and row 2 - (5 - 1) / 3 = 1, the middle of the pad at
    // 810, 975. Key 0 keeps the defaults, column 0 and row 3, and keys 10 and 11 fill columns 1
    // and 2 of that row.
    if (k >= 1 && k <= 9) {
        column = (k - 1) % 3;
        row = 2 - (k - 1) / 3;
    } else if (k >= 10) {
        column = k - 9;
    }
    // The 0 key is 15 twips taller than the others. It ends at 1815 + 405 = 2220, just above the
    // reset button at 2250.
    return Twips(lefts[column], tops[row], 450, k == 0 ? 405 : 390);
}

} // namespace

// The parts are built before the final hide and raise calls, which need the panes and Check4 to
// exist. A widget created later lies above its earlier siblings, so the order of the build calls
// is also the stacking order.
void frmCtl::buildWindow()
{
    setWindowTitle(QStringLiteral("集中操作盤"));
    // A title with minimise and close and nothing else: the window has a fixed size
    // (folding the preview out changes it), so a window manager gets no maximise to offer.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    PaintWindow(this, Black, White);
    setFont(uiFont());
    setWindowWidthTwips(FoldedInWidthTwips);
    buildListPane();
    buildKeypadPane();
    buildSteppingControls();
    buildTapeGroup();
    buildBacklightFrame();
    buildSliderFrame();
    buildPreviewPart();
    // As laid out the keypad lies in front of the digit lists.
    Frame1[0]->hide();
    Frame1[1]->raise();
    // Check4 starts at 4935 and so overlaps the right end of the backlight frame, which reaches
    // 5160. It has to lie on top to be seen and clicked there.
    Check4->raise();
}

void frmCtl::buildListPane()
{
    // The pane starts 60 twips above the client area, which puts its top border out of sight.
    // Positions inside it count from the pane, so a control at 915 stands 855 below the window's
    // top edge.
    QFrame* pane = placed(blackFrame(this), indexed("Frame1", 0), Twips(30, -60, 1995, 2625));
    Frame1[0] = pane;
    const QFont heading = Face(Fonts::Gothic, 14.25);
    placed(label(QStringLiteral("系統設定"), pane, White, heading), "lblListHeading", Twips(225, 255, 1530, 300))
        ->setAlignment(Qt::AlignCenter);
    placed(label(QStringLiteral("系\u3000統"), pane, White, uiFont()), "lblRouteHeading", Twips(90, 660, 975, 225))
        ->setAlignment(Qt::AlignCenter);
    placed(label(QStringLiteral("区間"), pane, White, uiFont()), "lblSectionHeading", Twips(1230, 660, 705, 225))
        ->setAlignment(Qt::AlignCenter);

    const QFont digits = Face(Fonts::Gothic, 12.75);
    // The lists are 465 wide but only 195 apart, so each one lies over the right part of the one
    // before and leaves 195 of it in view. The fifth would run on to 1335; the bar created next
    // covers it from 1065, and the first section list takes over at 1230. Creating these in
    // another order would change which parts are visible.
    static constexpr int routeLefts[] = {90, 285, 480, 675, 870};
    for (int i = 0; i < 5; ++i) {
        List2[i] = placed(new DigitWheel(pane), indexed("List2", i), Twips(routeLefts[i], 915, 465, 315));
        List2[i]->setFont(digits);
    }
    auto* bar = placed(new QFrame(pane), "shpBar", Twips(1065, 825, 165, 465));
    PaintWindow(bar, Black, Black);
    // These lists are 225 wide and 240 apart, so unlike the route lists they do not overlap.
    static constexpr int sectionLefts[] = {1230, 1470, 1710};
    for (int i = 0; i < 3; ++i) {
        List3[i] = placed(new DigitWheel(pane), indexed("List3", i), Twips(sectionLefts[i], 915, 225, 315));
        List3[i]->setFont(digits);
    }
    Command1[0] = placed(button(QStringLiteral("リセット"), pane), indexed("Command1", 0),
                         Twips(105, 1455, 1845, 315));
}

void frmCtl::buildKeypadPane()
{
    // Takes exactly the rectangle of the list pane, so the two panes cover each other and which
    // one is in use depends on visibility and stacking.
    QFrame* pane = placed(blackFrame(this), indexed("Frame1", 1), Twips(30, -60, 1995, 2625));
    Frame1[1] = pane;
    // The display box is a sibling of the three labels, not their parent. It is created first so
    // that they lie over it, and their positions count from the pane.
    auto* box = placed(new QFrame(pane), "shpDisplay", Twips(255, 165, 1545, 330));
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Sunken);
    PaintWindow(box, Black, FrameLine);

    const QFont display = Face(Fonts::Gothic, 14.25);
    Label2[0] = placed(label(QString(), pane, DisplayOrange, display), indexed("Label2", 0), Twips(225, 180, 810, 300));
    Label2[1] = placed(label(QStringLiteral("-"), pane, DisplayOrange, display), indexed("Label2", 1),
                       Twips(1125, 180, 150, 300));
    Label2[2] = placed(label(QString(), pane, DisplayOrange, display), indexed("Label2", 2), Twips(1290, 180, 465, 300));
    // Right-aligned, so the numbers grow to the left and their last digit stays in place; the dash
    // between them never moves.
    Label2[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The index is what connectHandlers passes to CommandButton1_Click, so caption, position and
    // index belong together: 0 to 9 are the digits, 10 and 11 the two yellow keys.
    for (int k = 0; k < 12; ++k) {
        const bool digit = k < 10;
        const QString caption = digit ? QString::number(k) : QString(k == 10 ? "系統" : "区間");
        CommandButton1[k] = placed(button(caption, pane), indexed("CommandButton1", k), keyRect(k));
        CommandButton1[k]->setFont(digit ? Face(Fonts::Gothic, 15.75, true) : Face(Fonts::Gothic, 8.25));
        PaintButton(CommandButton1[k], digit ? KeyGrey : Yellow, Black);
        // Clicking a key must not take the keyboard focus, or Space would press that key again
        // instead of reaching the shortcuts.
        CommandButton1[k]->setFocusPolicy(Qt::NoFocus);
    }
    Command1[1] = placed(button(QStringLiteral("リセット"), pane), indexed("Command1", 1),
                         Twips(330, 2250, 1380, 315));
}

void frmCtl::buildSteppingControls()
{
    Check1 = placed(toggle(QStringLiteral("表示消去"), this), "Check1", Twips(2130, 75, 1275, 375));
    // Created directly rather than with button(), which returns a QPushButton pointer while this
    // array holds ConsoleButton pointers. The colours that button() would give are therefore set
    // separately below.
    Command2[0] = placed(new ConsoleButton(QStringLiteral("データ戻し"), this), indexed("Command2", 0),
                         Twips(2070, 495, 645, 750));
    Command2[1] = placed(new ConsoleButton(QStringLiteral("データ送り"), this), indexed("Command2", 1),
                         Twips(2730, 495, 690, 750));
    // The casts give the braced list one element type, which the loop needs. All three start
    // disabled; setSteppingControlsEnabled later covers the two step buttons but not Check1, which
    // has to be enabled separately.
    for (QPushButton* b : {static_cast<QPushButton*>(Command2[0]), static_cast<QPushButton*>(Command2[1]), Check1})
        b->setEnabled(false);
    PaintButton(Command2[0], Yellow, Black);
    PaintButton(Command2[1], Yellow, Black);
}

void frmCtl::buildTapeGroup()
{
    grpQ_Tape = placed(new QGroupBox(QStringLiteral("音合使用不可"), this), "grpQ_Tape", Twips(2085, 1260, 1290, 1275));
    PaintWindow(grpQ_Tape, TapeGrey, Yellow);
    grpQ_Tape->setEnabled(false);
    auto tapeButton = [this](const char* name, const QString& text, int left, int top, int height) {
        // These places are in pixels, not twips, as are those of the backlight buttons and the
        // sliders.
        auto* b = placed(button(text, grpQ_Tape), name, QRect(left, top, 38, height));
        // Each button is disabled on its own as well as through the group. Enabling the group, as
        // RestoreDisplay does, therefore brings back only the buttons that have themselves been
        // enabled.
        b->setEnabled(false);
        return b;
    };
    cmdTapeBack = tapeButton("cmdTapeBack", QStringLiteral("戻し"), 4, 17, 32);
    cmdTapeNext = tapeButton("cmdTapeNext", QStringLiteral("送り"), 44, 17, 32);
    cmdTapeStop = tapeButton("cmdTapeStop", QStringLiteral("■"), 4, 52, 28);
    cmdTapeSet = tapeButton("cmdTapeSet", QStringLiteral("調整"), 44, 52, 28);
}

void frmCtl::buildBacklightFrame()
{
    Frame2 = placed(new QGroupBox(QStringLiteral("バックライト"), this), "Frame2", Twips(3465, 60, 1695, 720));
    PaintWindow(Frame2, FaceGrey, Black);
    m_backlight = new QButtonGroup(this);
    m_backlight->setExclusive(true);
    static const QColor captions[] = {Black, QColor(255, 0, 0), QColor(0, 0, 255)};
    static const char* texts[] = {"OFF", "ON1", "ON2"};
    for (int i = 0; i < 3; ++i) {
        Option4[i] = placed(toggle(QLatin1String(texts[i]), Frame2), indexed("Option4", i), QRect(5 + 35 * i, 19, 33, 24));
        PaintButton(Option4[i], FaceGrey, captions[i]);
        // The id is the backlight index that BacklightIndex returns and Option4_Click receives, so
        // the order of the buttons must stay OFF, ON1, ON2.
        m_backlight->addButton(Option4[i], i);
    }
    Option4[0]->setChecked(true);
}

void frmCtl::buildSliderFrame()
{
    Frame6 = placed(blackFrame(this), "Frame6", Twips(3450, 780, 1725, 1410));
    static const char* captions[] = {"ｽｸﾛｰﾙ速度", "ｽｸﾛｰﾙ間隔"};
    // Speed runs from 1 to 2000 and the wait from 0 to 3000. SetCtrlDataInfo checks stored
    // settings against these limits, so narrowing a range makes it refuse values saved earlier.
    // They also have to stay within 16 bits, the width used for the check and for the strip's
    // speed.
    static constexpr int ranges[][2] = {{1, 2000}, {0, 3000}};
    // The sliders start at the strip's own speed and wait, so what they show is what runs.
    const int starts[] = {ChimeiProperties::DefaultSpeed, ChimeiProperties::DefaultScrollStartWait};
    static constexpr int tops[][2] = {{10, 27}, {41, 60}};
    for (int i = 0; i < 2; ++i) {
        Label3[i] = placed(label(QString::fromUtf8(captions[i]), Frame6, White, uiFont()), indexed("Label3", i),
                           QRect(7, tops[i][0], 62, 16));
        // Filled directly from the start value, because no handler is connected yet to write it
        // when the slider is set.
        Label1[i] = placed(label(QString::number(starts[i]), Frame6, White, uiFont()), indexed("Label1", i),
                           QRect(70, tops[i][0], 38, 16));
        Label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The left end is the largest value, the right end the smallest.
        HScroll1[i] = placed(new DescendingScrollBar(Frame6), indexed("HScroll1", i), QRect(7, tops[i][1], 101, 14));
        // The range has to come before the value: a new scroll bar ends at 99, and a larger start
        // value would be cut down to that.
        HScroll1[i]->setRange(ranges[i][0], ranges[i][1]);
        HScroll1[i]->setSingleStep(1);
        HScroll1[i]->setPageStep(100);
        HScroll1[i]->setValue(starts[i]);
    }
    // A child of the slider frame, so it is disabled together with the sliders while the display
    // is cleared.
    Check2 = placed(new QCheckBox(QStringLiteral("深夜料金"), Frame6), "Check2", Twips(105, 1125, 1515, 270));
    PaintWindow(Check2, DarkBlue, LightYellow);
    PaintButton(Check2, DarkBlue, LightYellow); // a check box fills with its button colour

    // These two belong to the window and not to the slider frame, so settings and version stay
    // available during a display clear.
    Command4 = placed(button(QStringLiteral("設定..."), this), "Command4", Twips(3450, 2250, 840, 300));
    Command8 = placed(button(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), this), "Command8", Twips(4290, 2250, 870, 300));
}

// Apart from Check4, these controls start at 5370 or further right, beyond the folded-in width of
// 5295. They exist all the time and are merely outside the window until Check4_Click widens it to
// 8910.
void frmCtl::buildPreviewPart()
{
    Check4 = placed(toggle(QStringLiteral(">>"), this), "Check4", Twips(4935, 45, 330, 300));
    Check4->setToolTip(QStringLiteral("整理券プレビューを開きます"));
    Label4 = placed(label(QStringLiteral("整理券プレビュー"), this, White, uiFont()), "Label4", Twips(5370, 135, 1800, 225));
    picSeirikenPrev = placed(new PreviewBox(this), "picSeirikenPrev", Twips(5415, 390, 3300, 1395));
    // Reads the size in pixels that placed() has just set, so the preview first fills its box
    // exactly; this call has to follow the placing.
    picSeirikenPrev->SetPreviewSize(picSeirikenPrev->width(), picSeirikenPrev->height());
    Combo1 = placed(new QComboBox(this), "Combo1", Twips(5430, 2160, 3000, 300));
    MnuHide = new QMenu(this);
    MnuHide->setObjectName("MnuHide");
    MnuHideCopy = MnuHide->addAction(QStringLiteral("コピー(&C)"));
    MnuHideCopy->setObjectName("MnuHideCopy");
}
