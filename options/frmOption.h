#pragma once
// The options dialog: six pages of settings, edited straight into the OptionSettings
// record it is given. The board's look changes only through SetProp ("OK" and the end
// of loading the settings file).
#include "base/widgets/ColorConversion.h"
#include "settings/OptionSettings.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class ColorButton;
class ConsoleLink;
class Form1;
class Q_Degit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
struct SettingsFile;

class frmOption : public QDialog {
    Q_OBJECT
public:
    // Runs the dialog's load step: Label10 today (in the record). The pages are built
    // when the dialog is first shown, so that a start-up does not wait for them.
    frmOption(OptionSettings& settings, Form1& board, QWidget* parent = nullptr);

    // Builds the pages once: lists filled, the record put into the widgets, the
    // plug-in last read shown. Every widget member below is null until then.
    void buildPages();
    bool pagesBuilt() const { return m_pages != nullptr; }

    // The console the apply step and the plug-in page talk to; may be set later.
    void setConsole(ConsoleLink* console);
    ConsoleLink* console() const { return m_console; }
    Form1& board() const { return m_board; }
    OptionSettings& settings() const { return m_settings; }

    // Puts the record's values into the widgets and runs every enabling rule. Runs
    // on every show; call it after changing the record from outside. Nothing to do
    // before the pages are built.
    void loadSettings();

    // The apply step: labels, label colour, digit colours, strip, backlight.
    void SetProp();

    // Reads the plug-in at path and fills the property list, the comment, the console's
    // company list and preview size. 0 when the path is empty or the plug-in refused.
    std::int32_t SetPlgin(const QString& path);

    // Copy records 1 to 6 and the custom colours of the settings file from the record
    // and back. SetOptionInfo applies the items in file order, re-applying the
    // backlight after the panel items and the plug-in last; a value that its control
    // refuses throws CodedError, and what was applied before it stays.
    void GetOptionInfo(SettingsFile& file) const;
    void SetOptionInfo(const SettingsFile& file);

    // Colour chooser for one colour button; the record follows a chosen colour.
    void GetBtnColor(ColorButton* button);
    // Folder chooser; the chosen folder or empty. The default path is not used.
    QString GetPathString(const QString& defaultPath);
    // Fills Combo2 with the twelve label styles and selects the first.
    void AddComboItem();

    // Page 0: folders.
    std::array<QLineEdit*, 2> Text2{};
    std::array<QPushButton*, 2> Command3{};    // "..." folder chooser
    std::array<QPushButton*, 2> Command10{};   // open in the file manager

    // Page 1: panel and ticket-number labels.
    QCheckBox* Check1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<ColorButton*, 3> Command5{};
    QComboBox* Combo2 = nullptr;
    QCheckBox* Check2 = nullptr;
    std::array<QRadioButton*, 8> Option3{};
    std::array<QGroupBox*, 3> Frame6{};
    std::array<QLineEdit*, 3> txtSelectPanel{};
    std::array<QPushButton*, 3> Command6{};    // "..." image chooser

    // Page 2: digit colours and information digits.
    std::array<ColorButton*, 3> Command8{};
    Q_Degit* Q_Degit1 = nullptr;
    std::array<QCheckBox*, 5> Check3{};
    std::array<QComboBox*, 5> Combo4{};

    // Page 3: stop-name strip.
    std::array<ColorButton*, 2> Command9{};
    QComboBox* Combo3 = nullptr;
    QCheckBox* Check4 = nullptr;

    // Page 4: sounds. Index 2 of the sound arrays stays empty.
    std::array<QLineEdit*, 11> txtSelectSound{};
    std::array<QPushButton*, 11> cmdSelectSound{};
    std::array<QPushButton*, 2> Option5{};     // sub-page buttons
    std::array<QGroupBox*, 2> Frame2{};        // sub-pages
    std::array<QRadioButton*, 2> Option6{};
    std::array<QRadioButton*, 4> Option2{};
    QComboBox* Combo1 = nullptr;
    std::array<QRadioButton*, 2> Option7{};

