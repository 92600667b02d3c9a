#include "base/Cp932Table.h"

#include <QByteArray>
#include <QStringDecoder>
#include <array>

namespace Cp932 {

namespace {

// The mark of a byte or byte pair that the table does not hold; the converter never
// produces this noncharacter.
constexpr char16_t NoEntry = 0xFFFF;

int leadIndex(unsigned char lead)
{
    return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
}

// The one character the converter gives for a unit, or NoEntry when it gives anything
// else: nothing (an incomplete sequence), U+001A (its mark of an invalid byte), more
// than one character, or half of a surrogate pair.
char16_t onlyCharacter(QStringView text)
{
    if (text.size() != 1 || text[0] == QChar(0x1A) || text[0].isSurrogate())
        return NoEntry;
    return text[0].unicode();
}

QStringDecoder newDecoder()
{
    return QStringDecoder("windows-31j", QStringDecoder::Flag::Stateless);
}

// Never changed after it is filled, so every thread may read it.
class DecodeTable {
public:
    DecodeTable();
    bool decode(QByteArrayView bytes, QString& text) const;

private:
    void fillSingles();
    void fillPairs();

    static constexpr int LeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
    std::array<char16_t, 256> m_single;
    std::array<int, 256> m_pairRow; // where a lead byte's pairs start in m_pair; -1 for other bytes
    std::array<char16_t, LeadCount * 256> m_pair;
};

DecodeTable::DecodeTable()
{
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        m_pairRow[std::size_t(b)] = isLeadByte(byte) ? leadIndex(byte) * 256 : -1;
    }
    m_single.fill(NoEntry);
    m_pair.fill(NoEntry);
    fillSingles();
    fillPairs();
}

// Each byte that does not start a pair, decoded on its own.
void DecodeTable::fillSingles()
{
    QStringDecoder decoder = newDecoder();
    for (int b = 0; b < 256; ++b) {
        if (isRemappedControl(static_cast<unsigned char>(b)))
            m_single[std::size_t(b)] = char16_t(b);
        else if (!isLeadByte(static_cast<unsigned char>(b))) {
            const char byte = char(b);
            const QString text = decoder.decode(QByteArrayView(&byte, 1));
            m_single[std::size_t(b)] = onlyCharacter(text);
        }
    }
}

// Every lead byte with every byte that can trail it, in one converter call: each pair
// is followed by a line feed, which no pair contains, so the text splits back into one
// piece per pair. When it does not, the pairs stay out of the table.
void DecodeTable::fillPairs()
{
    constexpr int TrailCount = 0xFC - 0x40 + 1 - 1; // 0x40..0xFC without 0x7F
    QByteArray units(qsizetype(LeadCount) * TrailCount * 3, Qt::Uninitialized);
    char* unit = units.data();
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            *unit++ = char(lead);
            *unit++ = char(trail);
            *unit++ = '\n';
        }
    }
    QStringDecoder decoder = newDecoder();
    const QString text = decoder.decode(units);
    if (text.count(u'\n') != units.size() / 3)
        return;
    const QChar* piece = text.constData();
    for (qsizetype i = 0; i < units.size(); i += 3) {
        const QChar* stop = piece;
        while (*stop != u'\n')
            ++stop;
        const auto lead = static_cast<unsigned char>(units[i]);
        const auto trail = static_cast<unsigned char>(units[i + 1]);
        m_pair[std::size_t(m_pairRow[lead] + trail)] = onlyCharacter(QStringView(piece, stop));
        piece = stop + 1;
    }
}

bool DecodeTable::decode(QByteArrayView bytes, QString& text) const
{
    // Empty but not null, as the converter gives it.
    if (bytes.isEmpty()) {
        text = QStringLiteral("");
        return true;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = in + bytes.size();
    // At most a character per byte; cut to the characters written.
    text.resize(bytes.size());
    char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = begin;
    // While two bytes are left, a lead byte always has its trail byte.
    const auto* const last = end - 1;
    while (in < last) {
        const int row = m_pairRow[*in];
        const char16_t c = row < 0 ? m_single[*in] : m_pair[std::size_t(row + in[1])];
        if (c == NoEntry)
            return false;
        in += row < 0 ? 1 : 2;
        *out++ = c;
    }
    if (in == last) {
        if (m_pairRow[*in] >= 0 || m_single[*in] == NoEntry)
            return false;
        *out++ = m_single[*in];
    }
    text.resize(out - begin);
    return true;
}

} // namespace

bool decodeByTable(QByteArrayView bytes, QString& text)
{
    static const DecodeTable table;
    return table.decode(bytes, text);
}

} // namespace Cp932
