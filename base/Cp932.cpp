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

// Decodes bytes that hold no 0x1A byte. The decoder marks every byte it cannot
// decode with U+001A; those marks become U+FFFD.
QString decodeRun(QStringDecoder& decoder, QByteArrayView bytes)
{
    QString text = decoder.decode(bytes);
    text.replace(QChar(0x1A), QChar(QChar::ReplacementCharacter));
    // The decoder drops an incomplete sequence at the very end; show it as U+FFFD
    // like every other invalid byte.
    if (endsInLoneLeadByte(bytes))
        text += QChar(QChar::ReplacementCharacter);
    return text;
}
} // namespace

QString toUnicode(QByteArrayView bytes)
{
    // Opening the converter costs far more than decoding a stop name, so each thread
    // keeps one; it is stateless and reset, so no call sees another's bytes.
    thread_local QStringDecoder decoder("windows-31j", QStringDecoder::Flag::Stateless);
    decoder.resetState();
    // A real 0x1A byte is never part of a two-byte character, so the text is decoded
    // between those bytes and they are kept as U+001A.
    QString text;
    qsizetype start = 0;
    for (;;) {
        const qsizetype mark = bytes.indexOf('\x1A', start);
        const qsizetype end = mark < 0 ? bytes.size() : mark;
        text += decodeRun(decoder, bytes.sliced(start, end - start));
        if (mark < 0)
            return text;
        text += QChar(0x1A);
        start = mark + 1;
    }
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
