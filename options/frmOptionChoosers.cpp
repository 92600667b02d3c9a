// The options dialog's choosers: folders, files and colours through the companion
// library, and opening a folder in the file manager.
#include "options/frmOption.h"

#include "base/Cp932.h"
#include "base/widgets/MessageBox.h"
#include "companion/LVP4Res.h"
#include "options/ChooserFilters.h"
#include "options/ColorButton.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

void frmOption::connectChoosers()
{
    for (int i = 0; i < 2; ++i) {
        connect(Command3[i], &QPushButton::clicked, this, [this, i] { chooseFolder(i); });
        connect(Command10[i], &QPushButton::clicked, this, [this, i] { openFolder(i); });
    }
    for (int i = 0; i < 3; ++i) {
        connect(Command6[i], &QPushButton::clicked, this, [this, i] {
            chooseFile(txtSelectPanel[i], ChooserFilters::panelImage(), QStringLiteral("パネル画像の選択"));
        });
    }
    for (int i = 0; i < 11; ++i) {
        if (!cmdSelectSound[i])
            continue;
        connect(cmdSelectSound[i], &QPushButton::clicked, this, [this, i] {
            chooseFile(txtSelectSound[i], ChooserFilters::sound(), QStringLiteral("サウンドの選択"));
        });
    }
    connect(Command1, &QPushButton::clicked, this, [this] { choosePlugin(); });
    connect(Command11, &QPushButton::clicked, this, [this] { clearPlugin(); });
    connect(Command7, &QPushButton::clicked, this, [this] { chooseDate(); });
}

void frmOption::chooseFile(QLineEdit* target, const QByteArray& filter, const QString& title)
{
    const QByteArray path = LVP4Res::Lv3FileDlg(this, 0, filter, QByteArray(), Cp932::fromUnicode(title));
    if (!path.isEmpty())
        target->setText(Cp932::toUnicode(path));
}

QString frmOption::GetPathString(const QString&)
{
    return Cp932::toUnicode(LVP4Res::Lv3FolderDlg(this, Cp932::fromUnicode(QStringLiteral("フォルダーを選択してください"))));
}

void frmOption::chooseFolder(int i)
{
    const QString folder = GetPathString(QString());
    if (!folder.isEmpty())
        Text2[i]->setText(folder);
}

// The file manager reports nothing back; only when none could be started at all is
// that said, rather than the button doing nothing. An empty folder setting opens nothing.
void frmOption::openFolder(int i)
{
    const QString folder = m_settings.Text2[i];
    if (folder.isEmpty() || QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        return;
    MessageBox::show(this,
                     QStringLiteral("フォルダーを開くファイルマネージャーが見つかりません。\n%1").arg(folder),
                     MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
}

void frmOption::GetBtnColor(ColorButton* button)
{
    OleColor colour = button->colour();
    if (LVP4Res::Lv3ChooseColor(this, colour, m_settings.customColors) != 0)
        button->setColour(colour);
}
