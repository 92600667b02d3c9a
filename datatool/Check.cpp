/*
 * Works out what kind of file it was given, runs the checks for that kind and turns the outcome
 * into an exit status. check reads the bytes once and hands them to kindOf, then to one of four
 * functions, each of which gathers its problems into one list for summary to print and count.
 * There are no mere warnings here: a single entry in the list makes the status 1.
 */
#include "datatool/Check.h"

#include "base/TextEncoding.h"
#include "datatool/Files.h"
#include "datatool/Report.h"
#include "routedata/FareCsv.h"
#include "routedata/StopsFile.h"
#include "routedata/TapeFile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace DataTool {

namespace {

// A fare table in spreadsheet form starts with its header.
bool startsWithFareHeader(const QByteArray& bytes)
{
    // The encoding is judged from the whole file, though only the first line is decoded.
    const QString firstLine = TextEncoding::decode(bytes.left(bytes.indexOf('\n')), TextEncoding::detect(bytes));
    return firstLine.startsWith(QStringLiteral("停留所名"));
}

// Prints the problems and the summary line; the exit status.
int summary(const QString& file, const std::vector<DataProblem>& problems, Place place, const QString& what)
{
    printProblems(file, problems, place);
    if (problems.empty()) {
        printNote(QStringLiteral("%1: %2、問題はありません。").arg(file, what));
        return 0;
    }
    printNote(QStringLiteral("%1: %2、%3件の問題があります。").arg(file, what).arg(problems.size()));
    return 1;
}

int checkFareFile(const QString& file, const QByteArray& bytes)
{
    const FareFile::ReadResult read = FareFile::read(bytes);
    // Without rows there is nothing further to check, so the read error is the only problem
    // reported.
    if (!read.ok())
        return summary(file, {*read.error}, Place::Binary, QStringLiteral("運賃データ"));
    std::vector<DataProblem> problems = FareFile::check(read.rows);
    const std::vector<DataProblem> review = FareFile::review(read.rows);
    problems.insert(problems.end(), review.begin(), review.end());
    return summary(file, problems, Place::Binary, QStringLiteral("運賃データ %1停留所").arg(read.rows.size()));
}

int checkFareCsv(const QString& file, const QByteArray& bytes)
{
    FareCsv::Parsed parsed = FareCsv::parse(bytes);
    // from-csv prints these review findings as warnings and still writes its file. Here they join
    // the parse problems, so a CSV that converts can still end with status 1.
    const std::vector<DataProblem> review = FareCsv::review(parsed);
    parsed.problems.insert(parsed.problems.end(), review.begin(), review.end());
    return summary(file, parsed.problems, Place::Text,
                   QStringLiteral("運賃表CSV(文字コード %1) %2停留所").arg(parsed.encoding).arg(parsed.rows.size()));
}

int checkTapeList(const QString& file, const QByteArray& bytes)
{
    const TextEncoding::Kind kind = TextEncoding::detect(bytes);
    const TapeFile::Result read = TapeFile::read(bytes);
    // TapeFile::check works from the raw bytes; the earlier read supplies only the line count for
    // the summary.
    return summary(file, TapeFile::check(bytes), Place::Text,
                   QStringLiteral("放送用データ(文字コード %1) %2行").arg(TextEncoding::name(kind)).arg(read.count));
}

int checkStops(const QString& file, const QByteArray& bytes)
{
    StopsFile::ReadResult read = StopsFile::parse(bytes);
    const std::vector<DataProblem> review = StopsFile::review(read.stops);
    read.problems.insert(read.problems.end(), review.begin(), review.end());
    return summary(file, read.problems, Place::Text, QStringLiteral("停留所の時刻と位置 %1行").arg(read.stops.size()));
}

} // namespace

FileKind kindOf(const QString& path, const QByteArray& bytes)
{
    // A route's announcement list is NNtp.csv, also as a converted copy NNtp.utf8.csv.
    static const QRegularExpression tapeName(QStringLiteral("^[0-9]*tp(\\.[^.]+)?\\.csv$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QString name = QFileInfo(path).fileName();
    if (name.endsWith(QLatin1String(".hy3"), Qt::CaseInsensitive))
        return FileKind::FareFile;
    if (name.endsWith(QLatin1String(".stops"), Qt::CaseInsensitive))
        return FileKind::Stops;
    // Must come before the .csv test, which would take these names as well: "12tp.csv" and
    // "12tp.utf8.csv" are announcement lists, while "12.csv" and "Atp.csv" go on to be fare
    // tables.
    if (tapeName.match(name).hasMatch())
        return FileKind::TapeList;
    // Any other CSV file is what from-csv takes, and is checked as it would read it
    // (a missing header, short rows and too many rows are problems), whatever its lines
    // look like.
    if (name.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) || startsWithFareHeader(bytes))
        return FileKind::FareCsv;
    return FareFile::read(bytes).ok() ? FileKind::FareFile : FileKind::TapeList;
}

int check(const Arguments& arguments)
{
    const Input input = readInput(arguments.input);
    if (input.error) {
        printError(arguments.input, *input.error);
        return 1;
    }
    // Without a default case a compiler can warn when a new FileKind is not handled; such a value
    // would end at the return of 1 below.
    switch (kindOf(arguments.input, input.bytes)) {
    case FileKind::FareFile:
        return checkFareFile(arguments.input, input.bytes);
    case FileKind::FareCsv:
        return checkFareCsv(arguments.input, input.bytes);
    case FileKind::TapeList:
        return checkTapeList(arguments.input, input.bytes);
    case FileKind::Stops:
        return checkStops(arguments.input, input.bytes);
    }
    return 1;
}

} // namespace DataTool
