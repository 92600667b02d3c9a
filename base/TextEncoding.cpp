/*
 * Guesses a text's encoding from its bytes and decodes it, leaving code page 932 to Cp932 and
 * UTF-8 to Qt.
 */
#include "base/TextEncoding.h"

#include "base/Cp932.h"

#include <QStringDecoder>
#include <algorithm>

namespace TextEncoding {

namespace {

constexpr QByteArrayView Bom("\xEF\xBB\xBF", 3);

bool isValidUtf8(QByteArrayView bytes)
{
    // Stateless makes a character cut off at the end an error instead of something kept for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens only on conversion to QString, so hasError has nothing to report without
    // this otherwise unused text.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool hasMultiByte(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

Kind detect(QByteArrayView bytes)
{
    if (bytes.startsWith(Bom))
        return Kind::Utf8Bom;
    // The order matters: a mark settles it without a look at the rest. Without one, E3 81 82 is
    // valid and gives Utf8, while 82 A0 starts with a continuation byte and gives Cp932.
    if (hasMultiByte(bytes) && isValidUtf8(bytes))
        return Kind::Utf8;
    return Kind::Cp932;
}

QByteArrayView withoutBom(QByteArrayView bytes)
{
    return bytes.startsWith(Bom) ? bytes.sliced(Bom.size()) : bytes;
}

QString decode(QByteArrayView bytes, Kind kind)
{
    switch (kind) {
    case Kind::Cp932:
        return Cp932::toUnicode(bytes);
    case Kind::Utf8:
    case Kind::Utf8Bom:
        return QString::fromUtf8(withoutBom(bytes));
    }
    return {};
}

bool decodesCleanly(QByteArrayView bytes, Kind kind)
{
    // Code page 932 has no form for U+FFFD, so it only stands for bytes it cannot read.
    if (kind == Kind::Cp932)
        return !Cp932::toUnicode(bytes).contains(QChar(QChar::ReplacementCharacter));
    return isValidUtf8(withoutBom(bytes));
}

QString name(Kind kind)
{
    switch (kind) {
    case Kind::Cp932:
        return QStringLiteral("CP932");
    case Kind::Utf8:
        return QStringLiteral("UTF-8");
    case Kind::Utf8Bom:
        return QStringLiteral("UTF-8 (BOM)");
    }
    return {};
}

} // namespace TextEncoding
