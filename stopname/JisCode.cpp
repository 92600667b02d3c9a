#include "stopname/JisCode.h"

namespace JisCode {

namespace {

constexpr unsigned FirstExtensionLead = 0xED;   // NEC-selected IBM extension onward
constexpr unsigned NecRow = 0x2D;               // row 13 holds the NEC specials

bool isLead(unsigned b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool isTrail(unsigned b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

} // namespace

std::optional<Code> fromCp932(QByteArrayView bytes)
{
    if (bytes.size() == 1) {
        const unsigned b = static_cast<unsigned char>(bytes[0]);
        if (isLead(b))
            return std::nullopt;
        return Code{Set::X0201, b};
    }
    if (bytes.size() != 2)
        return std::nullopt;
    const unsigned lead = static_cast<unsigned char>(bytes[0]);
    const unsigned trail = static_cast<unsigned char>(bytes[1]);
    if (!isLead(lead) || !isTrail(trail) || lead >= FirstExtensionLead)
        return std::nullopt;

    // Each lead byte covers two JIS rows: trail bytes up to 0x9E the odd row, the rest
    // the even row after it.
    unsigned row = 2 * (lead - (lead <= 0x9F ? 0x81 : 0xC1)) + 0x21;
    unsigned cell = 0;
    if (trail >= 0x9F) {
        ++row;
        cell = trail - 0x7E;
    } else {
        cell = trail - (trail >= 0x80 ? 0x20 : 0x1F);
    }
    if (row == NecRow)
        return std::nullopt;
    return Code{Set::X0208, row << 8 | cell};
}

} // namespace JisCode
