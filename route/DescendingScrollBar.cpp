#include "route/DescendingScrollBar.h"

#include <QKeyEvent>

DescendingScrollBar::DescendingScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    setInvertedAppearance(true);
    // A click or Tab gives it the focus, as the other controls, so that its keys work.
    setFocusPolicy(Qt::StrongFocus);
    // The wheel moves the value directly; rolled towards the user it runs the thumb
    // towards the right end (the smaller values), as it scrolls forward elsewhere.
    setInvertedControls(false);
    connect(this, &QAbstractSlider::actionTriggered, this, &DescendingScrollBar::mirrorAction);
}

void DescendingScrollBar::mirrorAction(int action)
{
    // The bar names its actions after the place they act on: "add" is the right arrow
    // and the track right of the thumb, "maximum" the right end. Here the right end
    // holds the smallest value, so each of them moves the value the other way.
    switch (action) {
    case SliderSingleStepAdd:
        setSliderPosition(value() - singleStep());
        break;
    case SliderSingleStepSub:
        setSliderPosition(value() + singleStep());
        break;
    case SliderPageStepAdd:
        setSliderPosition(value() - pageStep());
        break;
    case SliderPageStepSub:
        setSliderPosition(value() + pageStep());
        break;
    case SliderToMinimum:
        setSliderPosition(maximum());
        break;
    case SliderToMaximum:
        setSliderPosition(minimum());
        break;
    default:
        break;
    }
}

void DescendingScrollBar::keyPressEvent(QKeyEvent* event)
{
    // Keys act by place as well: towards the left end or the right end.
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        action = SliderSingleStepAdd;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepSub;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepAdd;
        break;
    case Qt::Key_Home:
        action = SliderToMinimum;
        break;
    case Qt::Key_End:
        action = SliderToMaximum;
        break;
    default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    triggerAction(action);
    event->accept();
}
