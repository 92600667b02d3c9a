/*
 * Converts a Variant to a whole number or to text, according to its kind.
 */
#include "base/Variant.h"

std::optional<std::int64_t> Variant::numericValue() const
{
    if (m_kind == Kind::Number)
        return m_number;
    if (m_kind == Kind::Empty)
        return std::nullopt;
    bool ok = false;
    // " 12 " gives 12; "1.5", "" and numbers beyond 64 bits give nullopt.
    const std::int64_t n = m_text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QString Variant::toText() const
{
    switch (m_kind) {
    case Kind::Number: return QString::number(m_number);
    case Kind::Text: return m_text;
    case Kind::Empty: break;
    }
    return {};
}
