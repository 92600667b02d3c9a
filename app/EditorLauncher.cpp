#include "app/EditorLauncher.h"

#include "base/widgets/MessageBox.h"
#include "base/ProgramInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace EditorLauncher {

QString editorPath()
{
    return QDir(ProgramInfo::programDir()).filePath(QStringLiteral("ruvano-editor"));
}

bool openFareFile(QWidget* owner, const QString& farePath)
{
    return openFareFile(owner, farePath, editorPath());
}

bool openFareFile(QWidget* owner, const QString& farePath, const QString& program)
{
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        MessageBox::show(owner, QStringLiteral("運賃データエディタ(ruvano-editor)が見つかりません。\n%1")
                                    .arg(QDir::toNativeSeparators(program)),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Error);
        return false;
    }
    // "--" ends the options, so that a file name that begins with "-" stays a file name.
    // Without a file the editor opens on an empty table.
    const QStringList arguments = farePath.isEmpty()
        ? QStringList()
        : QStringList{QStringLiteral("--"), QFileInfo(farePath).absoluteFilePath()};
    if (!QProcess::startDetached(program, arguments)) {
        MessageBox::show(owner, QStringLiteral("運賃データエディタを起動できませんでした。"),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Error);
        return false;
    }
    return true;
}

} // namespace EditorLauncher
