#pragma once
// The route on the board: the fare table, the position on it, and the route number and
// file stem it was set with, shared by route setting, stepping and presentation. One
// per run, owned at start and handed to what reads or changes it.
#include "routedata/FareRow.h"

#include <QString>
#include <array>
#include <cstdint>

class RouteState {
public:
    static constexpr int MaxRows = FareFile::MaxRows;

    std::array<FareRow, MaxRows + 1> FareTable; // rows 1..301; [0] unused
    std::int16_t RowCount = 0;
    std::int16_t CurrentRow = 0;     // 0-based; the shown row is CurrentRow + 1
    std::int16_t SectionNumber = 0;  // 1..300; 0 until the first route setting
    QString RouteNumber;             // as entered, leading zeros kept
    QString RouteFileStem;           // decimal of RouteNumber's value, "0" when none

    // A load's outcome: true when the rows were stored, else the message that refuses
    // the file (the caller shows it).
    struct FareLoad {
        QString refusal;
        explicit operator bool() const { return refusal.isEmpty(); }
    };

    // Reads <folder>[/]<stem>.hy3. On a refusal the table, count and position are as
    // they were.
    [[nodiscard]] FareLoad LoadFareFile(const QString& fareFolder, const QString& routeFileStem,
                                        std::int16_t section);

    // <fareFolder>[/]<routeFileStem>.hy3, the file LoadFareFile reads.
    static QString FarePath(const QString& fareFolder, const QString& routeFileStem);
    // "00012" -> "12", "" -> "0", "12ab" -> "12".
    static QString FileStemOf(const QString& routeNumber);
};
