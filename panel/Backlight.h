#pragma once
// The board's backlight: for OFF, ON1 and ON2 the board picture behind the cells and
// the colour of the ticket-number labels.
#include "base/CodedError.h"

#include <QImage>
#include <QString>

class Form1;
class OptionSettings;

namespace Backlight {

// Shows the picture and label colour of backlight state index (0 OFF, 1 ON1, 2 ON2).
// A failure is reported in a message box; the labels take the colour in every case.
void Option4_Click(Form1& form, const OptionSettings& settings, int index);

// True when the path names at least one ordinary, non-hidden file; wildcards in the
// file name match any such file. An empty path is false. Throws CodedError when the
// folder exists but cannot be searched.
bool FileExists(const QString& path);

// Reads a bmp, gif or jpg picture; throws CodedError with the code of what went wrong.
QImage LoadPicture(const QString& path);

// The message box text for a failure code.
QString failureText(int code);

} // namespace Backlight
