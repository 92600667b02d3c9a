#pragma once
// A horizontal scroll bar whose largest value lies at the left end and whose smallest
// at the right end. The thumb, the arrows, clicks on the track, the keys, the mouse
// wheel and the bar's own menu all move the thumb as on any scroll bar: the right
// arrow, a click right of the thumb, Right, Down, PageDown and End towards the right
// end, and so towards smaller values.
#include <QScrollBar>

class DescendingScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit DescendingScrollBar(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void mirrorAction(int action);
};
