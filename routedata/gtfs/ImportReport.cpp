/*
 * Turns the result of a trip import into lines of Japanese text. lines() writes the pattern, the
 * stop count and the ticket numbering first, then merged sections, replaced characters, the stop
 * pairs with missing or multiple fares, and the notes. Row numbers in the report are 1-based, so
 * each lookup in rows subtracts one, and rows must reach every row number the report names.
 */
#include "routedata/gtfs/TripImport.h"

namespace Gtfs {

namespace {

QString pairText(const std::vector<FareRow>& rows, const StopPair& pair)
{
    QString text = QStringLiteral("%1行目 %2 → %3行目 %4")
                       .arg(pair.from)
                       .arg(rows[std::size_t(pair.from - 1)].StopName)
                       .arg(pair.to)
                       .arg(rows[std::size_t(pair.to - 1)].StopName);
    if (!pair.prices.empty()) {
        // For 200 and 230 the join gives "200円・230" and the template adds the last 円: "200円・230円".
        QStringList prices;
        for (int price : pair.prices)
            prices << QString::number(price);
        text += QStringLiteral(" (%1円、高い方をとりました)").arg(prices.join(QStringLiteral("円・")));
    }
    return text;
}

void listPairs(QStringList& lines, const QString& title, const std::vector<StopPair>& pairs,
               const std::vector<FareRow>& rows, int listLimit)
{
    if (pairs.empty())
        return;
    lines << QStringLiteral("%1: %2組").arg(title).arg(pairs.size());
    for (std::size_t i = 0; i < pairs.size() && int(i) < listLimit; ++i)
        lines << QStringLiteral("  ") + pairText(rows, pairs[i]);
    // With 8 pairs and a limit of 5, five are listed and this line counts the other 3; the title
    // above gives the full 8.
    if (int(pairs.size()) > listLimit)
        lines << QStringLiteral("  ほか%1組").arg(int(pairs.size()) - listLimit);
}

} // namespace

QStringList ImportReport::lines(const std::vector<FareRow>& rows, int listLimit) const
{
    QStringList lines;
    lines << QStringLiteral("系統: %1").arg(pattern);
    // The parameter rows hides the member of that name, so this-> is needed to reach the count.
    lines << QStringLiteral("停留所: %1").arg(this->rows);
    lines << QStringLiteral("整理券番号: %1まで(%2)")
                 .arg(numbersIssued)
                 .arg(bySection ? QStringLiteral("運賃の同じ区間ごと") : QStringLiteral("乗車できる停留所ごと"));
    for (const MergedSection& section : merged)
        lines << QStringLiteral("  整理券%1: %2行目 %3 ～ %4行目 %5")
                     .arg(section.ticket)
                     .arg(section.firstRow)
                     .arg(rows[std::size_t(section.firstRow - 1)].StopName)
                     .arg(section.lastRow)
                     .arg(rows[std::size_t(section.lastRow - 1)].StopName);
    if (!replaced.empty()) {
        lines << QStringLiteral("置き換えた文字: %1").arg(replaced.size());
        for (const NameReplacement& name : replaced)
            lines << QStringLiteral("  %1行目 %2: %3 → %4")
                         .arg(name.row)
                         .arg(rows[std::size_t(name.row - 1)].StopName, name.replacement.from, name.replacement.to);
    }
    listPairs(lines, QStringLiteral("運賃のない組"), withoutFare, rows, listLimit);
    listPairs(lines, QStringLiteral("運賃が複数ある組"), severalPrices, rows, listLimit);
    for (const QString& note : notes)
        lines << note;
    return lines;
}

} // namespace Gtfs
