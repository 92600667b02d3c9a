#pragma once
// The fare triangle of a ticket-number route: at each stop, the fare for every ticket
// number already issued, from a base fare and a fare per section or per distance band.
#include "editor/EditRow.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace FareAutoFill {

enum class Basis { Sections, Kilometres };

struct Rule {
    Basis basis = Basis::Sections;
    int baseFare = 170;       // fare from the stop where the ticket was drawn
    int perStep = 30;         // added per section, or per band beyond the first distance
    double firstKm = 3.0;     // distance the base fare covers (kilometres)
    double bandKm = 1.0;      // width of each further band (kilometres)
    std::int16_t notIssued = 0;  // 0 or -1, for ticket numbers not issued yet
};

// A ticket number is issued at the first stop that carries it; numbers outside 1..150
// issue nothing. Fills data columns 1..(highest ticket number on the route) of every
// stop and leaves the others as they are. The error names the first stop whose fare
// would not fit 16 bits or that lacks a distance; rows are then not to be used.
struct Filled {
    EditRows rows;
    std::optional<QString> error;
};
Filled apply(const EditRows& rows, const Rule& rule);

} // namespace FareAutoFill
