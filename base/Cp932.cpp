#include "base/Cp932.h"

#include "base/Cp932Table.h"

#include <algorithm>

#include <QStringDecoder>
#include <QStringEncoder>

namespace Cp932 {

namespace {

struct LookalikePair {
    char16_t given;
    char16_t written;
};
constexpr LookalikePair LookalikePairs[] = {
    {u'\u301C', u'\uFF5E'}, // WAVE DASH -> FULLWIDTH TILDE
    {u'\u2212', u'\uFF0D'}, // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
    {u'\u2016', u'\u2225'}, // DOUBLE VERTICAL LINE -> PARALLEL TO
    {u'\u2014', u'\u2015'}, // EM DASH -> HORIZONTAL BAR
    {u'\u00A2', u'\uFFE0'}, // CENT SIGN -> FULLWIDTH CENT SIGN
    {u'\u00A3', u'\uFFE1'}, // POUND SIGN -> FULLWIDTH POUND SIGN
    {u'\u00AC', u'\uFFE2'}, // NOT SIGN -> FULLWIDTH NOT SIGN
};

char16_t writtenFor(char16_t c)
{
    for (const LookalikePair& pair : LookalikePairs) {
        if (pair.given == c)
            return pair.written;
    }
    return 0;
}

// True when the last byte is a lead byte without its trail byte.
bool endsInLoneLeadByte(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size())
        i += isLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    return i > bytes.size();
}

// Encodes text that holds none of the control characters isRemappedControl names. A
// character without a code-page-932 form becomes '?' (the converter's own substitute is
// a two-byte code).
// The converter's error flag survives resetState(), so each check gets a new one.
QByteArray encodeRun(QStringView text)
{
    QStringEncoder encoder("windows-31j", QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder one("windows-31j", QStringEncoder::Flag::Stateless);
        const QByteArray part = one.encode(text.sliced(i, n));
        bytes += one.hasError() ? QByteArray("?") : part;
        i += n;
    }
    return bytes;
}

// Decodes bytes that hold none of the control bytes isRemappedControl names. The decoder
// marks every byte it cannot decode with U+001A; those marks become U+FFFD.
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
// Text through the converter, for bytes that the table does not cover.
QString toUnicodeThroughConverter(QByteArrayView bytes)
{
    // Opening the converter costs far more than decoding a stop name, so each thread
    // keeps one; it is stateless and reset, so no call sees another's bytes.
    thread_local QStringDecoder decoder("windows-31j", QStringDecoder::Flag::Stateless);
    decoder.resetState();
    // The control bytes that the converter maps elsewhere are never part of a two-byte
    // character, so the text is decoded between them and they are kept as they are.
    QString text;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        while (end < bytes.size() && !isRemappedControl(static_cast<unsigned char>(bytes[end])))
            ++end;
        text += decodeRun(decoder, bytes.sliced(start, end - start));
        if (end == bytes.size())
            return text;
        text += QChar(char16_t(static_cast<unsigned char>(bytes[end])));
        start = end + 1;
    }
}

} // namespace

QString toUnicode(QByteArrayView bytes)
{
    QString text;
    toUnicode(bytes, text);
    return text;
}

void toUnicode(QByteArrayView bytes, QString& text)
{
    // Well-formed text, the usual case, needs no converter call.
    if (!decodeByTable(bytes, text))
        text = toUnicodeThroughConverter(bytes);
}

QList<Lookalike> lookalikes(QStringView text)
{
    QList<Lookalike> found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const char16_t written = writtenFor(text[i].unicode()))
            found.append({i, text[i], QChar(written)});
    }
    return found;
}

QString withoutLookalikes(QString text)
{
    for (QChar& c : text) {
        if (const char16_t written = writtenFor(c.unicode()))
            c = QChar(written);
    }
    return text;
}

QByteArray fromUnicode(const QString& given)
{
    const bool anyLookalike = std::any_of(given.begin(), given.end(), [](QChar c) { return writtenFor(c.unicode()) != 0; });
    const QString text = anyLookalike ? withoutLookalikes(given) : given;
    QByteArray bytes;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        while (end < text.size() && !isRemappedControl(text[end].unicode()))
            ++end;
        bytes += encodeRun(QStringView(text).sliced(start, end - start));
        if (end == text.size())
            return bytes;
        bytes += char(text[end].unicode());
        start = end + 1;
    }
}

QList<qsizetype> unencodable(QStringView text)
{
    QStringEncoder whole("windows-31j", QStringEncoder::Flag::Stateless);
    const QByteArray all = whole.encode(text);
    if (!whole.hasError())
        return {};
    QList<qsizetype> found;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (!isRemappedControl(text[i].unicode()) && !writtenFor(text[i].unicode())) {
            QStringEncoder one("windows-31j", QStringEncoder::Flag::Stateless);
            const QByteArray part = one.encode(text.sliced(i, n));
            if (one.hasError())
                found.append(i);
        }
        i += n;
    }
    return found;
}

qsizetype firstUnencodable(QStringView text)
{
    const QList<qsizetype> found = unencodable(text);
    return found.isEmpty() ? -1 : found.front();
}

qsizetype byteLength(const QString& text)
{
    return fromUnicode(text).size();
}

} // namespace Cp932
