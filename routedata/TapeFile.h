#pragma once
// Reads and writes a route's announcement file: one announcement per line with three
// comma-separated fields (text, step flag, sound flag). The program writes code page
// 932; it reads UTF-8 too when the file starts with a byte-order mark or is valid UTF-8
// with at least one multi-byte character, as modern editors save it.
#include "base/DataProblem.h"
#include "routedata/TapeEntry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace TapeFile {

enum class Outcome { NotOpened, Malformed, Loaded };
enum class Encoding { Cp932, Utf8 };

using Problem = DataProblem; // record: the entry; line and field: where in the file

struct Result {
    Outcome outcome = Outcome::NotOpened;
    std::vector<TapeEntry> entries;  // entry n at index n - 1
    std::int32_t count = 0;                      // lines of the file
    std::int32_t position = 0;                   // the entry being read when reading ended
    Encoding encoding = Encoding::Cp932;         // what the bytes were read as
    bool byteOrderMark = false;                  // UTF-8 that starts with its byte-order mark
    bool tooLarge = false;                       // NotOpened because the file is over MaxFileBytes
};

// A list larger than this is not read (NotOpened, tooLarge): 301 stops of long
// announcements are well under 200 KiB.
inline constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

// folder + route + "tp.csv", or "Tp.csv" when only that one exists.
QString pathFor(const QString& folder, const QString& route);

// Every line is an entry: a blank line gives empty text and flags 0, and a line with
// fewer than three fields gives 0 for each missing flag. A flag that does not read as a
// 16-bit integer stops reading (Malformed) with the entries read so far.
Result read(const QString& path);
// The same for the bytes of a whole file.
Result read(QByteArrayView bytes);
inline Result read(const QByteArray& bytes)
{
    return read(QByteArrayView(bytes));
}

// Every problem of a file's bytes, where reading would not give what its writer meant:
// bytes that are neither UTF-8 nor code page 932, and flags that stop reading.
std::vector<Problem> check(QByteArrayView bytes);

// The file's lines for the entries, ended by CR LF: code page 932, or UTF-8 with a
// byte-order mark. A text that the line cannot carry (a line break; a comma or blanks at
// either end together with a double quote; a character code page 932 lacks) is a
// problem; the bytes are empty then.
QByteArray encode(const std::vector<TapeEntry>& entries, Encoding encoding = Encoding::Cp932,
                  std::vector<Problem>* problems = nullptr);

// Writes the entries in code page 932 to a new file beside path and replaces path only
// when the new file is complete. The reason on failure; path is untouched then.
std::optional<QString> writeFile(const QString& path, const std::vector<TapeEntry>& entries);

// One line's entry; false when a flag is malformed.
bool parseLine(const QString& line, TapeEntry& entry);

} // namespace TapeFile
