#include "datatool/Convert.h"

#include "base/Cp932.h"
#include "base/TextEncoding.h"
#include "datatool/Files.h"
#include "datatool/Report.h"
#include "routedata/FareCsv.h"
#include "routedata/StopsFile.h"
#include "routedata/TapeFile.h"

#include <QFileInfo>
#include <algorithm>

namespace DataTool {

namespace {

QString outputOf(const Arguments& arguments)
{
    return arguments.output.isEmpty() ? defaultOutput(arguments.command, arguments.input) : arguments.output;
}

// Reads the input of a converting command; nothing (the reason printed) when it cannot
// be read or when the output would overwrite it.
std::optional<QByteArray> inputOf(const Arguments& arguments)
{
    const QString output = outputOf(arguments);
    if (const std::optional<QString> refusal = outputIsInput(arguments.input, output)) {
        printError(output, *refusal);
        return std::nullopt;
    }
    Input input = readInput(arguments.input);
    if (input.error) {
        printError(arguments.input, *input.error);
        return std::nullopt;
    }
    return std::move(input.bytes);
}

// Writes the bytes and says so; the exit status.
int finish(const Arguments& arguments, const QByteArray& bytes, const QString& note)
{
    const QString output = outputOf(arguments);
    if (const std::optional<QString> failure = writeOutput(arguments.input, output, bytes)) {
        printError(output, *failure);
        return 1;
    }
    printNote(QStringLiteral("%1: %2").arg(output, note));
    return 0;
}

// A note for each look-alike character that is written as its code-page-932 form.
void printLookalikes(const QString& file, const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (const Cp932::Lookalike& found : Cp932::lookalikes(lines[i])) {
            const int position = int(QStringView(lines[i]).first(found.index).toUcs4().size()) + 1;
            printNote(QStringLiteral("%1:%2:%3: 「%4」を「%5」として書きます。")
                          .arg(file).arg(i + 1).arg(position).arg(found.given).arg(found.written));
        }
    }
}

// Every character of the text that code page 932 lacks, with its line, field and position.
std::vector<DataProblem> unencodable(const QString& text)
{
    std::vector<DataProblem> problems;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView rest = lines[i];
        qsizetype consumed = 0;
        for (qsizetype at = Cp932::firstUnencodable(rest); at >= 0; at = Cp932::firstUnencodable(rest)) {
            const qsizetype width = rest[at].isHighSurrogate() && at + 1 < rest.size() ? 2 : 1;
            const int position = int(QStringView(lines[i]).first(consumed + at).toUcs4().size()) + 1;
            const int field = int(QStringView(lines[i]).first(consumed + at).count(QLatin1Char(','))) + 1;
            problems.push_back(DataProblem{QStringLiteral("%1文字目「%2」はシフトJIS(コードページ932)で表せません。")
                                               .arg(position)
                                               .arg(rest.sliced(at, width).toString()),
                                           0, -1, 0, int(i + 1), field});
            consumed += at + width;
            rest = rest.sliced(at + width);
        }
    }
    return problems;
}

// The text of an announcement list, or nothing (the problems printed) when its bytes
// are neither UTF-8 nor code page 932 and converting would lose them.
std::optional<QString> tapeText(const Arguments& arguments, TextEncoding::Kind& kind)
{
    const std::optional<QByteArray> input = inputOf(arguments);
    if (!input)
        return std::nullopt;
    kind = TextEncoding::detect(*input);
    if (!TextEncoding::decodesCleanly(*input, kind)) {
        std::vector<DataProblem> problems = TapeFile::check(*input);
        printProblems(arguments.input, problems, Place::Text);
        printError(arguments.input, QStringLiteral("%1として読めないバイトがあるので変換しません。").arg(TextEncoding::name(kind)));
        return std::nullopt;
    }
    return TextEncoding::decode(*input, kind);
}

// The stops' times, place and distance beside a route (none when it has no file; a line
// that cannot be read is a warning and reads as empty); nothing, the reason printed,
// when the file is there but cannot be read.
std::optional<StopsFile::Stops> stopsOf(const QString& fareFile)
{
    const StopsFile::ReadResult read = StopsFile::readFor(fareFile);
    const QString path = QFileInfo::exists(StopsFile::pathFor(fareFile)) ? StopsFile::pathFor(fareFile)
                                                                         : StopsFile::oldDistancePathFor(fareFile);
    if (read.failure) {
        printError(path, *read.failure);
        return std::nullopt;
    }
    printProblems(path, read.problems, Place::Text, Severity::Warning);
    return read.stops;
}

