#pragma once
// The JIS code of a code-page-932 character, by which the 16-dot bitmap faces index
// their glyphs: a single byte is its JIS X 0201 code, a double-byte character its
// JIS X 0208 row and cell (0x2121..0x7E7E). The extensions of code page 932 (the NEC
// row 13 and the NEC and IBM selections, lead bytes 0xED..0xEE and 0xFA..0xFC) and the
// user-defined area have no JIS X 0208 code.
#include <QByteArrayView>
#include <optional>

namespace JisCode {

enum class Set { X0201, X0208 };

struct Code {
    Set set;
    unsigned value;
    bool operator==(const Code&) const = default;
};

// bytes is one character in code page 932: one byte, or a lead and a trail byte.
std::optional<Code> fromCp932(QByteArrayView bytes);

} // namespace JisCode
