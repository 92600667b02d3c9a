/*
 * Turns the console's button, slider, key and close events into actions on the board, the strip,
 * the sounds and the tape. Stepping, display clear, tape moves, both dialogs and the exit go
 * through m_commands, so a command that arrives while another runs waits for it to finish. A step
 * changes the zero-based CurrentRow in the shared route state, and DispData then presents table
 * row CurrentRow + 1. The controls must exist before the handlers are connected, and the stored
 * settings are applied through the same controls the driver uses. Closing either window leads
 * through the exit question to Shutdown.
 */
#include "route/frmCtl.h"

#include "base/Cp932.h"
#include "base/widgets/MessageBox.h"
#include "base/ProgramInfo.h"
#include "base/Units.h"
#include "base/widgets/WindowPlace.h"
#include "companion/LVP4Res.h"
#include "settings/OptionSettings.h"
#include "settings/SettingsFile.h"
#include "options/frmOption.h"
#include "options/mdlIniIo.h"
#include "panel/Backlight.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "route/ConsoleKeys.h"
#include "route/RouteState.h"
#include "route/DigitWheel.h"
#include "route/KeyOutline.h"
#include "route/PreviewBox.h"
#include "route/Stepping.h"
#include "route/VersionText.h"
#include "route/ConsoleButton.h"
#include "sound/Tape.h"
#include "sound/TapeGroup.h"
#include "sound/mdlSndAPI.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {
// Must match the size of CommandButton1 and the key loop in buildKeypadPane, because
// connectHandlers indexes the array up to this count.
constexpr int KeyCount = 12;
const QString SteppingChannel = QStringLiteral("S2");
const QString NoAudioText =
    QStringLiteral("音声出力装置を開けないため、サウンドと音声合成放送は鳴りません。");
} // namespace

frmCtl::frmCtl(Form1& board, OptionSettings& settings, RouteState& route, mdlQ_Tape::Tape& tape, Clock& clock,
               QWidget* parent)
    : QWidget(parent), m_board(board), m_settings(settings), m_routeState(route), m_tape(tape), m_clock(clock),
      m_settingsFilePath(ProgramInfo::settingsFilePath()), m_endProgram([] { QCoreApplication::exit(0); })
{
    setObjectName("frmCtl");
    // A click on the console's background takes the focus from the control that had it,
    // so that Space and the arrows step the fares again.
    setFocusPolicy(Qt::ClickFocus);
    // The order matters: the tape group takes pointers to controls that buildWindow creates, and
    // connectHandlers dereferences every control and walks the finished widget tree.
    buildWindow();
    m_tapeGroup = new TapeGroup(m_tape, {grpQ_Tape, cmdTapeBack, cmdTapeNext, cmdTapeStop, cmdTapeSet}, this);
    connectHandlers();
    buildShortcuts();
}

// Keeps the pointer without owning it, so the dialog has to outlive its use here. While it is
// null, the settings button does nothing and the exit writes no settings file.
void frmCtl::setOptionsDialog(frmOption* options)
{
    m_options = options;
}

void frmCtl::setSettingsFilePath(const QString& path)
{
    m_settingsFilePath = path;
}

// The function must be callable: Shutdown invokes it unchecked, and an empty std::function would
// throw there.
void frmCtl::setEndProgram(std::function<void()> end)
{
    m_endProgram = std::move(end);
}

