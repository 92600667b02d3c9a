/*
 * Routes every message through show, which first tells the registered watches, then lets an
 * installed recorder answer, and only without one opens a modal QMessageBox. The watch list and
 * the recorder are shared by the whole process and live in function-local statics, created on
 * first use. Neither is locked.
 */
#include "base/widgets/MessageBox.h"

#include "base/MessageText.h"
#include "base/ProgramInfo.h"

#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace MessageBox {

namespace {
// Holds addresses of the watches' own m_told members, not copies of the functions.
std::vector<const std::function<void(const Shown&)>*>& watches()
{
    static std::vector<const std::function<void(const Shown&)>*> all;
    return all;
}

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
// The question about unsaved changes, with Japanese button texts; Escape cancels.
Answer askSaveDiscardCancel(QWidget* owner, QMessageBox::Icon icon, const Shown& shown)
{
    QMessageBox box(icon, shown.title, shown.text, QMessageBox::NoButton, owner);
    box.setObjectName("MessageBox");
    QPushButton* save = box.addButton(QStringLiteral("保存(&S)"), QMessageBox::AcceptRole);
    save->setObjectName("Save");
    QPushButton* discard = box.addButton(QStringLiteral("保存しない(&N)"), QMessageBox::DestructiveRole);
    discard->setObjectName("Discard");
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    cancel->setObjectName("Cancel");
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // Whatever is neither Save nor Discard, closing the window included, ends as Cancel, so
    // changes are not dropped by accident.
    if (box.clickedButton() == save)
        return Answer::Save;
    if (box.clickedButton() == discard)
        return Answer::Discard;
    return Answer::Cancel;
}

} // namespace

Answer show(QWidget* owner, const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    Shown shown{text, buttons, icon, title.isEmpty() ? ProgramInfo::programName() : title};
    // Goes over a copy, because a told function may itself create a Watch and so reallocate the
    // list.
    for (const auto* told : std::vector(watches()))
        (*told)(shown);
    if (recorder())
        return recorder()(shown);

    if (buttons == Buttons::SaveDiscardCancel)
        return askSaveDiscardCancel(owner, qtIcon(icon), shown);
    const MessageText::Fitted fitted = MessageText::fit(text);
    QMessageBox box(qtIcon(icon), shown.title, fitted.shown,
                    buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    owner);
    box.setObjectName("MessageBox");
    // The box shows the fitted text; the full one stays reachable in the details.
    if (fitted.shortened)
        box.setDetailedText(text);
    const int result = box.exec();
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    // Only an explicit Yes counts; closing the box another way means No.
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

Watch::Watch(std::function<void(const Shown&)> told) : m_told(std::move(told))
{
    watches().push_back(&m_told);
}

Watch::~Watch()
{
    // Erased by address, so two watches given the same function stay independent.
    std::erase(watches(), &m_told);
}

void setRecorder(Recorder r)
{
    // An empty function uninstalls the recorder, and real boxes appear again.
    recorder() = std::move(r);
}

} // namespace MessageBox
