// The console's shortcuts, on the console and on the board, and the keys that focused
// controls keep for themselves.
#include "route/ConsoleKeys.h"

#include "panel/Form1.h"
#include "route/ConsoleButton.h"
#include "route/frmCtl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace {

bool isMoveKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace ConsoleKeys {

bool OwnedByControl(const QWidget& control, const QKeyEvent& key)
{
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    const int k = key.key();
    if (qobject_cast<const QAbstractButton*>(&control))
        return k == Qt::Key_Space;
    if (qobject_cast<const QComboBox*>(&control))
        return k == Qt::Key_Space || isMoveKey(k);
    if (qobject_cast<const QAbstractSlider*>(&control))
        return isMoveKey(k);
    if (qobject_cast<const QAbstractItemView*>(&control))
        return isMoveKey(k) || (k >= Qt::Key_0 && k <= Qt::Key_9);
    return false;
}

} // namespace ConsoleKeys

void frmCtl::buildShortcuts()
{
    // Keys that work wherever the focus is in the console or on the board, unless a
    // focused control uses the key itself (eventFilter). The keypad's keys only while
    // the keypad pane is in front. Esc stays with the board's own keys there.
    struct Binding {
        QPushButton* button;
        QList<QKeySequence> keys;
        bool keypad = false;
        bool onBoard = true;
    };
    std::vector<Binding> bindings = {
        {Command2[1], QList<QKeySequence>{Qt::Key_Space, Qt::Key_Right, Qt::Key_PageDown}},
        {Command2[0], QList<QKeySequence>{Qt::Key_Left, Qt::Key_PageUp}},
        {Check1, QList<QKeySequence>{Qt::Key_Delete, Qt::Key_F2}},
        {cmdTapeNext, QList<QKeySequence>{Qt::Key_N, Qt::Key_Down}},
        {cmdTapeBack, QList<QKeySequence>{Qt::Key_B, Qt::Key_Up}},
        {cmdTapeStop, QList<QKeySequence>{Qt::Key_Escape}, false, false},
        {CommandButton1[10], QList<QKeySequence>{Qt::Key_S, Qt::Key_Slash}, true},
        {CommandButton1[11], QList<QKeySequence>{Qt::Key_K, Qt::Key_Asterisk}, true},
        {Command1[1], QList<QKeySequence>{Qt::Key_Return, Qt::Key_Enter}, true},
    };
    for (int d = 0; d < 10; ++d)
        bindings.push_back({CommandButton1[std::size_t(d)], {QKeySequence(Qt::Key(Qt::Key_0 + d))}, true, true});

    for (const Binding& b : bindings) {
        QStringList names;
        for (const QKeySequence& key : b.keys) {
            for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(&m_board)}) {
                if (window == &m_board && !b.onBoard)
                    continue;
                auto* shortcut = new QShortcut(key, window);
                // click() does nothing on a button that is disabled, or inside a disabled
                // group; a click plays the key's sound as the mouse would.
                connect(shortcut, &QShortcut::activated, b.button, [this, b] {
                    if (!b.keypad || FrontPane() == 1)
                        b.button->click();
                });
            }
            names << key.toString(QKeySequence::NativeText);
        }
        b.button->setToolTip(b.button->text() + QStringLiteral("（") + names.join(QStringLiteral(" / ")) +
                             QStringLiteral("）"));
    }
}