void frmCtl::connectHandlers()
{
    connect(&m_board, &Form1::closeRequested, this, &frmCtl::askToExit);
    for (int k = 0; k < KeyCount; ++k)
        connect(CommandButton1[k], &QPushButton::clicked, this, [this, k] { CommandButton1_Click(k); });
    for (DigitWheel* list : List2)
        connect(list, &DigitWheel::Click, this, &frmCtl::List2_Click);
    for (DigitWheel* list : List3)
        connect(list, &DigitWheel::Click, this, &frmCtl::List3_Click);
    for (QFrame* pane : Frame1)
        pane->installEventFilter(this);
    // The search is recursive but covers just the widgets that exist now, so a control added to
    // the console later needs the filter installed by hand. Without it, the shortcuts would take
    // keys such as the arrows from that control while it has the focus.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
        // The start values were set in buildSliderFrame before this connection, so they never pass
        // through HScroll1_Change. From here on, a drag and a restored setting both reach the
        // strip this way.
        connect(HScroll1[i], &QScrollBar::valueChanged, this, [this, i] { HScroll1_Change(i); });
    }
    connect(Check1, &QPushButton::clicked, this, &frmCtl::Check1_Click);
    connect(cmdTapeNext, &QPushButton::clicked, this, &frmCtl::cmdTapeNext_Click);
    connect(cmdTapeBack, &QPushButton::clicked, this, &frmCtl::cmdTapeBack_Click);
    connect(cmdTapeStop, &QPushButton::clicked, this, [this] { m_tape.StopSpeech(); });
    connect(cmdTapeSet, &QPushButton::clicked, this, [this] { m_tape.ShowSpeechDialog(this); });
    // idClicked reports the user's clicks and not setChecked, so preselecting a button in code
    // does not switch the backlight.
    connect(m_backlight, &QButtonGroup::idClicked, this, &frmCtl::Option4_Click);
    // Uses toggled rather than clicked, because SetCtrlDataInfo folds the preview out with
    // setChecked and relies on this handler to resize and place the window.
    connect(Check4, &QPushButton::toggled, this, &frmCtl::Check4_Click);
    // The dialog runs its own event loop inside the command. Commands that arrive meanwhile, such
    // as a close request from the board, are held until it has closed.
    connect(Command4, &QPushButton::clicked, this, [this] { m_commands.run([this] { Command4_Click(); }); });
    connect(Command8, &QPushButton::clicked, this, [this] { m_commands.run([this] { Command8_Click(); }); });
    connect(picSeirikenPrev, &PreviewBox::MouseDown, this, &frmCtl::picSeirikenPrev_MouseDown);
    connect(MnuHideCopy, &QAction::triggered, this, &frmCtl::MnuHideCopy_Click);
}

void frmCtl::Form_Load()
{
    m_board.setWindowTitle(QStringLiteral("ルヴァノ - 型番:") + ProgramInfo::programName());
    for (QPushButton* key : CommandButton1)
        KeyOutline::Apply(key);
    m_tape.InitSpeech();
    // Once the windows are up: without an audio device every sound is skipped silently,
    // so the console says why nothing is heard.
    QTimer::singleShot(0, this, [this] {
        if (mdlSndAPI::AudioAvailable())
            return;
        grpQ_Tape->setToolTip(NoAudioText);
        m_tapeGroup->setSoundOutputMissing(true);
    });
}

// --- ConsoleLink -------------------------------------------------------------------

int frmCtl::BacklightIndex() const
{
    // The group is exclusive and starts with OFF checked, so this is 0, 1 or 2 and not the -1 that
    // Qt returns when nothing is checked.
    return m_backlight->checkedId();
}

void frmCtl::Option4_Click(int index)
{
    Backlight::Option4_Click(m_board, m_settings, index);
}

void frmCtl::GetCtrlDataInfo(CtrlDataInfo& info) const
{
    // The console's own place: where it stands folded in, not where a fold-out at the
    // screen edge has pushed it for now.
    const QPoint anchor = WindowPlace::framePosition(*this) + QPoint(m_foldOutShift, 0);
    info.Left = Units::pixelsToTwips(anchor.x());
    info.Top = Units::pixelsToTwips(anchor.y());
    info.HScroll1_0 = HScroll1[0]->value();
    info.HScroll1_1 = HScroll1[1]->value();
    info.EntryPaneIndex = m_route.EntryPaneIndex;
    info.Check4 = Check4->isChecked() ? 1 : 0;
    info.Check2 = Check2->isChecked() ? 1 : 0;
}

