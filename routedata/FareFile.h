#pragma once
// The fare data file (.hy3) as plain data: reading it into rows with a precise error,
// encoding rows into its bytes with every problem that stops them, and writing a file
// that replaces the old one only when complete. No widgets and no message boxes.
//
// Format: a signed 16-bit count N, then N records back to back, each an unsigned
// 16-bit name length L, L bytes of code page 932, a signed 16-bit ticket number and
// 150 signed 16-bit columns; all little-endian. Bytes after record N are ignored.
#include "base/DataProblem.h"
#include "routedata/FareRow.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace FareFile {

using Problem = DataProblem;

inline constexpr qsizetype FixedRecordBytes = 2 + 2 + 2 * ColumnCount; // 304, without the name
inline constexpr qsizetype MaxNameBytes = 32767;

struct ReadResult {
    std::vector<FareRow> rows; // every complete record, also when reading failed later
    std::int16_t count = 0;    // N as the file gives it; 0 when the file holds no count
    std::optional<Problem> error;
    enum class Failure {
        None,
        FolderMissing,  // the file's folder does not exist
        FileMissing,    // the folder exists, the file does not
        NotRegularFile, // a folder, FIFO or device: never opened
        Unreadable,     // opening or reading failed (systemError says why)
        Empty,          // N = 0, or fewer than 2 bytes
        Overflow,       // N = -32768
        Negative,       // N below 0
        TooManyRows,    // N above 301
        Truncated       // the bytes end inside record rows.size() + 1
    } failure = Failure::None;
    QString systemError; // the operating system's description, for Unreadable

    bool ok() const { return failure == Failure::None; }
};

// The bytes of a whole .hy3 file.
ReadResult read(QByteArrayView bytes);

// Opens only a regular file, reads what its count needs and closes it.
ReadResult readFile(const QString& path);

// read() in two steps, for a caller that keeps its own rows: checkRecords finds what
// read finds except the rows, which decodeRecords then decodes from the same bytes into
// rows[0..count), count at most complete. A name reuses the storage of the text it
// replaces where it can.
struct Checked {
    ReadResult result; // rows stays empty
    int complete = 0;  // the records that read() would return
};
Checked checkRecords(QByteArrayView bytes);
void decodeRecords(QByteArrayView bytes, int count, FareRow* rows);

// readFile() in two steps: the bytes it would read, or the failure of finding, opening
// or reading the file.
struct FileBytes {
    QByteArray bytes;
    std::optional<ReadResult> failure;
};
FileBytes readFileBytes(const QString& path);

struct Encoded {
    QByteArray bytes; // empty when there are problems
    std::vector<Problem> problems;

    bool ok() const { return problems.empty(); }
};

// Every problem that stops the rows from being stored: more than 301 rows, a name with
// a character that code page 932 cannot hold (its position is named), a name longer
// than 32767 bytes.
Encoded encode(const std::vector<FareRow>& rows);

// The same problems as encode, without building the bytes.
std::vector<Problem> check(const std::vector<FareRow>& rows);

// Things a table can be stored with but that the board shows oddly: fewer than two
// stops (no starting section can be chosen), and -1 (no passenger holds this ticket)
// in a column that showed a fare at an earlier stop, where a fare is expected.
std::vector<Problem> review(const std::vector<FareRow>& rows);

// Writes the encoded rows to a new file beside path and replaces path only when the new
// file is complete. The reason on failure; path is untouched then.
std::optional<QString> writeFile(const QString& path, const std::vector<FareRow>& rows);

} // namespace FareFile
