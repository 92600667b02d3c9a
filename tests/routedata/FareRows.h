#pragma once
// Fare rows for the fare file and CSV tests: a name, a ticket number and the columns
// that are not 0.
#include "routedata/FareRow.h"

#include <initializer_list>
#include <utility>

inline FareRow rowOf(const QString& name, qint16 ticket, std::initializer_list<std::pair<int, qint16>> columns = {})
{
    FareRow row;
    row.StopName = name;
    row.TicketNumber = ticket;
    for (const auto& [k, value] : columns)
        row.Columns[std::size_t(k)] = value;
    return row;
}