void frmCtl::SetCtrlDataInfo(const CtrlDataInfo& info)
{
    // The shift belongs to the old place. Left standing, it would be added to the new position
    // when Check4 folds out below, and the window would land too far right.
    m_foldOutShift = 0;
    WindowPlace::moveFrameTo(*this, QPoint(Units::twipsToPixels(info.Left), Units::twipsToPixels(info.Top)));
    const std::int32_t values[] = {info.HScroll1_0, info.HScroll1_1};
    for (int i = 0; i < 2; ++i) {
        const std::int16_t value = std::int16_t(values[i]);
        // A scroll bar would silently clamp a bad value to its range, so the range is checked
        // first and a bad setting is reported as an error instead. The limits are those given in
        // buildSliderFrame: 1 to 2000 for the first slider and 0 to 3000 for the second.
        if (value < HScroll1[i]->minimum() || value > HScroll1[i]->maximum())
            throw CodedError{SettingsErrors::BadValue, QStringLiteral("プロパティの値が不正です。")};
        HScroll1[i]->setValue(value);
    }
    m_route.EntryPaneIndex = info.EntryPaneIndex;
    Check4->setChecked(info.Check4 != 0);
    // Set after setChecked, which has already fitted the window using whatever frame size was
    // known. If the frame is still unknown, moveEvent repeats the fit once.
    m_refitFoldOut = Check4->isChecked() && WindowPlace::frameUnknown(*this);
    Check2->setChecked(info.Check2 != 0);
    Frame1_DblClick(m_route.EntryPaneIndex);
}

QComboBox* frmCtl::CompanyList()
{
    return Combo1;
}

void frmCtl::SetPreviewSize(int width, int height)
{
    picSeirikenPrev->SetPreviewSize(width, height);
}

// --- Stepping, presentation and display clear ----------------------------------------

void frmCtl::DispData(int row, Presentation::FareOverflow overflow)
{
    // The late-night box and the company choice are read afresh for each presentation, so a change
    // to either shows from the next presented row on.
    const Presentation::Stage stage{m_board, m_settings, *picSeirikenPrev, Check2->isChecked(),
                                    Combo1->currentIndex(), m_route.RouteSetDate};
    Presentation::DispData(stage, m_routeState, row, overflow);
    emit rowShown(row);
}

void frmCtl::Command2_Click(int i)
{
    m_commands.run([this, i] {
        const auto next = Stepping::NextRow(m_routeState.CurrentRow, m_routeState.RowCount,
                                            i == 0 ? Stepping::Direction::Back : Stepping::Direction::Forward);
        // No row in that direction: the command ends without a sound and without presenting the
        // current row again.
        if (!next)
            return;
        m_routeState.CurrentRow = *next;
        // CurrentRow counts from 0 and the fare table rows from 1, so CurrentRow 4 reads and shows
        // row 5.
        const int row = m_routeState.CurrentRow + 1;
        // The sound is chosen from the row being stepped to and is played before DispData, so with
        // stepSoundWaits set the board changes after the sound. An empty name means a silent step.
        const QString sound = Stepping::SoundFor(m_settings, m_routeState.FareTable.at(row));
        if (!sound.isEmpty())
            mdlSndAPI::PlaySoundFile(sound, SteppingChannel, m_settings.stepSoundWaits() ? 1 : 0, 0, m_clock);
        DispData(row);
    });
}

void frmCtl::Check1_Click(bool on)
{
    // clicked carries the state after the click: true clears the display, false brings it back.
    m_commands.run([this, on] { on ? ClearDisplay() : RestoreDisplay(); });
}

void frmCtl::setSteppingControlsEnabled(bool enabled)
{
    // Disabling a frame disables everything in it, so this covers digit lists, keypad, sliders and
    // the late-night box. Check1 is left out on purpose: it has to stay clickable to end the
    // display clear.
    const std::array<QWidget*, 5> controls = {Frame1[0], Frame1[1], Command2[0], Command2[1], Frame6};
    for (QWidget* w : controls)
        w->setEnabled(enabled);
}

// Leaves CurrentRow alone, which is how RestoreDisplay can present the same row again.
void frmCtl::ClearDisplay()
{
    Presentation::ClearBoard(m_board);
    setSteppingControlsEnabled(false);
    grpQ_Tape->setEnabled(false);
    emit displayCleared(true);
}

