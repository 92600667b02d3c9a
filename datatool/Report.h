#pragma once
// How the converter tells people what it found: every problem on its own line of the
// error output, with the file and the place in it, and short notes on the output.
#include "base/DataProblem.h"

#include <QString>
#include <cstddef>
#include <vector>

namespace DataTool {

enum class Place {
    Text,  // FILE:LINE:FIELD: (a CSV file or an announcement list)
    Binary // FILE: 区間R 列K (バイト位置 O): (a .hy3 file or a table)
};

enum class Severity { Error, Warning };

// One problem as a line: "12.csv:3:5: ..." or "12.hy3: 区間3 (バイト位置 614): ...".
QString problemLine(const QString& file, const DataProblem& problem, Place place,
                    Severity severity = Severity::Error);

// At most this many problems of one file are printed, then how many more there are.
inline constexpr std::size_t MaxProblemsShown = 100;

void printProblems(const QString& file, const std::vector<DataProblem>& problems, Place place,
                   Severity severity = Severity::Error);
void printError(const QString& file, const QString& text);
void printNote(const QString& text); // on the standard output

} // namespace DataTool
