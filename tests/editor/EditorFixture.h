#pragma once
// A route on disk for the editor tests: a small fare file and its announcement list in
// a temporary folder, written by the program's own writers.
#include "routedata/FareFile.h"
#include "routedata/TapeFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace EditorFixture {

// Stop r (1-based): "停留所r", ticket r, fare 100 * r + k in column k.
inline FareRow numberedStop(int r)
{
    FareRow row;
    row.StopName = QStringLiteral("停留所%1").arg(r);
    row.TicketNumber = std::int16_t(r);
    for (int k = 1; k <= 150; ++k)
        row.Columns[std::size_t(k)] = std::int16_t(100 * r + k);
    return row;
}

inline std::vector<FareRow> numberedRoute(int count)
{
    std::vector<FareRow> rows;
    for (int r = 1; r <= count; ++r)
        rows.push_back(numberedStop(r));
    return rows;
}

inline QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Route {
    QTemporaryDir dir;
    QString fare = dir.filePath(QStringLiteral("12.hy3"));
    QString tape = dir.filePath(QStringLiteral("12tp.csv"));

    explicit Route(int stops = 3)
    {
        FareFile::writeFile(fare, numberedRoute(stops));
        TapeFile::writeFile(tape, {{QStringLiteral("次は、停留所2です。"), 1, 1},
                                   {QStringLiteral("ご乗車ありがとうございます。"), 0, 0}});
    }
};

} // namespace EditorFixture
