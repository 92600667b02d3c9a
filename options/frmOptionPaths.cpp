// Paths typed into the options dialog are kept in the settings file as code-page-932
// text; OK refuses one that has no such form, as the file chooser does, rather than
// let it come back as '?' at the next start.
#include "options/frmOption.h"

#include "base/Cp932.h"
#include "base/widgets/MessageBox.h"
#include "options/PageButton.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Index of the field's page: typedPathsFit uses the same number for the button in Option1 and for
// showPage, so the two must stay in step.
constexpr int FolderPage = 0;
constexpr int PanelPage = 1;
constexpr int SoundPage = 4;
constexpr int PreviewPage = 5;
constexpr int SteppingSounds = 1; // sound sub-pages: Frame2(1) forward and back
constexpr int AnnouncementSounds = 0; //                Frame2(0) before an announcement

// Converts there and back and compares, so a character that code page 932 lacks or maps back to a
// different one makes the text unfit.
bool holdsInCp932(const QString& text)
{
    return Cp932::toUnicode(Cp932::fromUnicode(text)) == text;
}

} // namespace

// The list is rebuilt on each call from the boxes' current pointers. Its order decides which field
// is reported first when several are unfit. A third member of -1 means the field has no sound
// sub-page.
std::vector<frmOption::PathField> frmOption::pathFields() const
{
    std::vector<PathField> fields = {
        {Text2[0], FolderPage, -1, QStringLiteral("運賃データ(*.hy3)のあるフォルダー")},
        {Text2[1], FolderPage, -1, QStringLiteral("放送用データ(*****Tp.csv)のあるフォルダー")},
        {txtSelectPanel[0], PanelPage, -1, QStringLiteral("バックライトOFF時の画像")},
        {txtSelectPanel[1], PanelPage, -1, QStringLiteral("ON1の画像")},
        {txtSelectPanel[2], PanelPage, -1, QStringLiteral("ON2の画像")},
        {txtSelectSound[0], SoundPage, -1, QStringLiteral("系統設定時のサウンド")},
        {txtSelectSound[1], SoundPage, -1, QStringLiteral("リセット時のサウンド")},
        {txtSelectSound[7], SoundPage, SteppingSounds, QStringLiteral("送り・戻し時のサウンド")},
        {txtSelectSound[3], SoundPage, AnnouncementSounds, QStringLiteral("放送前のサウンド")},
        {txtSeiriPlgDir, PreviewPage, -1, QStringLiteral("整理券プラグイン")},
    };
    // Adds the three variants of each sound: v = 0 takes boxes 8 and 4 and is named 「1」, v = 2
    // takes boxes 10 and 6 and is named 「3」.
    for (int v = 0; v < 3; ++v) {
        const QString when = QStringLiteral("（「%1」の場合）").arg(v + 1);
        fields.push_back({txtSelectSound[std::size_t(8 + v)], SoundPage, SteppingSounds,
                          QStringLiteral("送り・戻し時のサウンド") + when});
        fields.push_back({txtSelectSound[std::size_t(4 + v)], SoundPage, AnnouncementSounds,
                          QStringLiteral("放送前のサウンド") + when});
    }
    return fields;
}

bool frmOption::typedPathsFit()
{
    // Stops at the first unfit field, so the user corrects one path at a time. A null box is
    // passed over.
    for (const PathField& field : pathFields()) {
        if (!field.box || holdsInCp932(field.box->text()))
            continue;
        // The page, and the sub-page if there is one, is brought up before the message, so the
        // user sees the field it names.
        Option1[std::size_t(field.page)]->setChecked(true);
        showPage(field.page);
        if (field.soundPage >= 0) {
            Option5[std::size_t(field.soundPage)]->setChecked(true);
            showSoundPage(field.soundPage);
        }
        // Both values go into one arg() call, so a "%1" typed in the path is shown as it stands
        // and not taken for a place marker.
        MessageBox::show(this,
                         QStringLiteral("「%1」には使用できない文字が含まれています：\n%2")
                             .arg(field.name, field.box->text()),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        field.box->setFocus();
        field.box->selectAll();
        return false;
    }
    return true;
}
