// Byte-wise length and slicing of code-page-932 byte strings. The bytes are taken as
// they are: a slice may cut a double-byte character in half, which callers rely on.
#include "companion/LVP4Res.h"

namespace LVP4Res {

std::int32_t LenB_ASCII(const QByteArray& text)
{
    return static_cast<std::int32_t>(text.size());
}

QByteArray MidB_ASCII(const QByteArray& text, std::int32_t start, std::int32_t length)
{
    if (start < 1 || length < 1 || start > text.size())
        return {};
    const qsizetype from = start - 1;
    const qsizetype count = qMin<qsizetype>(length, text.size() - from);
    return text.mid(from, count);
}

} // namespace LVP4Res
