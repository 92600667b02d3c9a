/*
 * Turns problems and messages into lines of text and prints them. problemLine joins the file, the
 * place, a label for warnings and the reason, and printProblems does this for the first problems
 * of a list. Problems and errors go to the error output, notes to the standard output, both
 * through printLine.
 */
#include "datatool/Report.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace DataTool {

namespace {

void printLine(std::FILE* stream, const QString& text)
{
    // The temporary byte array lives until fputs returns, so the pointer stays valid.
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
}

QString textPlace(const DataProblem& problem)
{
    if (problem.line <= 0)
        return {};
    QString place = QLatin1Char(':') + QString::number(problem.line);
    if (problem.field > 0)
        place += QLatin1Char(':') + QString::number(problem.field);
    return place;
}

QString binaryPlace(const DataProblem& problem)
{
    QStringList parts;
    if (problem.record > 0)
        parts << QStringLiteral("区間%1").arg(problem.record);
    if (problem.column > 0)
        parts << QStringLiteral("列%1").arg(problem.column);
    // Unlike record and column, an offset of 0 is a real place, so a negative one means not known.
    if (problem.offset >= 0)
        parts << QStringLiteral("(バイト位置 %1)").arg(problem.offset);
    return parts.isEmpty() ? QString() : QLatin1Char(' ') + parts.join(QLatin1Char(' '));
}

} // namespace

QString problemLine(const QString& file, const DataProblem& problem, Place place, Severity severity)
{
    const QString where = place == Place::Text ? file + textPlace(problem) + QLatin1Char(':')
                                               : file + QLatin1Char(':') + binaryPlace(problem) + QLatin1Char(':');
    const QString label = severity == Severity::Warning ? QStringLiteral(" 警告:") : QString();
    return where + label + QLatin1Char(' ') + problem.what;
}

void printProblems(const QString& file, const std::vector<DataProblem>& problems, Place place, Severity severity)
{
    const std::size_t shown = std::min(problems.size(), MaxProblemsShown);
    for (std::size_t i = 0; i < shown; ++i)
        printLine(stderr, problemLine(file, problems[i], place, severity));
    // With 130 problems, 100 are printed and this line counts the other 30.
    if (problems.size() > shown)
        printLine(stderr, QStringLiteral("%1: ほかに%2件あります(全部で%3件、最初の%4件だけを示しました)。")
                              .arg(file)
                              .arg(problems.size() - shown)
                              .arg(problems.size())
                              .arg(shown));
}

void printError(const QString& file, const QString& text)
{
    printLine(stderr, file + QStringLiteral(": ") + text);
}

void printNote(const QString& text)
{
    printLine(stdout, text);
}

} // namespace DataTool
