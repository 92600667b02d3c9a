/*
 * Builds fare data files byte by byte, loads them through RouteState::LoadFareFile and compares
 * the resulting table row by row. The numbers in a record follow from its position, so the writer
 * and the checks share one formula and a shifted read shows up. Loading is all or nothing: a
 * refusal returns a message and leaves the previous route, its row count and its current row in
 * place. The route object lives as long as the test object, so tests load what they need first,
 * while init() and cleanup() reset the refusals and the message box recorder around each run.
 */
#include "TestRegistry.h"

#include "base/Cp932.h"
#include "base/widgets/MessageBox.h"
#include "route/RouteState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <stdexcept>
#include <sys/stat.h>
#include <variant>
#include <vector>

namespace {

// One record of a fare data file as the fixture writes it.
struct Record {
    // Raw Shift-JIS bytes, not text, so that tests can also write names that do not decode.
    QByteArray name;
    qint16 ticket = 0;
    // Zero-based here, while the loaded row counts its columns from 1: columns[0] belongs to
    // Columns[1] and columns[149] to Columns[150].
    std::array<qint16, 150> columns{};
};

// Column k of record r holds 10 * r + k, so record 2 has 23 in column 3. The largest value used,
// 10 * 302 + 150 = 3170, fits in 16 bits.
Record numberedRecord(int r)
{
    Record record;
    record.name = Cp932::fromUnicode(QStringLiteral("停留所%1").arg(r));
    record.ticket = qint16(r);
    for (int k = 1; k <= 150; ++k)
        record.columns[std::size_t(k - 1)] = qint16(10 * r + k);
    return record;
}

std::vector<Record> numberedRecords(int count)
{
    std::vector<Record> records;
    // Records count from 1 like the rows of the loaded table, so numberedRecord(r) is what row r
    // must hold.
    for (int r = 1; r <= count; ++r)
        records.push_back(numberedRecord(r));
    return records;
}

// Writes the low byte first whatever the byte order of the machine, as the file format requires.
void appendInt16(QByteArray& bytes, qint16 value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

// The count as given, then the records back to back.
QByteArray fareFileBytes(qint16 count, const std::vector<Record>& records)
{
    QByteArray bytes;
    // The count is not compared with the number of records; the refusal tests pass a mismatch on
    // purpose.
    appendInt16(bytes, count);
    for (const Record& record : records) {
        // The length is in bytes: "停留所2" is four characters but seven bytes. With the two 16-bit
        // numbers and 150 columns such a record takes 2 + 7 + 2 + 300 = 311 bytes.
        appendInt16(bytes, qint16(quint16(record.name.size())));
        bytes.append(record.name);
        appendInt16(bytes, record.ticket);
        for (qint16 value : record.columns)
            appendInt16(bytes, value);
    }
    return bytes;
}

// The check macros return from the function they stand in, so this one must be void. A failure
// here is recorded, but the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

const QString CrLf = QStringLiteral("\r\n");
const QString Missing = QStringLiteral("指定した系統のデータがありません...");
// Expected for a stored count of 0 and also for a file without any bytes.
const QString NoRecords = QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
const QString SectionTooLarge = QStringLiteral("指定した区間はデータの数よりも多いです...") + CrLf
    + QStringLiteral("  解決法：正しい区間を入力して下さい.");

// Empty means no name, ticket 0 and zeros throughout, column 0 included.
bool rowIsEmpty(const RouteState& route, int r)
{
    const FareRow& row = route.FareTable[std::size_t(r)];
    if (!row.StopName.isEmpty() || row.TicketNumber != 0)
        return false;
    return std::all_of(row.Columns.begin(), row.Columns.end(), [](qint16 v) { return v == 0; });
}

// Compares the name as decoded text and the columns from 1 to 150; column 0 has no counterpart in
// the file and is left out.
bool rowIsNumbered(const RouteState& route, int r)
{
    const FareRow& row = route.FareTable[std::size_t(r)];
    const Record expected = numberedRecord(r);
    if (row.StopName != Cp932::toUnicode(expected.name) || row.TicketNumber != expected.ticket)
        return false;
    for (int k = 1; k <= 150; ++k) {
        if (row.Columns[std::size_t(k)] != expected.columns[std::size_t(k - 1)])
            return false;
    }
    return true;
}

} // namespace

class TestDataTable : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The refusals of the loads, in order (the console shows them; the load shows nothing).
    QStringList m_refusals;
    // Counts the boxes shown during a test; cleanup() demands that it is still 0.
    int m_boxes = 0;
    // Kept from one test to the next, so rows of an earlier route may still be in it when a test
    // begins.
    RouteState m_route;

