#pragma once
// One stop of the table being edited: the fare file's row, the stop's times, place and
// distance, and
// the texts typed into cells that could not be stored, with the reason.
#include "routedata/FareRow.h"
#include "routedata/StopsFile.h"

#include <QMap>
#include <QString>
#include <optional>
#include <vector>

struct RefusedText {
    QString text;
    QString reason;
    bool operator==(const RefusedText&) const = default;
};

struct EditRow {
    FareRow fare;
    StopsFile::Stop stop;
    QMap<int, RefusedText> refused;  // model column -> what was typed there
};

using EditRows = std::vector<EditRow>;
