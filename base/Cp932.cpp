#include "base/Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Cp932 {

namespace {
bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// True when the last byte is a lead byte without its trail byte.
bool endsInLoneLeadByte(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size())
        i += isLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    return i > bytes.size();
}
} // namespace

QString toUnicode(QByteArrayView bytes)
{
    QStringDecoder decoder("windows-31j", QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // The decoder drops an incomplete sequence at the very end; show it as U+FFFD
    // like every other invalid byte.
    if (endsInLoneLeadByte(bytes))
        text += QChar(QChar::ReplacementCharacter);
    return text;
}

QByteArray fromUnicode(const QString& text)
{
    QStringEncoder encoder("windows-31j", QStringEncoder::Flag::Stateless);
    return encoder.encode(text);
}

qsizetype byteLength(const QString& text)
{
    return fromUnicode(text).size();
}

} // namespace Cp932
