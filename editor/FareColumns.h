#pragma once
// The columns of the editor's fare table: the stop name, the ticket number, the
// stop's times, place and distance (kept beside the fare file in its .stops file) and
// the 150 data columns.
namespace FareColumns {

inline constexpr int Name = 0;
inline constexpr int Ticket = 1;
inline constexpr int Arrival = 2;
inline constexpr int Departure = 3;
inline constexpr int Latitude = 4;
inline constexpr int Longitude = 5;
inline constexpr int Km = 6;
inline constexpr int FirstData = 7;        // data column 1
inline constexpr int Frozen = Arrival;     // columns that stay in view when scrolling
inline constexpr int ShownData = 40;       // data columns shown unless all are asked for

// Model column of data column k (1..150) and back.
constexpr int ofData(int k) { return FirstData + k - 1; }
constexpr int dataOf(int column) { return column - FirstData + 1; }

} // namespace FareColumns
