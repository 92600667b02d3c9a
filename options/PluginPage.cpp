// Page 5 of the options dialog: the ticket plug-in and the ticket date.
#include "options/frmOption.h"

#include "base/Cp932.h"
#include "base/widgets/MessageBox.h"
#include "companion/LVP4Res.h"
#include "options/ChooserFilters.h"
#include "options/ConsoleLink.h"
#include "options/PluginProperties.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

std::int32_t frmOption::SetPlgin(const QString& path)
{
    if (path.isEmpty())
        return 0;
    const QByteArray plugin = Cp932::fromUnicode(path);
    LVP4Res::PlgInfo info{};
    if (LVP4Res::LV4_GetPlgInfo(plugin, info) == 0)
        return 0;

    m_plugin = plugin;
    m_pluginLines = PluginProperties::lines(info);
    showPlugin();
    if (m_console) {
        m_console->SetPreviewSize(info.PreviewWidth, info.PreviewHeight);
        if (info.CorpSwitch > 0 && m_console->CompanyList())
            LVP4Res::LV4_SetCorpAddList(plugin, m_console->CompanyList());
    }
    return 1;
}

// The comment and the properties of the plug-in last read, once the page exists.
void frmOption::showPlugin()
{
    if (!pagesBuilt() || m_plugin.isEmpty())
        return;
    LVP4Res::LV4_SetPlgComment(m_plugin, txtPlginComment);
    List1->clear();
    List1->addItems(m_pluginLines);
}

namespace {

void showPluginRefused(QWidget* parent)
{
    MessageBox::show(parent, QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"),
                     MessageBox::Buttons::Ok, MessageBox::Icon::Error, QStringLiteral("プラグインロードエラー"));
}

} // namespace

void frmOption::choosePlugin()
{
    const QByteArray chosen = LVP4Res::Lv3FileDlg(this, 0, ChooserFilters::plugin(), QByteArray(),
                                                  Cp932::fromUnicode(QStringLiteral("プラグインの選択")));
    if (chosen.isEmpty())
        return;
    if (m_console && m_console->CompanyList())
        m_console->CompanyList()->clear();

    const QString path = Cp932::toUnicode(chosen);
    if (SetPlgin(path) != 0) {
        txtSeiriPlgDir->setText(path);
        return;
    }
    showPluginRefused(this);
}

bool frmOption::loadTypedPlugin()
{
    const QString typed = txtSeiriPlgDir->text();
    if (typed.isEmpty() || Cp932::fromUnicode(typed) == m_plugin)
        return true;
    if (m_console && m_console->CompanyList())
        m_console->CompanyList()->clear();
    if (SetPlgin(typed) != 0)
        return true;
    showPluginRefused(this);
    txtSeiriPlgDir->setFocus();
    txtSeiriPlgDir->selectAll();
    return false;
}

// Back to a plug-in read before: read again, so that the console's company list and
// preview size follow; no plug-in at all empties the company list it filled.
void frmOption::restorePlugin(const QByteArray& plugin, const QStringList& lines)
{
    if (m_console && m_console->CompanyList())
        m_console->CompanyList()->clear();
    if (plugin.isEmpty() || SetPlgin(Cp932::toUnicode(plugin)) == 0) {
        m_plugin = plugin;
        m_pluginLines = lines;
        if (pagesBuilt()) {
            txtPlginComment->clear();
            List1->clear();
        }
        showPlugin();
    }
}

// The company list and the preview size stay as the last plug-in left them.
void frmOption::clearPlugin()
{
    m_plugin.clear();
    m_pluginLines.clear();
    txtSeiriPlgDir->clear();
    txtPlginComment->clear();
    List1->clear();
}

void frmOption::chooseDate()
{
    LVP4Res::SYSTEMTIME date{};
    if (LVP4Res::Call_dlg111(this, date) == 0)
        return;
    m_settings.Label10 = QStringLiteral("%1/%2/%3")
                             .arg(date.wYear)
                             .arg(date.wMonth, 2, 10, QLatin1Char('0'))
                             .arg(date.wDay, 2, 10, QLatin1Char('0'));
    Label10->setText(m_settings.Label10);
}
