#pragma once
// The converter's files: reading an input, naming an output beside it, and writing the
// output so that the input is never overwritten and an old output is replaced only by
// a complete new one.
#include "datatool/Arguments.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace DataTool {

struct Input {
    QByteArray bytes;
    std::optional<QString> error; // why it could not be read
};

// Inputs larger than this are refused: a full fare file is under 100 kB, a CSV or an
// announcement list a few hundred.
inline constexpr qint64 MaxInputBytes = 16 * 1024 * 1024;

// Reads a regular file whole; a folder, FIFO or device is refused without opening it.
Input readInput(const QString& path);

// The output of a command for this input when -o is not given: 12.hy3 <-> 12.csv,
// 12tp.csv -> 12tp.utf8.csv -> 12tp.csv.
QString defaultOutput(Command command, const QString& input);

// The reason when output names the input file itself (by any path).
std::optional<QString> outputIsInput(const QString& input, const QString& output);

// Writes the output; the reason on failure (the output is the input itself, or the
// write failed).
std::optional<QString> writeOutput(const QString& input, const QString& output, const QByteArray& bytes);

} // namespace DataTool
