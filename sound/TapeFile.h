#pragma once
// Reads a route's announcement file: code page 932 text, one announcement per line with
// three comma-separated fields (text, step flag, sound flag).
#include "sound/mdlQ_Tape.h"

#include <QString>
#include <vector>

namespace TapeFile {

enum class Outcome { NotOpened, Malformed, Loaded };

struct Result {
    Outcome outcome = Outcome::NotOpened;
    std::vector<mdlQ_Tape::TapeEntry> entries;  // entry n at index n - 1
    std::int32_t count = 0;                      // lines of the file
    std::int32_t position = 0;                   // the entry being read when reading ended
};

// folder + route + "tp.csv", or "Tp.csv" when only that one exists.
QString pathFor(const QString& folder, const QString& route);

// Every line is an entry: a blank line gives empty text and flags 0, and a line with
// fewer than three fields gives 0 for each missing flag. A flag that does not read as a
// 16-bit integer stops reading (Malformed) with the entries read so far.
Result read(const QString& path);

// One line's entry; false when a flag is malformed.
bool parseLine(const QString& line, mdlQ_Tape::TapeEntry& entry);

} // namespace TapeFile
