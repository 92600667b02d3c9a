/*
 * Runs the options dialog around one settings record, which the widgets only mirror. The pages are
 * built on the first show; each bind function then connects a widget's signal to its setting and
 * queues a loader for the way back. A user's change goes into the record at once, and the enabling
 * rules and the preview digit read it from there. Showing the dialog takes a snapshot of record
 * and plug-in, and reject() puts it back.
 */
#include "options/frmOption.h"

#include <QKeyEvent>

#include "options/ColorButton.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QWindow>

frmOption::frmOption(OptionSettings& settings, Form1& board, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_settings(settings)
    , m_board(board)
{
    // A starting value only; restoring a settings file later replaces it.
    m_settings.Label10 = OptionSettings::todayText();
}

void frmOption::buildPages()
{
    // A second pass would connect each signal twice and queue every loader again.
    if (pagesBuilt())
        return;
    buildWindow();
    fillLists();
    // The lists must be filled before this: once bound, filling them would write their indexes
    // into the record. connectRules() must come after it, so that a toggle is stored before the
    // rules read it.
    bindSettings();
    loadSettings();
    connectRules();
    connectChoosers();
    // Shows a plug-in that SetPlgin() read while there was no page to show it on.
    showPlugin();
    setFixedSize(sizeHint());
}

void frmOption::setVisible(bool visible)
{
    // The pages must exist before the base class shows the dialog, because showEvent() loads the
    // record into them. Hiding builds nothing.
    if (visible)
        buildPages();
    QDialog::setVisible(visible);
}

void frmOption::reject()
{
    m_settings = m_settingsAtOpen;
    // Reading a plug-in again clears and refills the console's company list, so it is done only if
    // the plug-in changed.
    if (m_plugin != m_pluginAtOpen)
        restorePlugin(m_pluginAtOpen, m_pluginLinesAtOpen);
    loadSettings();
    QDialog::reject();
}

void frmOption::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter in the path box loads the typed plug-in and stops here; passed on, QDialog would press
    // the default button. The pointer is tested because the box is missing until the pages are
    // built.
    if (enter && txtSeiriPlgDir && focusWidget() == txtSeiriPlgDir) {
        loadTypedPlugin();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmOption::setConsole(ConsoleLink* console)
{
    m_console = console;
}

// Shown over the board, which also keeps the dialog out of the task bar.
void frmOption::showEvent(QShowEvent* event)
{
    // Taken anew at each show, so cancelling goes back to the state at this opening and not to an
    // earlier one.
    m_settingsAtOpen = m_settings;
    m_pluginAtOpen = m_plugin;
    m_pluginLinesAtOpen = m_pluginLines;
    loadSettings();
    // A widget has no window handle until its native window has been created.
    if (windowHandle() && m_board.windowHandle())
        windowHandle()->setTransientParent(m_board.windowHandle());
    QDialog::showEvent(event);
}

// The preview digit, the cell and column lists and the label styles.
void frmOption::fillLists()
{
    Q_Degit1->setDegitSize(0);
    for (int i = 0; i < 5; ++i) {
        // Entries start at 1 while indexes start at 0, so a stored index of 39 shows as 40.
        const int count = (i == 4) ? 150 : 40;
        for (int n = 1; n <= count; ++n)
            Combo4[i]->addItem(QString::number(n));
        Combo4[i]->setCurrentIndex(0);
    }
    for (int n = 1; n <= 150; ++n)
        Combo1->addItem(QString::number(n));
    Combo1->setCurrentIndex(0);
    AddComboItem();
    Combo3->setCurrentIndex(-1);
}

// Fills the list of label styles. Each style spans 40 labels: a blank-like first label followed by
// 1 to 39, or by 2 to 40. The first entry reads "1,2,3... 40" plus the note that it is the
// default.
void frmOption::AddComboItem()
{
    struct Style {
        const char* firstPart;
        int lastNumber;
    };
    static const Style styles[] = {
        {"1,2,3...", 40},       {"0,1,2...", 39},       {"「なし」、1,2...", 39},
        {"「なし」、2,3...", 40}, {"「無券」、1,2...", 39}, {"「無券」、2,3...", 40},
        {"「券なし」、1,2...", 39}, {"「券なし」、2,3...", 40}, {"「券無し」、1,2...", 39},
        {"「券無し」、2,3...", 40}, {"(無地)、1,2...", 39},  {"(無地)、2,3...", 40},
    };
    Combo2->clear();
    for (const Style& style : styles) {
        QString entry = QString::fromUtf8(style.firstPart) + ' ' + QString::number(style.lastNumber);
        if (Combo2->count() == 0)
            entry += QStringLiteral(" （既定の表示）");
        Combo2->addItem(entry);
    }
    Combo2->setCurrentIndex(0);
}

void frmOption::loadSettings()
{
    if (!pagesBuilt())
        return;
    // Loaders set off the same signals as the user does. The flag keeps the handlers from writing
    // back into the record while it is being read.
    m_loading = true;
    for (const std::function<void()>& load : m_loaders)
        load();
    m_loading = false;
    // Needed even if no widget changed, since the record may hold new values that no signal
    // announced.
    runEnablingRules();
    updatePreviewDigit();
}

// The lambdas keep a reference to the setting, so the record must stay where it is. Assigning a
// whole record over it, as reject() does, keeps the references valid.
void frmOption::bindText(QLineEdit* box, QString& setting)
{
    connect(box, &QLineEdit::textChanged, this, [this, &setting](const QString& text) {
        if (!m_loading)
            setting = text;
    });
    m_loaders.push_back([box, &setting] { box->setText(setting); });
}

void frmOption::bindCheck(QCheckBox* box, std::int16_t& setting)
{
    connect(box, &QCheckBox::toggled, this, [this, &setting](bool on) {
        if (!m_loading)
            setting = on ? 1 : 0;
    });
    // Any non-zero value loads as checked, but a user's click stores exactly 1 or 0.
    m_loaders.push_back([box, &setting] { box->setChecked(setting != 0); });
}

void frmOption::bindIndex(QComboBox* list, std::int16_t& setting)
{
    connect(list, &QComboBox::currentIndexChanged, this, [this, &setting](int index) {
        if (!m_loading)
            setting = std::int16_t(index);
    });
    m_loaders.push_back([list, &setting] { list->setCurrentIndex(setting); });
}

void frmOption::bindColour(ColorButton* button, OleColor& setting)
{
    connect(button, &ColorButton::colourChanged, this, [this, &setting](OleColor colour) {
        if (!m_loading)
            setting = colour;
    });
    // The click only starts the choice; the new colour reaches the record through colourChanged.
    connect(button, &QPushButton::clicked, this, [this, button] { GetBtnColor(button); });
    m_loaders.push_back([button, &setting] { button->setColour(setting); });
}

void frmOption::bindChoice(QRadioButton* button, std::function<bool()> chosen, std::function<void()> choose)
{
    // Only the button going on stores anything; the one going off is ignored, as its partner
    // reports the new choice.
    connect(button, &QRadioButton::toggled, this, [this, choose](bool on) {
        if (on && !m_loading)
            choose();
    });
    m_loaders.push_back([button, chosen] {
        // Only the chosen button is set, and the exclusive group turns the others off.
        if (chosen())
            button->setChecked(true);
    });
}

void frmOption::bindSettings()
{
    OptionSettings& s = m_settings;
    for (int i = 0; i < 2; ++i)
        bindText(Text2[i], s.Text2[i]);

    bindCheck(Check1, s.Check1);
    for (int i = 0; i < 3; ++i) {
        bindColour(Command5[i], s.Command5[i]);
        bindText(txtSelectPanel[i], s.txtSelectPanel[i]);
    }
    bindIndex(Combo2, s.Combo2);
    bindCheck(Check2, s.Check2);
    for (int i = 0; i < 8; ++i)
        bindChoice(Option3[i], [&s, i] { return s.Option3(i); }, [&s, i] { s.setOption3(i, true); });

    for (int i = 0; i < 3; ++i) {
        bindColour(Command8[i], s.Command8[i]);
        // Connected after bindColour(), and Qt runs slots in the order of connection, so the
        // preview is updated once GetBtnColor() has returned.
        connect(Command8[i], &QPushButton::clicked, this, [this] { updatePreviewDigit(); });
    }
    for (int i = 0; i < 5; ++i) {
        bindCheck(Check3[i], s.Check3[i]);
        bindIndex(Combo4[i], s.Combo4[i]);
    }

    for (int i = 0; i < 2; ++i)
        bindColour(Command9[i], s.Command9[i]);
    bindIndex(Combo3, s.Combo3);
    bindCheck(Check4, s.Check4);

    bindSoundSettings();

    bindCheck(chkUseSeiriPrev, s.chkUseSeiriPrev);
    bindText(txtSeiriPlgDir, s.txtSeiriPlgDir);
    for (int i = 0; i < 3; ++i)
        bindChoice(Option4[i], [&s, i] { return s.Option4(i); }, [&s, i] { s.setOption4(i, true); });
    // The user cannot edit the label, so it needs a loader but no signal; chooseDate() writes
    // record and label itself.
    m_loaders.push_back([this] { Label10->setText(m_settings.Label10); });
}

void frmOption::bindSoundSettings()
{
    OptionSettings& s = m_settings;
    for (int i = 0; i < 11; ++i) {
        // Some of the eleven sounds may have no text box; their settings are then left alone here.
        if (txtSelectSound[i])
            bindText(txtSelectSound[i], s.txtSelectSound[i]);
    }
    for (int i = 0; i < 2; ++i) {
        bindChoice(Option6[i], [&s, i] { return s.Option6(i); }, [&s, i] { s.setOption6(i, true); });
        bindChoice(Option7[i], [&s, i] { return s.Option7(i); }, [&s, i] { s.setOption7(i, true); });
    }
    for (int i = 0; i < 4; ++i)
        bindChoice(Option2[i], [&s, i] { return s.Option2(i); }, [&s, i] { s.setOption2(i, true); });
    bindIndex(Combo1, s.Combo1);
}

// The enabling rules follow the record, so they hold after a click and after loading.
void frmOption::connectRules()
{
    const auto rules = [this] { runEnablingRules(); };
    connect(Check1, &QCheckBox::toggled, this, rules);
    // Check3[4] is left out because no rule depends on it.
    for (int i = 0; i < 4; ++i)
        connect(Check3[i], &QCheckBox::toggled, this, rules);
    for (QRadioButton* button : Option3)
        connect(button, &QRadioButton::toggled, this, rules);
    connect(chkUseSeiriPrev, &QCheckBox::toggled, this, rules);
}

void frmOption::runEnablingRules()
{
    const OptionSettings& s = m_settings;
    Frame3->setEnabled(s.Check1 != 0);
    Combo4[0]->setEnabled(s.Check3[0] != 0);
    // The fifth check box follows the first one, while the fifth list below follows the fourth.
    Check3[4]->setEnabled(s.Check3[0] != 0);
    Combo4[1]->setEnabled(s.Check3[1] != 0);
    Combo4[2]->setEnabled(s.Check3[2] != 0);
    Combo4[3]->setEnabled(s.Check3[3] != 0);
    Combo4[4]->setEnabled(s.Check3[3] != 0);
    // These frames are hidden while the first Option3 button is chosen.
    for (QGroupBox* frame : Frame6)
        setShown(frame, !s.Option3(0));
    setShown(Frame10, s.chkUseSeiriPrev != 0);
    setShown(Frame7, s.chkUseSeiriPrev != 0);
}

void frmOption::setShown(QWidget* widget, bool on)
{
    widget->setEnabled(on);
    widget->setVisible(on);
}

void frmOption::updatePreviewDigit()
{
    Q_Degit1->setBackColor(m_settings.Command8[0]);
    Q_Degit1->setBaseForeColor(m_settings.Command8[1]);
    Q_Degit1->setDegitForeColor(m_settings.Command8[2]);
}

void frmOption::showPage(int page)
{
    m_pages->setCurrentIndex(page);
}

void frmOption::showSoundPage(int page)
{
    // Selected by widget, so the order in which the frames were stacked does not matter.
    m_soundPages->setCurrentWidget(Frame2[page]);
}
