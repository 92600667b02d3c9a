#pragma once
// The dynamic value a digit cell shows: nothing, a number, or text.
#include <QString>
#include <cstdint>
#include <optional>

class Variant {
public:
    enum class Kind { Empty, Number, Text };

    Variant() = default;
    Variant(int n) : m_kind(Kind::Number), m_number(n) {}
    Variant(std::int64_t n) : m_kind(Kind::Number), m_number(n) {}
    Variant(const QString& text) : m_kind(Kind::Text), m_text(text) {}
    Variant(const char* text) : Variant(QString::fromUtf8(text)) {}

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isText() const { return m_kind == Kind::Text; }

    std::int64_t number() const { return m_number; }
    const QString& text() const { return m_text; }

    // True only for a number equal to n; text never equals a number.
    bool isNumber(std::int64_t n) const { return m_kind == Kind::Number && m_number == n; }
    // True for nothing and for text of length 0.
    bool isEmptyText() const { return m_kind == Kind::Empty || (m_kind == Kind::Text && m_text.isEmpty()); }

    // A number, or text that reads as a whole number (spaces around allowed).
    std::optional<std::int64_t> numericValue() const;

    // Plain decimal form of a number, the text itself, or "" for nothing.
    QString toText() const;

    bool operator==(const Variant& other) const = default;

private:
    Kind m_kind = Kind::Empty;
    std::int64_t m_number = 0;
    QString m_text;
};