void frmCtl::RestoreDisplay()
{
    setSteppingControlsEnabled(true);
    // The timer is started again only if the model says the clock is shown; otherwise a restored
    // board would run a clock it does not display.
    if (m_board.model().clockShown())
        m_board.Timer1->start();
    // The group comes back only when speech is available, so ending a display clear cannot enable
    // a tape that had none.
    grpQ_Tape->setEnabled(m_tape.SpeechAvailable());
    emit displayCleared(false);
    DispData(m_routeState.CurrentRow + 1);
}

void frmCtl::cmdTapeNext_Click()
{
    m_commands.run([this] {
        m_tape.TapeNext();
        // The flag is read after the tape has moved, so it belongs to the new position. A flag of
        // 1 makes the data step along; that step is a command of its own and runs after this one.
        if (m_tape.GetStepFlag(m_tape.GetTapePosition()) == 1)
            Command2_Click(1);
    });
}

void frmCtl::cmdTapeBack_Click()
{
    m_commands.run([this] {
        m_tape.TapeBack();
        if (m_tape.GetStepFlag(m_tape.GetTapePosition()) == 1)
            Command2_Click(0);
    });
}

// --- Sliders, fold-out, options, version, preview ------------------------------------

void frmCtl::HScroll1_Change(int i)
{
    Label1[i]->setText(QString::number(HScroll1[i]->value()));
    // Both values are written whichever slider moved, while only the moved slider's label changes.
    // The 16-bit cast loses nothing, as the speed slider ends at 2000.
    m_board.model().strip().setSpeed(std::int16_t(HScroll1[0]->value()));
    m_board.model().strip().setScrollStartWait(HScroll1[1]->value());
}

void frmCtl::setWindowWidthTwips(int twips)
{
    // A fixed size keeps the user from resizing the window, so each fold has to set the whole size
    // again.
    setFixedSize(Units::twipsToPixels(twips), Units::twipsToPixels(ClientHeightTwips));
}

void frmCtl::Check4_Click(bool on)
{
    setWindowWidthTwips(on ? FoldedOutWidthTwips : FoldedInWidthTwips);
    keepOnScreen(on);
    Check4->setText(on ? QStringLiteral("<<") : QStringLiteral(">>"));
    Check4->setToolTip(on ? QStringLiteral("整理券プレビューを隠します") : QStringLiteral("整理券プレビューを開きます"));
}

void frmCtl::keepOnScreen(bool foldedOut)
{
    // Adding the shift back gives the place the window would have without the screen-edge
    // correction, so repeated folding does not make it creep left.
    placeFolded(foldedOut, WindowPlace::framePosition(*this) + QPoint(m_foldOutShift, 0));
}

void frmCtl::placeFolded(bool foldedOut, const QPoint& anchor)
{
    // Folding out at the screen's right edge grows the window to the left instead, and
    // folding in gives that distance back, so the preview is never out of sight.
    m_foldOutShift = 0;
    if (foldedOut) {
        const QRect screenArea = screen()->geometry();
        // The width folded out, whatever size the window manager last reported.
        const int outerWidth = Units::twipsToPixels(FoldedOutWidthTwips) + frameGeometry().width() - width();
        // On a screen from 0 to 1919, a 600-pixel window anchored at 1500 overflows by 1500 + 600
        // - 1 - 1919 = 180. It is placed at 1320 and its last pixel is 1919; folding in returns it
        // to 1320 + 180 = 1500.
        const int overflow = anchor.x() + outerWidth - 1 - screenArea.right();
        // The upper limit stops the shift at the screen's left edge. The inner max keeps that
        // limit from going negative when the anchor is already left of the screen, which
        // std::clamp does not allow.
        m_foldOutShift = std::clamp(overflow, 0, std::max(0, anchor.x() - screenArea.left()));
    }
    m_placedAt = anchor - QPoint(m_foldOutShift, 0);
    WindowPlace::moveFrameTo(*this, m_placedAt);
}

