// Loads a full 301-row fare data file with 14-character stop names and compares the
// median load with the limit beside it, alternating: reading the same file's bytes into
// memory.
#include "BenchRatio.h"

#include "base/Cp932.h"
#include "route/RouteState.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>

namespace {

constexpr int Rows = 301;
constexpr double TargetRatio = 3.0;

// Writes the low byte first whatever the machine's own byte order: 301 becomes 2D 01.
void appendInt16(QByteArray& bytes, qint16 value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

// Builds the file image in memory: the row count, then for each row the name's byte length, the
// name, the ticket number and 150 fares. With 28-byte names a row takes 332 bytes, so the whole
// comes to 2 + 301 x 332 = 99 934 bytes.
QByteArray fullRouteBytes()
{
    QByteArray bytes;
    appendInt16(bytes, Rows);
    for (int r = 1; r <= Rows; ++r) {
        // Fourteen full-width characters: a fixed stem and a two-digit number.
        const QString name = QStringLiteral("県立中央総合病院前停留所") + QChar(u'０' + (r / 10) % 10)
            + QChar(u'０' + r % 10);
        const QByteArray encoded = Cp932::fromUnicode(name);
        // The length counts encoded bytes, not characters: fourteen full-width characters give 28.
        appendInt16(bytes, qint16(encoded.size()));
        bytes.append(encoded);
        appendInt16(bytes, qint16(r));
        // The largest fare, in row 301 column 1, is 170 + 40 x 300 = 12 170 and still fits 16
        // bits; columns past the row number hold 0.
        for (int k = 1; k <= 150; ++k)
            appendInt16(bytes, qint16(k <= r ? 170 + 40 * (r - k) : 0));
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("12.hy3")));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(fullRouteBytes()) < 0) {
        std::fprintf(stderr, "cannot write the fare data file\n");
        return 1;
    }
    const qint64 fileSize = file.size();
    file.close();

    bool failed = false;
    RouteState route;
    const auto load = [&] {
        return Bench::timeMs([&] {
            // failed stands last so that the load runs in every round; put first, one failure
            // would short-circuit the later loads and time nothing.
            failed = !route.LoadFareFile(dir.path(), QStringLiteral("12"), 1) || route.RowCount != Rows || failed;
        });
    };
    qint64 readBytes = 0;
    const auto readBack = [&] {
        return Bench::timeMs([&] {
            QFile same(file.fileName());
            // A failed open gives -1, which can't equal the file size compared after the run.
            readBytes = same.open(QIODevice::ReadOnly) ? same.readAll().size() : -1;
        });
    };
    const Bench::Series series = Bench::alternate(Bench::quick(argc, argv) ? 500 : 3000, load, readBack);
    if (failed || readBytes != fileSize) {
        std::fprintf(stderr, "the load failed\n");
        return 1;
    }
    std::printf("fare file: %d rows, %lld bytes\n", Rows, static_cast<long long>(fileSize));
    const Bench::Stats work = Bench::statsOf(series.work);
    const Bench::Stats limit = Bench::statsOf(series.limit);
    Bench::reportRatio("fare file load", "LoadFareFile", work, "file's bytes read into memory", limit,
                       work.median / limit.median, TargetRatio);
    return 0;
}
