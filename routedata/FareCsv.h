#pragma once
// The spreadsheet form of a fare table: a header row, then one row per stop with the
// stop name, the ticket number and columns 1..150. Trailing cells may be left out and
// read as 0. Read as UTF-8 (with or without a byte-order mark) or code page 932, as
// detected; written as UTF-8 with a byte-order mark, so that spreadsheet programs open
// it right, or as code page 932 on request. Lines end in CR LF. A stop name that begins
// with =, +, - or @ (which a spreadsheet would run as a formula) is written with a
// leading apostrophe, which reading takes off again.
#include "routedata/FareFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace FareCsv {

inline constexpr int FieldCount = 2 + FareFile::ColumnCount; // name, ticket, columns

struct Parsed {
    std::vector<FareRow> rows; // every stop row; a cell with a problem reads as 0
    // Every problem, with the line and field (1 name, 2 ticket, 3.. columns 1..) where
    // it is, record the stop and column the fare column; in the order of the file.
    std::vector<FareFile::Problem> problems;
    QString encoding; // "UTF-8", "UTF-8 (BOM)", "CP932"
    std::vector<int> lines; // the line where each row starts, for rows[i] at lines[i]

    bool ok() const { return problems.empty(); }
};

Parsed parse(QByteArrayView bytes);

// FareFile::review of the parsed rows, each note on the line and field of its cell.
std::vector<FareFile::Problem> review(const Parsed& parsed);

QByteArray write(const std::vector<FareRow>& rows, bool cp932 = false);

} // namespace FareCsv
