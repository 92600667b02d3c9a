#pragma once
// The check command: every problem of a .hy3 file, a fare table in CSV, an
// announcement list or a route's side file of stop times and places, with its place;
// the exit status is 1 when there is any.
#include "datatool/Arguments.h"

namespace DataTool {

enum class FileKind { FareFile, FareCsv, TapeList, Stops };

// By the name and the header, as the converters take them: .hy3 is a fare file, .stops
// the per-row side file, NNtp.csv an announcement list, any other .csv (or a file
// starting with the fare table's header) a fare table; else a .hy3 when it reads as
// one, else an announcement list.
FileKind kindOf(const QString& path, const QByteArray& bytes);

int check(const Arguments& arguments);

} // namespace DataTool
