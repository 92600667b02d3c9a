#include "datatool/Report.h"

#include <QStringList>
#include <cstdio>

namespace DataTool {

namespace {

void printLine(std::FILE* stream, const QString& text)
{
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
    for (const DataProblem& problem : problems)
        printLine(stderr, problemLine(file, problem, place, severity));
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
