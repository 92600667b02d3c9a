#pragma once
// A console push button drawn as a classic raised key: a flat face in the palette's
// button colour (a yellow button is truly yellow), a bevel that sinks when pressed or
// checked, and a caption that wraps onto several lines when the button is narrower
// than the text.
#include <QPushButton>

class ConsoleButton : public QPushButton {
    Q_OBJECT
public:
    explicit ConsoleButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
