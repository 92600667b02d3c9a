#pragma once
// The stops' timing and places, which a fare file has no room for, kept beside it in
// "<fare file>.stops": UTF-8 CSV with the header row,arrival,departure,latitude,longitude,km
// and one line per fare-file row that has any of them. Every column may be empty. Times
// are H:MM or H:MM:SS of the service day and may pass 24:00, as timetables write a trip
// that runs past midnight. The file took over from "<fare file>.km", one distance a line,
// which is still read where no .stops file exists yet.
#include "base/DataProblem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace StopsFile {

struct Stop {
    std::optional<int> arrival;    // seconds after the service day's midnight
    std::optional<int> departure;
    std::optional<double> latitude;  // degrees, WGS 84
    std::optional<double> longitude;
    std::optional<double> km;        // distance along the route

    bool isEmpty() const;
    bool hasPlace() const { return latitude && longitude; }
    // The time the bus leaves the stop: its departure, else its arrival.
    std::optional<int> leaves() const { return departure ? departure : arrival; }
    bool operator==(const Stop&) const = default;
};

// Stop of fare-file row n at index n - 1.
using Stops = std::vector<Stop>;

inline constexpr int MaxRows = 301;
inline constexpr qint64 MaxBytes = 1 << 20;

struct ReadResult {
    Stops stops;
    // Lines or fields that could not be taken (line and field set); they read as empty.
    std::vector<DataProblem> problems;
    // Set when the file exists but could not be read at all (not a regular file, too
    // large, unreadable); stops are empty then.
    std::optional<QString> failure;
    bool found = false;
};

QString pathFor(const QString& fareFile);
QString oldDistancePathFor(const QString& fareFile);

// The bytes of a .stops file.
ReadResult parse(QByteArrayView bytes);
// The bytes of an old distance file.
ReadResult parseDistances(QByteArrayView bytes);

// The route's stops: its .stops file, or where there is none its old distance file; a
// missing file gives no stops and found false.
ReadResult readFor(const QString& fareFile);

// Problems of stops as a whole that a reader does not refuse: a departure before the
// arrival, times or distances going backwards. record is the row.
std::vector<DataProblem> review(const Stops& stops);

QByteArray encode(const Stops& stops);
// Replaces the route's .stops file when complete; with no value at all no file is
// written and an existing one is removed. The old distance file is left alone. The
// reason on failure.
std::optional<QString> writeFor(const QString& fareFile, const Stops& stops);

// A stop's values one by one, in the order of the file's columns after the row.
enum class Value { Arrival, Departure, Latitude, Longitude, Km };
inline constexpr int ValueCount = 5;

// The value as the file writes it; empty when the stop has none.
QString textOf(const Stop& stop, Value value);
// Takes the value from text as the file reads it, empty text being no value; false,
// with the value left empty, when the text cannot be read.
bool setFrom(Stop& stop, Value value, QStringView text);

// "H:MM:SS" or empty; and back (nullopt for empty or malformed text, see ok).
QString timeText(std::optional<int> seconds);
std::optional<int> parseTime(QStringView text, bool* ok = nullptr);

} // namespace StopsFile
