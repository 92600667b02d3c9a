/*
 * Checks the fare table format from both sides: rows go through FareFile::encode and come back
 * through FareFile::read, and hand-built bytes go straight to the reader. The helpers supply
 * awkward rows and files whose count need not match their records. Broken input must name the
 * record and offset at fault, and unencodable rows must yield a problem and no bytes. File-level
 * cases work in one temporary folder and cover paths that are not regular files as well as
 * replacing an existing file. The last tests cover review, which questions rows that can be stored
 * but look wrong.
 */
#include "FareRows.h"
#include "TestRegistry.h"

#include "base/Cp932.h"
#include "routedata/FareFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <sys/stat.h>

// Makes the enum a type the test data tables can hold as a column. It has to stand at global scope
// and before the first addColumn that uses it.
Q_DECLARE_METATYPE(FareFile::ReadResult::Failure)

namespace {

using Failure = FareFile::ReadResult::Failure;

// Empty names, a 14-character name, the extreme values and -1.
std::vector<FareRow> trickyRows()
{
    // The column numbers lie at both ends of the range, 1 and 2 against 149 and 150, so a slot
    // shifted or dropped at either end shows up. The third row is the one the write test later
    // spoils.
    return {rowOf(QString(), 0),
            rowOf(QStringLiteral("市役所前～中央通り二丁目東口"), 1, {{1, -1}, {2, 32767}, {150, -32768}}),
            rowOf(QStringLiteral("ＡＢｃ－１"), -32768, {{40, 170}, {41, -1}}),
            rowOf(QString(), 32767, {{1, 32767}, {149, -32768}})};
}

// Stores the low byte first whatever the host's byte order: 258 becomes 02 01 and -2 becomes FE
// FF.
void appendInt16(QByteArray& bytes, qint16 value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

// A count, then records with the given name bytes and everything else zero.
QByteArray fileWithNames(qint16 count, const QList<QByteArray>& names)
{
    // The count is written as given and not taken from names, so a test can promise more records
    // than follow, or fewer.
    QByteArray bytes;
    appendInt16(bytes, count);
    for (const QByteArray& name : names) {
        appendInt16(bytes, qint16(name.size()));
        bytes += name;
        // FixedRecordBytes already includes the two length bytes just written, hence the minus 2.
        // A record therefore takes 304 bytes plus its name, for example 306 for "ab".
        bytes += QByteArray(FareFile::FixedRecordBytes - 2, '\0');
    }
    return bytes;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so a comparison with real file content
    // fails instead of passing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The temporary folder lives as long as the test object, so the methods share it. They must keep
// to different file names, and none may create "nowhere", which two tests rely on being absent.
class TestFareFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void encodeThenReadGivesTheRowsBack()
    {
        const std::vector<FareRow> rows = trickyRows();
        const FareFile::Encoded encoded = FareFile::encode(rows);
        QVERIFY(encoded.ok());
        const FareFile::ReadResult read = FareFile::read(encoded.bytes);
        QVERIFY(read.ok());
        QCOMPARE(read.count, qint16(rows.size()));
        QVERIFY(read.rows == rows);
    }

    // Pins the absolute positions, which a round trip cannot do: a mistake made alike in encode
    // and read would cancel itself out there.
    void encodedLayout()
    {
        const FareFile::Encoded encoded = FareFile::encode({rowOf(QStringLiteral("亜細亜"), -1, {{1, -1}, {150, 258}})});
        // The row count takes 2 bytes, the fixed part of the record 304, and the name 6, two for
        // each of its three characters.
        QCOMPARE(encoded.bytes.size(), 2 + 304 + 6);
        QCOMPARE(encoded.bytes.first(4), QByteArray("\x01\x00\x06\x00", 4));
        QCOMPARE(encoded.bytes.sliced(4, 6), Cp932::fromUnicode(QStringLiteral("亜細亜")));
        // The stop number follows the name directly and the fare of column 1 comes next. Both are
        // -1, so the four bytes are FF.
        QCOMPARE(encoded.bytes.sliced(10, 4), QByteArray("\xFF\xFF\xFF\xFF", 4));
        // Column 150 closes the record: 258 is 0x0102, stored as 02 01.
        QCOMPARE(encoded.bytes.last(2), QByteArray("\x02\x01", 2));
    }

    void samplesRoundTripByteForByte_data()
    {
        QTest::addColumn<QString>("path");
        const QDir samples(QStringLiteral(RUVANO_SOURCE_DIR "/data/samples"));
        for (const QString& name : samples.entryList({QStringLiteral("*.hy3")}))
            QTest::newRow(qPrintable(name)) << samples.filePath(name);
    }
    void samplesRoundTripByteForByte()
    {
        QFETCH(QString, path);
        const FareFile::ReadResult read = FareFile::readFile(path);
        QVERIFY(read.ok());
        // Compares with the raw bytes on disk. A sample with bytes after its last record would
        // fail here, because the reader drops them and encode cannot bring them back.
        QCOMPARE(FareFile::encode(read.rows).bytes, readAll(path));
    }

    void readRefusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<int>("record");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<int>("completeRows");
        // Fewer than two bytes cannot hold the count, so they are treated like a count of 0.
        // Faults in the count itself are reported as record 0 at offset 0.
        QTest::newRow("no bytes") << QByteArray() << Failure::Empty << 0 << qint64(0) << 0;
        QTest::newRow("one byte") << QByteArray("\x05", 1) << Failure::Empty << 0 << qint64(0) << 0;
        QTest::newRow("count 0") << fileWithNames(0, {"x"}) << Failure::Empty << 0 << qint64(0) << 0;
        // -32768 has an outcome of its own, apart from other negative counts such as -2 below.
        QTest::newRow("count -32768") << QByteArray("\x00\x80", 2) << Failure::Overflow << 0 << qint64(0) << 0;
        QTest::newRow("count -2") << QByteArray("\xFE\xFF", 2) << Failure::Negative << 0 << qint64(0) << 0;
        // 0x012E is 302, one more than the 301 rows a file may hold.
        QTest::newRow("count 302") << QByteArray("\x2E\x01", 2) << Failure::TooManyRows << 0 << qint64(0) << 0;
        // The first record takes 306 bytes after the 2-byte count, so the second starts at 308.
        // Losing its last byte makes it incomplete, and the expected offset is its start, not the
        // place where the bytes run out.
        QByteArray cutInSecond = fileWithNames(3, {"ab", "cde"});
        cutInSecond.chop(1);
        QTest::newRow("second record cut") << cutInSecond << Failure::Truncated << 2 << qint64(2 + 306) << 1;
        QTest::newRow("third record missing") << fileWithNames(3, {"ab", "cde"}) << Failure::Truncated << 3
                                              << qint64(2 + 306 + 307) << 2;
        // The length field says 255 but two name bytes follow, so the length must be compared with
        // what is left before the name is taken.
        QTest::newRow("name longer than the file") << QByteArray("\x01\x00\xFF\x00zz", 6) << Failure::Truncated << 1
                                                   << qint64(2) << 0;
    }
    void readRefusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Failure, failure);
        QFETCH(int, record);
        QFETCH(qint64, offset);
        QFETCH(int, completeRows);
        const FareFile::ReadResult read = FareFile::read(bytes);
        QCOMPARE(read.failure, failure);
        QVERIFY(!read.ok());
        // Must come before the lines that dereference error: a failed QVERIFY leaves the test
        // function, so an empty optional is not touched.
        QVERIFY(read.error);
        QVERIFY(!read.error->what.isEmpty());
        QCOMPARE(read.error->record, record);
        QCOMPARE(read.error->offset, offset);
        // Rows read in full before the fault stay in the result, for example two when the third
        // record is missing.
        QCOMPARE(int(read.rows.size()), completeRows);
    }

    void bytesAfterTheLastRecordAreIgnored()
    {
        // The count decides how much is read. It says 1, so the complete record "b" behind the
        // first is left alone without an error.
        const FareFile::ReadResult read = FareFile::read(fileWithNames(1, {"a", "b"}));
        QVERIFY(read.ok());
        QCOMPARE(read.rows.size(), std::size_t(1));
    }

    void readFileRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Failure>("failure");
        QTest::newRow("folder missing") << "folder" << Failure::FolderMissing;
        QTest::newRow("file missing") << "missing" << Failure::FileMissing;
        QTest::newRow("a folder") << "directory" << Failure::NotRegularFile;
        QTest::newRow("a FIFO") << "fifo" << Failure::NotRegularFile;
        QTest::newRow("a device") << "device" << Failure::NotRegularFile;
    }
    void readFileRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(Failure, failure);
        // For the kind "missing" this path is used as it is, with nothing created there.
        QString path = m_dir.filePath(kind + QStringLiteral(".hy3"));
        if (kind == QLatin1String("folder"))
            path = m_dir.filePath(QStringLiteral("nowhere/1.hy3"));
        else if (kind == QLatin1String("directory"))
            QVERIFY(QDir(m_dir.path()).mkpath(path));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("device"))
            path = QStringLiteral("/dev/zero");
        // Opening a FIFO that has no writer would block, and /dev/zero has no end, so the kind of
        // file has to be settled before reading. Otherwise the test would hang rather than fail.
        const FareFile::ReadResult read = FareFile::readFile(path);
        QCOMPARE(read.failure, failure);
        QVERIFY(read.error);
        QVERIFY(read.rows.empty());
    }

    void encodeProblems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("mentions");
        // Positions count characters from 1. The name holds two characters that cannot be stored,
        // yet one problem is expected, for the first of them.
        QTest::newRow("Hangul at 3") << QStringLiteral("駅前한국") << 2 << 2 << QStringLiteral("3文字目「한」");
        // The character takes two UTF-16 units but counts as one position, and the message must
        // show it whole, not half of the pair.
        QTest::newRow("outside the BMP at 2") << QStringLiteral("東𠮷野家") << 2 << 2 << QStringLiteral("2文字目「𠮷」");
        QTest::newRow("after a surrogate pair") << QStringLiteral("𠮷é") << 2 << 2 << QStringLiteral("1文字目");
        QTest::newRow("bytes a file held that were not Shift_JIS")
            << QStringLiteral("駅前") + QChar(QChar::ReplacementCharacter) << 2 << 2 << QStringLiteral("3文字目はシフトJIS(コードページ932)として読めないバイト");
        // 16384 characters of two bytes each make 32768 bytes, one more than a signed 16-bit
        // length can express.
        QTest::newRow("32768 bytes") << QString(16384, QChar(0x4E9C)) << 2 << 2 << QStringLiteral("32768バイト");
        // The names are fine here. The problem concerns the list as a whole, which is why the
        // record is 0.
        QTest::newRow("302 rows") << QStringLiteral("駅") << 302 << 0 << QStringLiteral("302");
    }
    void encodeProblems()
    {
        QFETCH(QString, name);
        QFETCH(int, rowCount);
        QFETCH(int, record);
        QFETCH(QString, mentions);
        std::vector<FareRow> rows(std::size_t(rowCount), rowOf(QStringLiteral("駅"), 1));
        // The second row carries the name under test, so a bad name is expected at record 2. Each
        // data row needs a rowCount of at least 2 for this index.
        rows[1].StopName = name;
        const FareFile::Encoded encoded = FareFile::encode(rows);
        QVERIFY(!encoded.ok());
        QVERIFY(encoded.bytes.isEmpty());
        QCOMPARE(encoded.problems.size(), std::size_t(1));
        QCOMPARE(encoded.problems.front().record, record);
        QVERIFY2(encoded.problems.front().what.contains(mentions), qPrintable(encoded.problems.front().what));
        // check must find the same number of problems as encode does.
        QCOMPARE(FareFile::check(rows).size(), std::size_t(1));
    }

    // The accepted side of both limits: 301 rows and a name of 32767 bytes. One more of either is
    // refused in encodeProblems.
    void longestNamesAndRowCountAreStored()
    {
        std::vector<FareRow> rows(301, rowOf(QStringLiteral("駅"), 1));
        rows[0].StopName = QString(32767, QLatin1Char('a'));
        const FareFile::Encoded encoded = FareFile::encode(rows);
        QVERIFY(encoded.ok());
        QVERIFY(FareFile::read(encoded.bytes).rows == rows);
    }

    void writeFileReplacesOnlyWhenComplete()
    {
        const QString path = m_dir.filePath(QStringLiteral("w.hy3"));
        // writeFile returns the reason for a failure, so an empty optional means the file was
        // written.
        QVERIFY(!FareFile::writeFile(path, trickyRows()));
        const QByteArray written = readAll(path);
        QCOMPARE(written, FareFile::encode(trickyRows()).bytes);

        std::vector<FareRow> bad = trickyRows();
        bad[2].StopName = QStringLiteral("한");
        const std::optional<QString> reason = FareFile::writeFile(path, bad);
        QVERIFY(reason);
        QVERIFY(reason->contains(QStringLiteral("한")));
        // The refused write must leave the earlier content in place, byte for byte.
        QCOMPARE(readAll(path), written);
        // The wildcard also catches leftovers whose names begin with the target's, such as a
        // temporary file that was not removed.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("w.hy3*")}, QDir::Files),
                 QStringList{QStringLiteral("w.hy3")});
    }

    void writeFileRefusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("a folder") << QStringLiteral("folder");
        QTest::newRow("a missing folder") << QStringLiteral("nowhere/x.hy3");
        QTest::newRow("a FIFO") << QStringLiteral("fifo-target.hy3");
    }
    void writeFileRefusals()
    {
        QFETCH(QString, path);
        const QString full = m_dir.filePath(path);
        if (path == QLatin1String("folder"))
            QVERIFY(QDir(m_dir.path()).mkpath(full));
        if (path.startsWith(QLatin1String("fifo")))
            QCOMPARE(::mkfifo(QFile::encodeName(full).constData(), 0600), 0);
        QVERIFY(FareFile::writeFile(full, trickyRows()));
        // Guards against a write that makes a new file and renames it over the target, which would
        // turn the FIFO into a regular file. It would also catch the missing folder being created.
        QVERIFY(!QFileInfo(full).isFile());
    }

    void review_data()
    {
        QTest::addColumn<std::vector<FareRow>>("rows");
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("column");
        QTest::newRow("one stop") << std::vector<FareRow>{rowOf(QStringLiteral("駅"), 1)} << 0 << 0;
        QTest::newRow("no stops") << std::vector<FareRow>{} << 0 << 0;
        // Column 1 runs 170, 0, -1 over records 2 to 4. The 0 is accepted, but -1 after a fare is
        // reported at record 4, column 1.
        QTest::newRow("-1 after a fare")
            << std::vector<FareRow>{rowOf(QStringLiteral("A"), 1), rowOf(QStringLiteral("B"), 2, {{1, 170}}),
                                    rowOf(QStringLiteral("C"), 3, {{1, 0}, {2, 170}}),
                                    rowOf(QStringLiteral("D"), 4, {{1, -1}, {2, 190}})}
            << 4 << 1;
        // Three half-width characters of one byte each put the next two-byte character at byte 3,
        // so cutting the name into byte pairs splits it. In "JR駅" the two-byte character starts at
        // byte 2 and stays whole.
        QTest::newRow("name cut by byte pairs")
            << std::vector<FareRow>{rowOf(QStringLiteral("A"), 1), rowOf(QStringLiteral("ﾊﾞｽ停前"), 2),
                                    rowOf(QStringLiteral("JR駅"), 3)}
            << 2 << 0;
    }
    void review()
    {
        QFETCH(std::vector<FareRow>, rows);
        QFETCH(int, record);
        QFETCH(int, column);
        const std::vector<FareFile::Problem> problems = FareFile::review(rows);
        QCOMPARE(problems.size(), std::size_t(1));
        QCOMPARE(problems.front().record, record);
        QCOMPARE(problems.front().column, column);
    }

    // -1 marks a ticket number that no passenger holds: before it is issued, or for a
    // stop where no one boards.
    void reviewAcceptsMinusOneWhereNoPassengerHoldsTheTicket()
    {
        // Column 2 is -1 throughout, and column 3 is -1 until it turns 0 in the third row. In
        // neither does -1 follow a fare, unlike the case in review_data.
        const std::vector<FareRow> rows{rowOf(QStringLiteral("A"), 1, {{1, 0}, {2, -1}, {3, -1}}),
                                        rowOf(QStringLiteral("B"), 2, {{1, 170}, {2, -1}, {3, -1}}),
                                        rowOf(QStringLiteral("C"), 3, {{1, 190}, {2, -1}, {3, 0}})};
        QVERIFY(FareFile::review(rows).empty());
        for (const char* route : {"7", "12", "25"}) {
            const QString path = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples/%1.hy3").arg(QLatin1String(route));
            // A sample that could not be read would not slip through, since review reports a
            // problem for a list with no stops.
            QVERIFY2(FareFile::review(FareFile::readFile(path).rows).empty(), route);
        }
    }
};

// The .moc include has to stay below the class, because the generated code needs its full
// definition.
RUVANO_TEST(TestFareFile)
#include "tst_farefile.moc"
