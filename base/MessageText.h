#pragma once
// Fits the text of a message box to the screen. A long unbroken line (a path of thousands
// of characters) is elided in the middle and a text of very many lines is cut, so the box
// and its buttons stay on the screen; the full text is then kept in the box's details.
#include <QString>

namespace MessageText {

// Lines longer than this keep their first and last characters around an ellipsis.
constexpr qsizetype MaxLineLength = 100;
// Lines shown in the box itself; the rest is in the details.
constexpr qsizetype MaxLines = 15;

struct Fitted {
    QString shown;        // what the box itself shows
    bool shortened = false; // the full text goes into the details
};

Fitted fit(const QString& text);

} // namespace MessageText