void frmCtl::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A window manager's frame is known only once it has framed the window; a preview
    // restored folded out before that is fitted again with the real frame, from the
    // place asked for rather than wherever the manager shows the window meanwhile.
    if (!m_refitFoldOut || WindowPlace::frameUnknown(*this))
        return;
    // Cleared before placing, because placeFolded moves the window and so causes another move
    // event, which must not start the fit again.
    m_refitFoldOut = false;
    if (Check4->isChecked())
        placeFolded(true, m_placedAt + QPoint(m_foldOutShift, 0));
}

void frmCtl::Command4_Click()
{
    if (!m_options)
        return;
    // Both windows stay disabled while the dialog is open and must both be enabled again
    // afterwards, or the console would no longer respond.
    m_board.setEnabled(false);
    setEnabled(false);
    // Over the console that opened it, rather than wherever a position left over from
    // its last showing or the top-left corner would put it (over the board); at its
    // size, which the pages give it.
    m_options->buildPages();
    WindowPlace::centreOver(*m_options, *this);
    m_options->exec();
    m_board.setEnabled(true);
    setEnabled(true);
    RedrawChimei();
}

void frmCtl::RedrawChimei()
{
    m_board.model().strip().SetChimei(QString());
    m_board.model().strip().SetChimei(m_routeState.FareTable.at(m_routeState.CurrentRow + 1).StopName);
}

void frmCtl::Command8_Click()
{
    const QString text = VersionText::Build(ProgramInfo::programName(), RUVANO_VERSION_MAJOR,
                                            RUVANO_VERSION_MINOR, RUVANO_VERSION_PATCH,
                                            QDate::currentDate().year());
    m_board.setEnabled(false);
    // The dialog call takes its text as CP932 bytes, hence the conversion from the Unicode string.
    LVP4Res::Call_dlg110(this, 1, Cp932::fromUnicode(text));
    m_board.setEnabled(true);
}

void frmCtl::picSeirikenPrev_MouseDown(Qt::MouseButton button, const QPoint& globalPos)
{
    if (button == Qt::RightButton)
        MnuHide->popup(globalPos);
}

void frmCtl::MnuHideCopy_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(picSeirikenPrev->buffer());
}

bool frmCtl::eventFilter(QObject* watched, QEvent* event)
{
    // A focused control keeps the keys it uses itself; the shortcuts get the rest.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        ConsoleKeys::OwnedByControl(*static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key to the control as an ordinary key press
        // instead of firing the shortcut.
        event->accept();
        return true;
    }
    // A caption in a pane ignores the double-click, so Qt passes it on to the pane and it counts
    // as a double-click on the pane itself.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 2; ++i) {
            if (watched == Frame1[i]) {
                Frame1_DblClick(i);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Closing -------------------------------------------------------------------------

void frmCtl::closeEvent(QCloseEvent* event)
{
    // The event is refused whatever the answer will be, so the window stays open during the
    // question and after a "no". A "yes" ends the program through Shutdown, not by closing this
    // window.
    event->ignore();
    askToExit();
}

void frmCtl::askToExit()
{
    // A close request that arrives inside another command is answered after it.
    m_commands.run([this] {
        const MessageBox::Answer answer =
            MessageBox::show(this, QStringLiteral("ルヴァノを終了しますか？"), MessageBox::Buttons::YesNo,
                             MessageBox::Icon::Question, QStringLiteral("ルヴァノの終了確認"));
        if (answer == MessageBox::Answer::Yes)
            Shutdown();
    });
}

void frmCtl::exitWithoutQuestion()
{
    m_commands.run([this] { Shutdown(); });
}

void frmCtl::Shutdown()
{
    // Strip, sounds and speech are stopped before the settings are saved, and m_endProgram comes
    // last. Its default only asks the event loop to return, so the code after this call and the
    // rest of the running command still complete.
    m_board.model().strip().SetChimei(QString());
    mdlSndAPI::CloseAllSounds();
    m_tape.ReleaseSpeech();
    if (m_options)
        mdlIniIo::SaveIni(*m_options, m_settingsFilePath);
    m_endProgram();
}
