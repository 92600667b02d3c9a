#pragma once
// The byte classes of code page 932, and what its converter makes of every single byte
// and every two-byte character, read from the converter once, so that well-formed text
// is decoded by lookup instead of a converter call per string.
#include <QByteArrayView>
#include <QString>

namespace Cp932 {

// A byte that starts a two-byte character.
inline bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The converter's table moves the control characters 0x1A, 0x1C and 0x7F around
// (0x1C becomes U+007F, 0x7F U+001A, and back); in code page 932 they are the ASCII
// characters of the same value, so they bypass the converter both ways.
inline bool isRemappedControl(char16_t c)
{
    return c == 0x1A || c == 0x1C || c == 0x7F;
}

// Writes the text of bytes into text (keeping its storage where it can) and returns true
// when every byte and byte pair in them is in the table; false, with text in any state,
// when one is not (an invalid or unmapped byte, a lead byte without its trail byte), and
// the converter must decide. The table is filled at the first call.
bool decodeByTable(QByteArrayView bytes, QString& text);

} // namespace Cp932
