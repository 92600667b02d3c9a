#pragma once
// The one function that shows every message box of the program. Tests install a
// recorder that captures each box and answers it instead of showing it.
#include <QString>
#include <functional>

class QWidget;

namespace MessageBox {

enum class Buttons { Ok, YesNo, SaveDiscardCancel };  // the last: 保存 / 保存しない / キャンセル
enum class Icon { None, Error, Question, Warning, Information };
enum class Answer { Ok, Yes, No, Save, Discard, Cancel };

struct Shown {
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString title;
};

// An empty title means the application's default title (the program name). A text too
// long for the screen is shown shortened, with the full text in the box's details
// (MessageText); a recorder always gets the full text.
Answer show(QWidget* owner, const QString& text, Buttons buttons = Buttons::Ok,
            Icon icon = Icon::None, const QString& title = {});

// While a recorder is installed no box is shown; the recorder's answer is returned.
using Recorder = std::function<Answer(const Shown&)>;
void setRecorder(Recorder recorder);

// For as long as it lives, a watch is told of every box just before it is shown (or
// recorded), so that whoever waits on the work that shows it can hear of it at once.
class Watch {
public:
    explicit Watch(std::function<void(const Shown&)> told);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    std::function<void(const Shown&)> m_told;
};

} // namespace MessageBox
