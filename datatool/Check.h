#pragma once
// The check command: every problem of a .hy3 file, a fare table in CSV, an
// announcement list or a route's side file of stop times and places, with its place;
// the exit status is 1 when there is any.
#include "datatool/Arguments.h"

namespace DataTool {

enum class FileKind { FareFile, FareCsv, TapeList, Stops };

// By the name (.hy3, .stops, NNtp.csv), else by the content: a .hy3 that reads, a CSV whose
// first line has more than three fields, else an announcement list.
FileKind kindOf(const QString& path, const QByteArray& bytes);

int check(const Arguments& arguments);

} // namespace DataTool
