#pragma once
// What the code-page-932 converter makes of every single byte and every two-byte
// character, read from the converter once, so that well-formed text is decoded by
// lookup instead of a converter call per string.
#include <QByteArrayView>
#include <QString>

namespace Cp932 {

// Writes the text of bytes into text (keeping its storage where it can) and returns true
// when every byte and byte pair in them is in the table; false, with text in any state,
// when one is not (an invalid or unmapped byte, a lead byte without its trail byte), and
// the converter must decide. The table is filled at the first call.
bool decodeByTable(QByteArrayView bytes, QString& text);

} // namespace Cp932
