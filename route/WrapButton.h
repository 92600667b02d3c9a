#pragma once
// A push button whose caption wraps onto several lines when the button is narrower
// than the text, centred both ways.
#include <QPushButton>

class WrapButton : public QPushButton {
    Q_OBJECT
public:
    explicit WrapButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
