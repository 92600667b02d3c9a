#pragma once
// A push-style toggle button whose caption wraps onto several lines, as the page
// buttons of the options dialog need.
#include <QPushButton>

class PageButton : public QPushButton {
    Q_OBJECT
public:
    explicit PageButton(const QString& caption, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