// Writes the stops' columns of a CSV beside the route written from it. A CSV with those
// columns all empty leaves a file that is there alone, so that no times or places are
// lost to a table that never had them filled in. The exit status.
int finishStops(const QString& fareFile, const FareCsv::Parsed& parsed)
{
    const bool anyValue = std::any_of(parsed.stops.begin(), parsed.stops.end(),
                                      [](const StopsFile::Stop& stop) { return !stop.isEmpty(); });
    const QString path = StopsFile::pathFor(fareFile);
    if (!anyValue) {
        if (QFileInfo::exists(path))
            printNote(QStringLiteral("%1: CSVの到着～キロ程の欄が空なので、そのままにしました。").arg(path));
        return 0;
    }
    if (const std::optional<QString> failure = StopsFile::writeFor(fareFile, parsed.stops)) {
        printError(path, *failure);
        return 1;
    }
    printNote(QStringLiteral("%1: 停留所の時刻と位置を書きました。").arg(path));
    return 0;
}

} // namespace

int toCsv(const Arguments& arguments)
{
    const std::optional<QByteArray> input = inputOf(arguments);
    if (!input)
        return 1;
    const FareFile::ReadResult read = FareFile::read(*input);
    if (!read.ok()) {
        printProblems(arguments.input, {*read.error}, Place::Binary);
        return 1;
    }
    // Names whose bytes are not code page 932 are written as read; from-csv will name them.
    printProblems(arguments.input, FareFile::check(read.rows), Place::Binary, Severity::Warning);
    const std::optional<StopsFile::Stops> stops = stopsOf(arguments.input);
    if (!stops)
        return 1;
    const QByteArray csv = FareCsv::write(read.rows, *stops, arguments.cp932);
    return finish(arguments, csv,
                  QStringLiteral("%1停留所を書きました(%2)。")
                      .arg(read.rows.size())
                      .arg(arguments.cp932 ? QStringLiteral("CP932") : QStringLiteral("UTF-8 BOM付き")));
}

int fromCsv(const Arguments& arguments)
{
    const std::optional<QByteArray> input = inputOf(arguments);
    if (!input)
        return 1;
    const FareCsv::Parsed parsed = FareCsv::parse(*input);
    if (!parsed.ok()) {
        printProblems(arguments.input, parsed.problems, Place::Text);
        printError(arguments.input, QStringLiteral("%1件の問題があるので書きません。").arg(parsed.problems.size()));
        return 1;
    }
    if (parsed.rows.empty()) {
        printError(arguments.input, QStringLiteral("停留所の行がありません。"));
        return 1;
    }
    printProblems(arguments.input, FareCsv::review(parsed), Place::Text,
                  Severity::Warning);
    const FareFile::Encoded encoded = FareFile::encode(parsed.rows);
    const int written = finish(arguments, encoded.bytes,
                               QStringLiteral("%1停留所を書きました(CSVは%2として読みました)。")
                                   .arg(parsed.rows.size())
                                   .arg(parsed.encoding));
    if (written != 0 || !parsed.hasStops)
        return written;
    return finishStops(outputOf(arguments), parsed);
}

int tpToUtf8(const Arguments& arguments)
{
    TextEncoding::Kind kind = TextEncoding::Kind::Cp932;
    const std::optional<QString> text = tapeText(arguments, kind);
    if (!text)
        return 1;
    return finish(arguments, QByteArray("\xEF\xBB\xBF") + text->toUtf8(),
                  QStringLiteral("UTF-8 BOM付きで書きました(%1として読みました)。").arg(TextEncoding::name(kind)));
}

int tpFromUtf8(const Arguments& arguments)
{
    TextEncoding::Kind kind = TextEncoding::Kind::Cp932;
    const std::optional<QString> text = tapeText(arguments, kind);
    if (!text)
        return 1;
    // Every problem in one pass: characters code page 932 lacks and flags that stop reading.
    std::vector<DataProblem> problems = unencodable(*text);
    const std::vector<DataProblem> flags = TapeFile::check(text->toUtf8());
    problems.insert(problems.end(), flags.begin(), flags.end());
    std::stable_sort(problems.begin(), problems.end(),
                     [](const DataProblem& a, const DataProblem& b) { return a.line < b.line; });
    printLookalikes(arguments.input, *text);
    if (!problems.empty()) {
        printProblems(arguments.input, problems, Place::Text);
        printError(arguments.input, QStringLiteral("%1件の問題があるので書きません。").arg(problems.size()));
        return 1;
    }
    return finish(arguments, Cp932::fromUnicode(*text),
                  QStringLiteral("CP932で書きました(%1として読みました)。").arg(TextEncoding::name(kind)));
}

} // namespace DataTool