    // Page 5: ticket preview.
    QCheckBox* chkUseSeiriPrev = nullptr;
    QGroupBox* Frame10 = nullptr;
    QLineEdit* txtSeiriPlgDir = nullptr;
    QPushButton* Command1 = nullptr;           // choose a plug-in
    QPushButton* Command11 = nullptr;          // clear the plug-in
    QListWidget* List1 = nullptr;
    QPlainTextEdit* txtPlginComment = nullptr;
    QGroupBox* Frame7 = nullptr;
    std::array<QRadioButton*, 3> Option4{};
    QLabel* Label10 = nullptr;
    QPushButton* Command7 = nullptr;           // date chooser

    // Pages, "OK" and "キャンセル".
    std::array<QPushButton*, 6> Option1{};
    std::array<QGroupBox*, 6> Frame1{};
    QPushButton* Command4 = nullptr;
    QPushButton* cmdCancel = nullptr;

    // "キャンセル", Escape and the title bar's close button: every setting goes back to
    // what it was when the dialog opened, the plug-in last read included, and the
    // dialog closes without the apply step.
    void reject() override;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    // Enter in the plug-in path box reads the typed plug-in and leaves the dialog open.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    QWidget* buildFolderPage();
    QWidget* buildPanelPage();
    QWidget* buildDigitPage();
    QWidget* buildStripPage();
    QWidget* buildSoundPage();
    QWidget* buildPreviewPage();
    QWidget* buildSoundSubPage(int page);
    QWidget* buildPanelPictureGroup();
    QWidget* buildInformationDigitGroup();
    QWidget* buildPluginGroup();
    QWidget* buildDateGroup();
    QHBoxLayout* soundRow(int i);
    void fillLists();
    void bindSettings();
    void bindSoundSettings();
    void connectRules();
    void connectChoosers();

    // Binding of a widget to its setting: the edit goes into the record at once, and
    // loadSettings puts the record's value back into the widget.
    void bindText(QLineEdit* box, QString& setting);
    void bindCheck(QCheckBox* box, std::int16_t& setting);
    void bindIndex(QComboBox* list, std::int16_t& setting);
    void bindColour(ColorButton* button, OleColor& setting);
    void bindChoice(QRadioButton* button, std::function<bool()> chosen, std::function<void()> choose);

    void restorePanelItems(const SettingsFile& file);
    void restoreDigitItems(const SettingsFile& file);
    void restoreStripItems(const SettingsFile& file);
    void restoreSoundItems(const SettingsFile& file);
    void restorePreviewItems(const SettingsFile& file);
    int backlightForClick() const;

    void runEnablingRules();
    static void setShown(QWidget* widget, bool on);
    void showPage(int page);
    void showSoundPage(int page);
    void updatePreviewDigit();
    void chooseFile(QLineEdit* target, const QByteArray& filter, const QString& title);
    void chooseFolder(int i);
    void openFolder(int i);

    // The path boxes, each with its page, sound sub-page (or -1) and name (frmOptionPaths.cpp).
    struct PathField {
        QLineEdit* box;
        int page;
        int soundPage;
        QString name;
    };
    std::vector<PathField> pathFields() const;
    // False, with a message naming the box, when a path has no code-page-932 form.
    bool typedPathsFit();
    void showPlugin();
    void choosePlugin();
    // Reads the plug-in whose path was typed into its box, with the chooser's message
    // when it is refused; true when the box is empty or names the plug-in now read.
    bool loadTypedPlugin();
    void clearPlugin();
    void restorePlugin(const QByteArray& plugin, const QStringList& lines);
    void chooseDate();

    OptionSettings& m_settings;
    Form1& m_board;
    ConsoleLink* m_console = nullptr;
    QStackedWidget* m_pages = nullptr;
    QStackedWidget* m_soundPages = nullptr;
    std::vector<std::function<void()>> m_loaders;
    bool m_loading = false;             // widgets being filled from the record
    QByteArray m_plugin;                // the plug-in last read, and its property lines
    QStringList m_pluginLines;
    // What the dialog opened with, for キャンセル.
    OptionSettings m_settingsAtOpen;
    QByteArray m_pluginAtOpen;
    QStringList m_pluginLinesAtOpen;
};
