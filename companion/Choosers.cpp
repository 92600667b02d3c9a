// File and folder choosers on Qt's own file dialog, so that they look and behave the
// same on every desktop.
#include "companion/LVP4Res.h"

#include "companion/FileFilter.h"

#include "base/Cp932.h"
#include "base/widgets/MessageBox.h"

#include <QFileDialog>

namespace LVP4Res {

namespace {

// Paths travel as code-page-932 bytes; a name that has no such form could not be
// opened again, so it is refused with a message instead of coming back garbled.
QByteArray toCallerPath(QWidget* owner, const QString& path)
{
    const QByteArray bytes = Cp932::fromUnicode(path);
    if (Cp932::toUnicode(bytes) == path)
        return bytes;
    MessageBox::show(owner,
                     QStringLiteral("このファイル名には使用できない文字が含まれています：\n%1")
                         .arg(path),
                     MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
    return {};
}

void prepare(QFileDialog& dialog, const char* name, const QByteArray& title)
{
    dialog.setObjectName(name);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(Cp932::toUnicode(title));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("場所："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("名前："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("ファイルの種類："));
}

// Set last: changing the mode of the dialog puts back the default button texts.
void labelButtons(QFileDialog& dialog, const QString& accept)
{
    dialog.setLabelText(QFileDialog::Accept, accept);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
}

// The single chosen entry, or empty when the dialog was cancelled.
QString run(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace

QByteArray Lv3FileDlg(QWidget* owner, std::int32_t /*flags*/, const QByteArray& filter,
                      const QByteArray& initial, const QByteArray& title)
{
    QFileDialog dialog(owner);
    prepare(dialog, "Lv3FileDlg", title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = toNameFilters(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!initial.isEmpty())
        dialog.selectFile(Cp932::toUnicode(initial));
    labelButtons(dialog, QStringLiteral("開く"));
    const QString path = run(dialog);
    return path.isEmpty() ? QByteArray() : toCallerPath(owner, path);
}

QByteArray Lv3FolderDlg(QWidget* owner, const QByteArray& prompt)
{
    QFileDialog dialog(owner);
    prepare(dialog, "Lv3FolderDlg", prompt);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    labelButtons(dialog, QStringLiteral("選択"));
    const QString path = run(dialog);
    return path.isEmpty() ? QByteArray() : toCallerPath(owner, path);
}

} // namespace LVP4Res
