#pragma once
// Which encoding a text file that people write is in: a UTF-8 byte-order mark, or valid
// UTF-8 holding at least one multi-byte character, means UTF-8; everything else is code
// page 932, the program's own encoding. Pure ASCII is the same text either way.
#include <QByteArrayView>
#include <QString>

namespace TextEncoding {

enum class Kind { Cp932, Utf8, Utf8Bom };

Kind detect(QByteArrayView bytes);

// The bytes after the byte-order mark, if there is one.
QByteArrayView withoutBom(QByteArrayView bytes);

// The text of bytes of that kind (a leading byte-order mark left out); invalid bytes
// become U+FFFD.
QString decode(QByteArrayView bytes, Kind kind);

// True when every byte belongs to a character of that kind, so decoding loses nothing.
bool decodesCleanly(QByteArrayView bytes, Kind kind);

// "CP932", "UTF-8", "UTF-8 (BOM)".
QString name(Kind kind);

} // namespace TextEncoding
