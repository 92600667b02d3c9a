#pragma once
// A one-item-high list of the digits "0" to "9" that works like a digit wheel: the
// mouse wheel and the Up/Down keys turn it to the next or previous digit, wrapping
// round. Nothing is selected at first.
#include <QListWidget>

class DigitWheel : public QListWidget {
    Q_OBJECT
public:
    explicit DigitWheel(QWidget* parent = nullptr);

    // The selected digit's text, or empty when nothing is selected.
    QString SelectedText() const;

signals:
    // The user clicked an item, turned the wheel or chose a digit from the keyboard.
    void Click();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void turn(int steps);
    int m_wheelRemainder = 0;
};
