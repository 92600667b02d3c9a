#pragma once
// A ticket text with placeholders such as {stop} or {ticket:2}, parsed once and
// filled in for every ticket drawn.
#include "companion/LVP4Res.h"

#include <QString>
#include <optional>
#include <vector>

namespace LVP4Res {

// What one ticket shows, as the caller handed it over.
struct TicketValues {
    QString stop;
    QString date;    // "mm-dd-yyyy" or "yyyy/mm/dd"
    QString time;    // "hh:mm:ss"
    QString company;
    std::int32_t route = 0;
    std::int32_t ticket = 0;
    std::int32_t row = 0;
};

class LVP4RES_API TicketTemplate {
public:
    // The longest template text accepted.
    static constexpr qsizetype MaxLength = 256;
    // The longest text a template fills in; a longer result (a long stop name, or many
    // placeholders) is cut here before anything measures or draws it.
    static constexpr qsizetype MaxFilledLength = 256;

    // Nothing when the text is malformed; error then says why.
    static std::optional<TicketTemplate> parse(const QString& text, QString* error = nullptr);

    // At most MaxFilledLength characters, never ending in half a surrogate pair.
    QString fill(const TicketValues& values) const;

private:
    enum class Field { Literal, Stop, Date, Time, Company, Route, Ticket, Row,
                       Year, Month, Day, Hour, Minute, Second };
    struct Piece {
        Field field = Field::Literal;
        QString literal;
        int width = 0; // minimum digits of a number, 0 = as it is
    };

    static std::optional<Piece> placeholder(const QString& inside, QString* error);
    static QString number(std::int64_t value, int width);
    static QString piece(const Piece& p, const TicketValues& values);

    std::vector<Piece> m_pieces;
};

} // namespace LVP4Res
