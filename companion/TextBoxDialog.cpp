// A read-only text box with an OK button (the version box).
#include "companion/LVP4Res.h"

#include "base/Cp932.h"
#include "base/ProgramInfo.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace LVP4Res {

namespace {

QString titleFor(std::int32_t kind)
{
    if (kind == 1)
        return QStringLiteral("バージョン情報");
    return ProgramInfo::programName();
}

// CR LF and lone CR line ends become the line feeds the text box shows as lines.
QString plainLines(const QByteArray& bytes)
{
    QString text = Cp932::toUnicode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace

std::int32_t Call_dlg110(QWidget* owner, std::int32_t kind, const QByteArray& text)
{
    QDialog dialog(owner);
    dialog.setObjectName("dlg110");
    dialog.setWindowTitle(titleFor(kind));

    auto* box = new QPlainTextEdit(plainLines(text));
    box->setObjectName("Text");
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetrics metrics(box->font());
    box->setMinimumSize(metrics.averageCharWidth() * 48, metrics.lineSpacing() * 9);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->setObjectName("buttons");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(box);
    layout->addWidget(buttons);
    dialog.exec();
    return 1;
}

} // namespace LVP4Res
