#pragma once
// The spreadsheet form of a fare table: a header row, then one row per stop with the
// stop name, the ticket number, the stop's times, place and distance (its .stops file)
// and columns 1..150, the columns of the editor in its order. The header names the
// columns: 停留所名, 整理券番号, then any of 到着, 発車, 緯度, 経度, キロ程 in that order,
// then 列1, 列2, ... without a gap; one out of place is refused with its line and field.
// A file without a header has the stop name, the ticket number and the columns. Fields
// are separated by commas, or by semicolons or tabs when the header is so separated.
// Trailing cells may be left out and read as 0 (a time, place or distance as none).
// Read as UTF-8 (with or without a byte-order mark) or code page 932, as
// detected; written as UTF-8 with a byte-order mark, so that spreadsheet programs open
// it right, or as code page 932 on request. Lines end in CR LF. A stop name that begins
// with =, +, - or @ (which a spreadsheet would run as a formula) is written with a
// leading apostrophe, which reading takes off again.
#include "routedata/FareFile.h"
#include "routedata/StopsFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace FareCsv {

// The fields of a file without a header: name, ticket, columns.
inline constexpr int FieldCount = 2 + FareFile::ColumnCount;

struct Parsed {
    std::vector<FareRow> rows; // every stop row; a cell with a problem reads as 0
    // Every problem, with the line and field (1 name, 2 ticket, 3.. columns 1..) where
    // it is, record the stop and column the fare column; in the order of the file.
    std::vector<FareFile::Problem> problems;
    QString encoding; // "UTF-8", "UTF-8 (BOM)", "CP932"
    std::vector<int> lines; // the line where each row starts, for rows[i] at lines[i]
    // The stops' times, place and distance, stops[i] of rows[i], when the header has any
    // of their columns (hasStops); empty otherwise.
    StopsFile::Stops stops;
    bool hasStops = false;

    bool ok() const { return problems.empty(); }
};

Parsed parse(QByteArrayView bytes);

// FareFile::review and StopsFile::review of the parsed rows, each note on the line (and
// for a fare, the field) of its row.
std::vector<FareFile::Problem> review(const Parsed& parsed);

// The header's names in the order of the fields, every column included.
QStringList headerNames();

// The table with every column; stops[i] (if any) beside rows[i].
QByteArray write(const std::vector<FareRow>& rows, const StopsFile::Stops& stops, bool cp932 = false);

} // namespace FareCsv