    QString pathOf(const QString& stem) const { return m_dir.filePath(stem + QStringLiteral(".hy3")); }

    // Writes a consistent file, its count equal to its records. Tests that need a mismatch call
    // fareFileBytes themselves.
    void writeRoute(const QString& stem, int count)
    {
        writeFile(pathOf(stem), fareFileBytes(qint16(count), numberedRecords(count)));
    }

    bool load(const QString& stem, qint16 section, const QString& folder = {})
    {
        // A null folder stands for the temporary directory. A test that wants to pass an empty
        // folder has to call LoadFareFile itself.
        const RouteState::FareLoad result = m_route.LoadFareFile(folder.isNull() ? m_dir.path() : folder, stem, section);
        if (!result)
            m_refusals << result.refusal;
        return bool(result);
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_refusals.clear();
        m_boxes = 0;
        // Takes the place of real message boxes, which would stop the test to wait for an answer.
        MessageBox::setRecorder([this](const MessageBox::Shown&) {
            ++m_boxes;
            return MessageBox::Answer::Ok;
        });
    }
    void cleanup()
    {
        // Removed before the comparison, since a failing QCOMPARE returns at once and would leave
        // a recorder that points to this object.
        MessageBox::setRecorder({});
        // A load shows no box: its caller does.
        QCOMPARE(m_boxes, 0);
    }

    void loadsRouteAtSection()
    {
        writeRoute(QStringLiteral("5"), 5);
        QVERIFY(load(QStringLiteral("5"), 4));
        QVERIFY(m_refusals.isEmpty());
        QCOMPARE(m_route.RowCount, qint16(5));
        // The current row is one less than the section: section 4 gives row 3.
        QCOMPARE(m_route.CurrentRow, qint16(3));
        for (int r = 1; r <= 5; ++r)
            QVERIFY2(rowIsNumbered(m_route, r), qPrintable(QString::number(r)));
        QVERIFY(rowIsEmpty(m_route, 6));
    }

    // Most rows differ from a loadable file in one respect, so that the message shows which check
    // refused it. Where two conditions hold, the row also fixes which is tested first.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // null: no file at all
        QTest::addColumn<qint16>("section");
        QTest::addColumn<QString>("message");

