/*
 * Asks the user with a modal message box, or lets an installed recorder answer in its place.
 * show() tries the recorder first; with one set, no window opens and its return value is the
 * answer. Otherwise the text is fitted to the screen before Qt gets it, and the full text goes
 * into the details when it was cut.
 */
#include "base/MessageBox.h"

#include "base/MessageText.h"
#include "base/ProgramInfo.h"

#include <QMessageBox>

namespace MessageBox {

namespace {
Recorder& recorder()
{
    static Recorder installed;
    return installed;
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

Answer show(QWidget* owner, const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    Shown shown{text, buttons, icon, title.isEmpty() ? ProgramInfo::programName() : title};
    if (recorder())
        return recorder()(shown);

    const MessageText::Fitted fitted = MessageText::fit(text);
    QMessageBox box(qtIcon(icon), shown.title, fitted.shown,
                    buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    owner);
    box.setObjectName("MessageBox");
    if (fitted.shortened)
        box.setDetailedText(text);
    const int result = box.exec();
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    // Closing a Yes/No box without choosing counts as No, since anything but Yes does.
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void setRecorder(Recorder r)
{
    recorder() = std::move(r);
}

} // namespace MessageBox
