#include "route/DigitWheel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {
constexpr int Digits = 10;
constexpr int WheelNotch = 120;

bool isTurnKey(const QKeyEvent* key)
{
    return key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down);
}
} // namespace

DigitWheel::DigitWheel(QWidget* parent) : QListWidget(parent)
{
    for (int d = 0; d < Digits; ++d)
        addItem(QString::number(d));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setCurrentRow(-1);
}

QString DigitWheel::SelectedText() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

bool DigitWheel::event(QEvent* event)
{
    // The wheel keeps Up/Down for itself while it has the focus, ahead of any shortcut.
    if (event->type() == QEvent::ShortcutOverride && isTurnKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QListWidget::event(event);
}

void DigitWheel::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit Click();
}

void DigitWheel::wheelEvent(QWheelEvent* event)
{
    m_wheelRemainder += event->angleDelta().y();
    const int steps = m_wheelRemainder / WheelNotch;
    m_wheelRemainder %= WheelNotch;
    if (steps != 0)
        turn(-steps); // rolling towards the user shows the next digit
    event->accept();
}

void DigitWheel::keyPressEvent(QKeyEvent* event)
{
    if (!isTurnKey(event)) {
        // Typing a digit, Home, End and the page keys choose a digit too, and sound as
        // a click does when the choice changes.
        const QString before = SelectedText();
        QListWidget::keyPressEvent(event);
        if (SelectedText() != before)
            emit Click();
        return;
    }
    turn(event->key() == Qt::Key_Down ? 1 : -1);
    event->accept();
}

void DigitWheel::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // One item fills the box, so exactly one digit shows.
    for (int i = 0; i < count(); ++i)
        item(i)->setSizeHint(QSize(viewport()->width(), viewport()->height()));
    if (currentItem())
        scrollToItem(currentItem(), QAbstractItemView::PositionAtTop);
}

void DigitWheel::turn(int steps)
{
    const int from = selectedItems().isEmpty() ? (steps > 0 ? -1 : 0) : currentRow();
    const int to = ((from + steps) % Digits + Digits) % Digits;
    setCurrentRow(to);
    scrollToItem(item(to), QAbstractItemView::PositionAtTop);
    emit Click();
}
