// Converts a 301-stop fare table from its spreadsheet form to a .hy3 file, as
// "ruvano-data from-csv" does (read the CSV, parse it, check and encode the rows, write
// the file), alternating with its limit: reading the same CSV file's bytes alone. The
// conversion must stay under 20 ms. Reading the 217 kB file takes about 0.06 ms here,
// so 20 ms is about 330 times the limit; the ratio is judged against a tighter 250 x.
#include "BenchRatio.h"

#include "base/FileWrite.h"
#include "routedata/FareCsv.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Rows = 301;
constexpr double TargetRatio = 250.0;
constexpr double TargetMs = 20.0;

// Fourteen-character names and a full fare triangle over all 150 columns.
std::vector<FareRow> fullRoute()
{
    std::vector<FareRow> rows(Rows);
    for (int r = 1; r <= Rows; ++r) {
        FareRow& row = rows[std::size_t(r - 1)];
        row.StopName = QStringLiteral("県立中央総合病院前停留所") + QChar(u'０' + (r / 10) % 10) + QChar(u'０' + r % 10);
        row.TicketNumber = std::int16_t(r);
        for (int k = 1; k <= FareFile::ColumnCount; ++k)
            row.Columns[std::size_t(k)] = std::int16_t(k <= r ? 170 + 40 * (r - k) : -1);
    }
    return rows;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString csvPath = dir.filePath(QStringLiteral("301.csv"));
    const QString hy3Path = dir.filePath(QStringLiteral("301.hy3"));
    if (!dir.isValid() || FileWrite::replace(csvPath, FareCsv::write(fullRoute(), {}))) {
        std::fprintf(stderr, "cannot write the CSV file\n");
        return 1;
    }
    const int rounds = Bench::quick(argc, argv) ? 30 : 300;
    bool failed = false;
    const Bench::Series series = Bench::alternate(
        rounds,
        [&] {
            return Bench::timeMs([&] {
                const FareCsv::Parsed parsed = FareCsv::parse(readAll(csvPath));
                failed |= !parsed.ok() || parsed.rows.size() != std::size_t(Rows)
                    || FareFile::writeFile(hy3Path, parsed.rows).has_value();
            });
        },
        [&] { return Bench::timeMs([&] { failed |= readAll(csvPath).isEmpty(); }); });
    if (failed) {
        std::fprintf(stderr, "the conversion failed\n");
        return 1;
    }
    const Bench::Stats work = Bench::statsOf(series.work);
    const Bench::Stats limit = Bench::statsOf(series.limit);
    std::printf("from_csv: %d stops, %lld bytes of CSV; from-csv target < %.0f ms: %s\n", Rows,
                static_cast<long long>(QFile(csvPath).size()), TargetMs, work.median < TargetMs ? "met" : "MISSED");
    Bench::reportRatio("from_csv", "from-csv (read, parse, write)", work, "reading the CSV alone", limit,
                       work.median / limit.median, TargetRatio);
    return 0;
}