        // Takes the stored count, the number of records really written and how many bytes to drop
        // from the end.
        const auto file = [](int count, int written, int cut = 0) {
            QByteArray bytes = fareFileBytes(qint16(count), numberedRecords(written));
            bytes.chop(cut);
            return bytes;
        };
        QTest::newRow("missing file") << QByteArray() << qint16(1) << Missing;
        QTest::newRow("N = 0") << file(0, 0) << qint16(1) << NoRecords;
        // An empty QByteArray made from "" is not null, so the test writes a file of zero bytes
        // here instead of leaving the file out.
        QTest::newRow("empty file") << QByteArray("") << qint16(1) << NoRecords;
        // The section must be smaller than the count, so a route with one record has no valid
        // section at all.
        QTest::newRow("N = 1") << file(1, 1) << qint16(1) << SectionTooLarge;
        QTest::newRow("N = 5, section 5") << file(5, 5) << qint16(5) << SectionTooLarge;
        QTest::newRow("N = 5, section 300") << file(5, 5) << qint16(300) << SectionTooLarge;
        // The count is signed. Any section from 1 up is larger than -1, so the section message
        // comes before the records are looked at.
        QTest::newRow("N = -1") << file(-1, 3) << qint16(1) << SectionTooLarge;
        // The smallest 16-bit value has a message of its own: one less than it no longer fits in
        // 16 bits.
        QTest::newRow("N = -32768") << file(-32768, 3) << qint16(1)
                                    << QStringLiteral("指定した系統のデータの数(-32768)は扱えません(桁あふれ)...");
        // All 302 records are present, so it is the limit of 301 that refuses the file.
        QTest::newRow("N = 302") << file(302, 302) << qint16(1)
                                 << QStringLiteral("指定した系統のデータは区間の数(302)が301を超えています...")
                + CrLf + QStringLiteral("  解決法：区間の数を301以下にして下さい.");
        // Two records are far too few for this count, yet the limit is reported and not the
        // truncation, so the limit is tested first.
        QTest::newRow("N = 32767") << file(32767, 2) << qint16(1)
                                   << QStringLiteral("指定した系統のデータは区間の数(32767)が301を超えています...")
                + CrLf + QStringLiteral("  解決法：区間の数を301以下にして下さい.");
        const QString truncated = QStringLiteral("指定した系統のデータが途中で終わっています(%1区間のうち%2区間まで)...")
            + CrLf + QStringLiteral("  解決法：データを作り直して下さい.");
        // The message names the stored count and the number of complete records, here 4 and 2.
        QTest::newRow("records missing") << file(4, 2) << qint16(1) << truncated.arg(4).arg(2);
        // One missing byte spoils the third record, so just two of the three count as complete.
        QTest::newRow("record cut short") << file(3, 3, 1) << qint16(1) << truncated.arg(3).arg(2);
        // Of the 311 bytes of record 2, dropping 303 leaves 8: the length field and six of the
        // seven name bytes.
        QTest::newRow("name cut short") << file(2, 2, 303) << qint16(1) << truncated.arg(2).arg(1);
    }
    void refusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint16, section);
        QFETCH(QString, message);

        // Loads a good route first, so that there is something a refused load could damage.
        writeRoute(QStringLiteral("40"), 40);
        QVERIFY(load(QStringLiteral("40"), 7));
        m_refusals.clear();

        const QString stem = QStringLiteral("99");
        // The rows share one temporary directory, so the file of the row before must go or
        // "missing file" would find it.
        QFile::remove(pathOf(stem));
        if (!bytes.isNull())
            writeFile(pathOf(stem), bytes);
        QVERIFY(!load(stem, section));

        // Comparing the whole list checks the text and also that there was exactly one refusal.
        QCOMPARE(m_refusals, QStringList{message});
        // The previous route is still complete and stepping stays within it.
        QCOMPARE(m_route.RowCount, qint16(40));
        QCOMPARE(m_route.CurrentRow, qint16(6));
        QVERIFY(rowIsNumbered(m_route, 1));
        QVERIFY(rowIsNumbered(m_route, 40));
        QVERIFY(rowIsEmpty(m_route, 41));
    }

    // A FIFO or a folder in the place of the file is refused without being opened, so
    // the load never waits for a writer.
    void specialFileIsRefused_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("FIFO") << true;
        QTest::newRow("folder") << false;
    }
    void specialFileIsRefused()
    {
        QFETCH(bool, fifo);
        writeRoute(QStringLiteral("40"), 40);
        QVERIFY(load(QStringLiteral("40"), 7));
        m_refusals.clear();
        // Different stems keep the two rows from meeting in the shared directory, where the name
        // would already be taken by the other kind.
        const QString path = pathOf(fifo ? QStringLiteral("98") : QStringLiteral("97"));
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkpath(path));
        QVERIFY(!load(QFileInfo(path).baseName(), 1));
        QCOMPARE(m_refusals.size(), 1);
        // Just the first line is fixed here; the text after the line break is left open.
        QVERIFY2(m_refusals.front().startsWith(QStringLiteral("指定した系統のデータを読み込めません...") + CrLf),
                 qPrintable(m_refusals.front()));
        QCOMPARE(m_route.RowCount, qint16(40));
        QVERIFY(rowIsNumbered(m_route, 40));
    }

    // A folder that does not exist gets its own message with the path in it, not the one for a
    // missing route.
    void missingFolderIsNamed()
    {
        const QString folder = m_dir.filePath(QStringLiteral("運賃なし"));
        QVERIFY(!load(QStringLiteral("12"), 1, folder));
        QCOMPARE(m_refusals, QStringList{QStringLiteral("指定したフォルダーが見つかりません...") + CrLf
                                         + QStringLiteral("  ") + folder});
    }

    void minusOneStaysMinusOne()
    {
        Record record = numberedRecord(1);
        record.ticket = -1;
        record.columns.fill(-1);
        // The second record is needed because section 1 must be below the count. It also shows
        // that reading goes on in the right place.
        writeFile(pathOf(QStringLiteral("1")), fareFileBytes(2, {record, numberedRecord(2)}));
        QVERIFY(load(QStringLiteral("1"), 1));
        const FareRow& row = m_route.FareTable[1];
        // The bytes FF FF must come back as -1, neither as 65535 nor as an empty value.
        QCOMPARE(row.TicketNumber, qint16(-1));
        QCOMPARE(row.Columns[1], qint16(-1));
        QCOMPARE(row.Columns[150], qint16(-1));
        // Column 1 of record 2 is 10 * 2 + 1.
        QCOMPARE(m_route.FareTable[2].Columns[1], qint16(21));
    }

    // Spells the bytes out instead of using fareFileBytes, so that an error shared by writer and
    // reader cannot cancel itself out.
    void nameLengthCountsBytes()
    {
        // "市役所" is three characters in six bytes; the record after it must line up.
        QByteArray bytes = QByteArray::fromHex("0200" "0600" "8e7396f08f8a" "0c00");
        for (int k = 1; k <= 150; ++k)
            appendInt16(bytes, qint16(k));
        bytes += QByteArray::fromHex("0400" "8977914f"); // "駅前", four bytes
        appendInt16(bytes, 13);
        // Negative columns set the second record apart from the first, whose columns are the same
        // numbers without the sign.
        for (int k = 1; k <= 150; ++k)
            appendInt16(bytes, qint16(-k));
        writeFile(pathOf(QStringLiteral("6")), bytes);

        QVERIFY(load(QStringLiteral("6"), 1));
        QCOMPARE(m_route.FareTable[1].StopName, QStringLiteral("市役所"));
        QCOMPARE(m_route.FareTable[1].TicketNumber, qint16(12));
        QCOMPARE(m_route.FareTable[1].Columns[150], qint16(150));
        QCOMPARE(m_route.FareTable[2].StopName, QStringLiteral("駅前"));
        QCOMPARE(m_route.FareTable[2].TicketNumber, qint16(13));
        QCOMPARE(m_route.FareTable[2].Columns[150], qint16(-150));
    }

    void bytesAfterLastRecordAreIgnored()
    {
        QByteArray bytes = fareFileBytes(3, numberedRecords(3));
        // Long enough to hold another record, so a load that read on to the end of the file would
        // fill row 4.
        bytes += QByteArray(1000, '\xAB');
        writeFile(pathOf(QStringLiteral("3")), bytes);
        QVERIFY(load(QStringLiteral("3"), 2));
        QCOMPARE(m_route.RowCount, qint16(3));
        QVERIFY(rowIsNumbered(m_route, 3));
        QVERIFY(rowIsEmpty(m_route, 4));
    }

    // Both limits at once: 301 is the largest count and 300 the largest section for it, which
    // gives row 299.
    void fullTableLoads()
    {
        writeRoute(QStringLiteral("301"), 301);
        QVERIFY(load(QStringLiteral("301"), 300));
        QCOMPARE(m_route.RowCount, qint16(301));
        QCOMPARE(m_route.CurrentRow, qint16(299));
        for (int r = 1; r <= 301; ++r)
            QVERIFY2(rowIsNumbered(m_route, r), qPrintable(QString::number(r)));
    }

    void shorterRouteEmptiesTheRest()
    {
        writeRoute(QStringLiteral("40"), 40);
        writeRoute(QStringLiteral("10"), 10);
        QVERIFY(load(QStringLiteral("40"), 1));
        QVERIFY(rowIsNumbered(m_route, 40));
        QVERIFY(load(QStringLiteral("10"), 1));
        QCOMPARE(m_route.RowCount, qint16(10));
        QVERIFY(rowIsNumbered(m_route, 10));
        // Rows 11 to 40 still held the longer route, so loading must empty them and not merely
        // lower RowCount.
        for (int r = 11; r <= 301; ++r)
            QVERIFY2(rowIsEmpty(m_route, r), qPrintable(QString::number(r)));
    }

    // A route's names are written over those of the route before; a copy of an old name
    // held elsewhere (the board keeps the name it shows) keeps its text.
    void heldNameKeepsItsText()
    {
        writeRoute(QStringLiteral("40"), 40);
        QVERIFY(load(QStringLiteral("40"), 1));
        // A QString copy shares its text with the original until one of them changes, so writing
        // over the table row must not reach this copy.
        const QString held = m_route.FareTable[1].StopName;
        std::vector<Record> records = numberedRecords(3);
        // Twelve characters replace four, so the new name does not fit in the length of the old
        // one.
        records[0].name = Cp932::fromUnicode(QStringLiteral("県立中央総合病院前停留所"));
        // Two bytes that form one undefined character, expected back as a single replacement
        // character.
        records[1].name = QByteArray("\x85\x40");
        // A name of length 0 is still a record: its ticket number 3 must arrive.
        records[2].name = QByteArray();
        writeFile(pathOf(QStringLiteral("3")), fareFileBytes(3, records));
        QVERIFY(load(QStringLiteral("3"), 1));
        QCOMPARE(held, QStringLiteral("停留所1"));
        QCOMPARE(m_route.FareTable[1].StopName, QStringLiteral("県立中央総合病院前停留所"));
        QCOMPARE(m_route.FareTable[2].StopName, QString(QChar(QChar::ReplacementCharacter)));
        QCOMPARE(m_route.FareTable[3].StopName, QString());
        QCOMPARE(m_route.FareTable[3].TicketNumber, qint16(3));
        QVERIFY(rowIsEmpty(m_route, 4));
        QVERIFY(rowIsEmpty(m_route, 40));
    }

    // The folder may be given with or without a closing separator; both must lead to the same
    // file.
    void folderSpellings_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("without separator") << QString();
        QTest::newRow("with separator") << QStringLiteral("/");
    }
    void folderSpellings()
    {
        QFETCH(QString, suffix);
        writeRoute(QStringLiteral("12"), 12);
        QVERIFY(load(QStringLiteral("12"), 2, m_dir.path() + suffix));
        QCOMPARE(m_route.RowCount, qint16(12));
    }

    void emptyFolderMeansCurrentDirectory()
    {
        writeRoute(QStringLiteral("8"), 8);
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // Calls LoadFareFile directly because load() would turn the null folder into the temporary
        // directory.
        const bool loaded = bool(m_route.LoadFareFile(QString(), QStringLiteral("8"), 1));
        // Set back before the check, since a failing QVERIFY returns at once and later tests would
        // run in the temporary directory.
        QDir::setCurrent(previous);
        QVERIFY(loaded);
        QCOMPARE(m_route.RowCount, qint16(8));
    }

    // Fixes how many replacement characters a damaged name yields and which bytes after the damage
    // still count as text.
    void invalidShiftJisName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("text");
        const QChar bad(QChar::ReplacementCharacter);
        QTest::newRow("lone lead byte") << QByteArray("\x81", 1) << QString(bad);
        // None of the three bytes begins a pair, so each gives its own replacement character.
        QTest::newRow("undefined bytes") << QByteArray("\xFF\xFD\xA0", 3) << QString(3, bad);
        // 0A cannot follow 88, so just 88 is replaced. The 0A is read again as a line feed, and 88
        // 9F after it decodes normally.
        QTest::newRow("bad trail byte") << QByteArray("\x88\x0A\x88\x9F", 4)
                                        << QString(bad) + QStringLiteral("\n亜");
        // The control byte passes unchanged, and the lead byte at the end has no partner and is
        // replaced.
        QTest::newRow("control byte kept") << QByteArray("\x1A\x88\x9F\x81", 4)
                                           << QStringLiteral("\x1A亜") + bad;
    }
    void invalidShiftJisName()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, text);
        Record record = numberedRecord(1);
        record.name = name;
        writeFile(pathOf(QStringLiteral("2")), fareFileBytes(2, {record, numberedRecord(2)}));
        QVERIFY(load(QStringLiteral("2"), 1));
        QCOMPARE(m_route.FareTable[1].StopName, text);
        // A damaged name must not shift the reading, because its length in bytes is still right.
        QVERIFY(rowIsNumbered(m_route, 2));
    }

    // The stem is the number formed by the leading digits: zeros in front and letters behind fall
    // away, and input without digits gives "0".
    void fileStemOf_data()
    {
        QTest::addColumn<QString>("routeNumber");
        QTest::addColumn<QString>("stem");
        QTest::newRow("leading zeros") << QStringLiteral("00012") << QStringLiteral("12");
        QTest::newRow("plain") << QStringLiteral("12") << QStringLiteral("12");
        QTest::newRow("empty") << QString() << QStringLiteral("0");
        QTest::newRow("trailing letters") << QStringLiteral("12ab") << QStringLiteral("12");
        QTest::newRow("all zeros") << QStringLiteral("00000") << QStringLiteral("0");
        QTest::newRow("seven") << QStringLiteral("00007") << QStringLiteral("7");
        QTest::newRow("no digits") << QStringLiteral("ab") << QStringLiteral("0");
    }
    void fileStemOf()
    {
        QFETCH(QString, routeNumber);
        QFETCH(QString, stem);
        QCOMPARE(RouteState::FileStemOf(routeNumber), stem);
    }
};

RUVANO_TEST(TestDataTable)
#include "tst_datatable.moc"
