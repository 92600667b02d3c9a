/*
 * Checks the spreadsheet form of a fare file in both directions. Rows built with rowOf go through
 * FareCsv::write and back through FareCsv::parse, and must return equal, down to the bytes of a
 * second write or of the sample fare file. Hand-written CSV text goes through parse alone, where
 * the result is either rows, stops and an encoding name, or a list of problems with their places.
 * Most tests are pairs: a _data function fills a table, and the function of the same name runs
 * once for each row of it.
 */
#include "FareRows.h"
#include "TestRegistry.h"

#include "base/Cp932.h"
#include "routedata/FareCsv.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Rows chosen to strain the format: an empty name, both ends of the qint16 range, a name with
// quotes, a comma and a trailing space, and a name with a line break inside. They need quoting,
// and nothing may be trimmed from them.
std::vector<FareRow> trickyRows()
{
    return {rowOf(QString(), 0),
            rowOf(QStringLiteral("市役所前～中央通り二丁目東口"), 1, {{1, -1}, {2, 32767}, {150, -32768}}),
            rowOf(QStringLiteral("\"大橋\", 北口 "), -32768, {{40, 170}, {41, -1}}),
            rowOf(QStringLiteral("二行の\r\n名前"), 32767, {{1, 32767}, {149, -32768}})};
}

// A file that cannot be opened gives the same empty array as an empty file, so callers see the
// failure only as a mismatch in the bytes.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The header to-csv writes, with the stops' columns, and a shorter one without them.
QByteArray header(int columns = 150, bool stops = true)
{
    // The byte order mark takes three bytes, which is why tests that want plain UTF-8 drop it with
    // mid(3).
    QByteArray text = "\xEF\xBB\xBF" + QStringLiteral("停留所名,整理券番号").toUtf8();
    if (stops)
        text += QStringLiteral(",到着,発車,緯度,経度,キロ程").toUtf8();
    for (int k = 1; k <= columns; ++k)
        text += ",\xE5\x88\x97" + QByteArray::number(k); // "列k"
    return text + "\r\n";
}

struct Where {
    // Counts lines of the text from 1, including blank ones and those inside a quoted name, so it
    // can run ahead of the record.
    int line;
    int field;
    // Counts stops from 1; 0 means the problem belongs to no stop, as in the header.
    int record;
    // The fare column from 1, or 0 when the field is a name, a ticket, one of the stops' columns
    // or beyond the last column.
    int column;
    // Comparing two vectors of places needs this operator.
    bool operator==(const Where&) const = default;
};

} // namespace

// These declarations let the types be columns of a test table. They specialise a Qt template, so
// they have to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(std::vector<FareRow>)
Q_DECLARE_METATYPE(StopsFile::Stops)
Q_DECLARE_METATYPE(std::vector<Where>)

class TestFareCsv : public QObject {
    Q_OBJECT

private slots:
    void writeThenParseGivesTheSameRowsAndBytes_data()
    {
        QTest::addColumn<bool>("cp932");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("UTF-8") << false << QStringLiteral("UTF-8 (BOM)");
        QTest::newRow("code page 932") << true << QStringLiteral("CP932");
    }
    void writeThenParseGivesTheSameRowsAndBytes()
    {
        QFETCH(bool, cp932);
        // Three entries for four rows: one empty, one full and one partly filled. 25200 is 7:00:00
        // and 90000 is 25:00:00, a time past midnight that must not wrap. The distance 0.0 must
        // come back as a value, not as an empty cell.
        const StopsFile::Stops stops{{}, {25200, 25260, 35.6812, 139.7671, 0.0}, {std::nullopt, 90000, {}, {}, 12.5}};
        const QByteArray csv = FareCsv::write(trickyRows(), stops, cp932);
        const FareCsv::Parsed parsed = FareCsv::parse(csv);
        QVERIFY(parsed.ok());
        QTEST(parsed.encoding, "encoding");
        QVERIFY(parsed.rows == trickyRows());
        QVERIFY(parsed.hasStops);
        // Parsing gives one entry per row, so the list comes back longer than it went in; the
        // comparison below covers just the three entries that were given.
        QCOMPARE(parsed.stops.size(), trickyRows().size());
        QVERIFY(std::equal(stops.begin(), stops.end(), parsed.stops.begin()));
        // The fourth entry that parsing added must not change the bytes when the rows are written
        // again.
        QCOMPARE(FareCsv::write(parsed.rows, parsed.stops, cp932), csv);
    }

    void writtenLayout()
    {
        // The second row has no stops entry, and must still get five empty cells so that its fares
        // stay under their names.
        const QByteArray csv = FareCsv::write({rowOf(QStringLiteral("駅前, 東"), 3, {{1, -1}, {150, 9}}),
                                               rowOf(QStringLiteral("終点"), 4)},
                                              {{25500, 86400 + 600, 35.5, -139.25, 1.5}});
        QVERIFY(csv.startsWith(header()));
        // Splitting at the line feed leaves the carriage return at the end of each row, which the
        // check of the last cell relies on.
        const QList<QByteArray> rows = csv.sliced(header().size()).split('\n');
        QVERIFY(rows[0].startsWith(QStringLiteral("\"駅前, 東\",3,7:05:00,24:10:00,35.5,-139.25,1.5,-1,0,").toUtf8()));
        QVERIFY(rows[0].endsWith(",0,9\r"));
        // Name, ticket and 150 columns make 152 fields and so 151 commas. One more is inside the
        // quoted name, and five come from the stops' columns.
        QCOMPARE(rows[0].count(','), 151 + 1 + 5);
        QVERIFY(rows[1].startsWith(QStringLiteral("終点,4,,,,,,0,").toUtf8()));
    }

    void formulaLikeNamesAreGuarded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        // The expected text holds the guarding apostrophe and the doubled quotes; the test itself
        // adds the outer quotes.
        QTest::newRow("equals") << "=HYPERLINK(\"x\")" << "'=HYPERLINK(\"\"x\"\")";
        QTest::newRow("plus") << "+81" << "'+81";
        QTest::newRow("minus") << "-1丁目" << "'-1丁目";
        QTest::newRow("at") << "@駅前" << "'@駅前";
        // A name that already looks guarded gets a second apostrophe. Without it, reading would
        // take the name's own apostrophe for the guard and return "=1".
        QTest::newRow("apostrophe before a formula") << "'=1" << "''=1";
        // No formula sign follows the apostrophe, so it is plain text and stays single.
        QTest::newRow("ordinary apostrophe") << "'s駅" << "'s駅";
        QTest::newRow("sign inside") << "駅前=東" << "駅前=東";
    }
    // A name that a spreadsheet would run as a formula is written so that it reads as
    // text there, and reading the file gives the name back exactly.
    void formulaLikeNamesAreGuarded()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        const QByteArray csv = FareCsv::write({rowOf(name, 1)}, {});
        const QString row = QString::fromUtf8(csv.sliced(header().size()));
        // A name containing quotes is expected inside quotes, any other directly followed by the
        // separator. The comma also proves that nothing was added after the name.
        QVERIFY2(row.startsWith(written.contains(u'"') ? QLatin1Char('"') + written + QLatin1Char('"') : written + QLatin1Char(',')),
                 qPrintable(row.left(40)));
        const FareCsv::Parsed parsed = FareCsv::parse(csv);
        QVERIFY(parsed.ok());
        QCOMPARE(parsed.rows.front().StopName, name);
    }

    // A route to the spreadsheet form and back gives the file byte for byte.
    void samplesRoundTripByteForByte_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("cp932");
        const QDir samples(QStringLiteral(RUVANO_SOURCE_DIR "/data/samples"));
        for (const QString& name : samples.entryList({QStringLiteral("*.hy3")})) {
            // Each sample is tried in both encodings, so its names must survive code page 932 as
            // well as UTF-8.
            QTest::newRow(qPrintable(name + " UTF-8")) << samples.filePath(name) << false;
            QTest::newRow(qPrintable(name + " CP932")) << samples.filePath(name) << true;
        }
    }
    void samplesRoundTripByteForByte()
    {
        QFETCH(QString, path);
        QFETCH(bool, cp932);
        const FareFile::ReadResult read = FareFile::readFile(path);
        QVERIFY(read.ok());
        const FareCsv::Parsed parsed = FareCsv::parse(FareCsv::write(read.rows, {}, cp932));
        QVERIFY(parsed.ok());
        // The comparison is with the bytes on disk and not with the rows read, so a loss in
        // reading or encoding the fare file shows too.
        QCOMPARE(FareFile::encode(parsed.rows).bytes, readAll(path));
    }

    void formsPeopleWrite_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<std::vector<FareRow>>("rows");
        QTest::addColumn<QString>("encoding");
        // The rows that several spellings below must all produce. Columns left out of the text
        // count as 0.
        const std::vector<FareRow> two{rowOf(QStringLiteral("駅前"), 1, {{1, 170}, {2, -1}}),
                                       rowOf(QStringLiteral("終点"), 2, {{1, 210}, {2, 170}})};
        QTest::newRow("trailing cells left out, LF")
            << QStringLiteral("停留所名,整理券番号,列1,列2\n駅前,1,170,-1\n終点,2,210,170\n").toUtf8() << two
            << QStringLiteral("UTF-8");
        QTest::newRow("no header, no last line end")
            << QStringLiteral("駅前,1,170,-1\r\n終点,2,210,170").toUtf8() << two << QStringLiteral("UTF-8");
        // A row of separators alone counts as blank and makes no stop, and empty names at the end
        // of the header are accepted.
        QTest::newRow("blank rows, spaces, empty trailing cells")
            << QStringLiteral("停留所名,整理券番号,列1,列2,,\r\n\r\n駅前, 1 ,170 , -1\r\n,,,,\r\n終点,2,210,170,,,\r\n").toUtf8()
            << two << QStringLiteral("UTF-8");
        QTest::newRow("semicolons, as the header says")
            << QStringLiteral("停留所名;整理券番号;列1;列2\r\n駅前;1;170;-1\r\n\"終点\";2;210;170\r\n").toUtf8() << two
            << QStringLiteral("UTF-8");
        QTest::newRow("tabs, header quoted")
            << QStringLiteral("\"停留所名\"\t\"整理券番号\"\n駅前\t1\t170\t-1\n終点\t2\t210\t170\n").toUtf8() << two
            << QStringLiteral("UTF-8");
        // The header fixes the separator for the whole file, so the comma stays in the name
        // without quotes. The fare is read although the header does not name its column.
        QTest::newRow("a comma in a name of a semicolon file")
            << QStringLiteral("停留所名;整理券番号\n駅前,東;1;170\n").toUtf8()
            << std::vector<FareRow>{rowOf(QStringLiteral("駅前,東"), 1, {{1, 170}})} << QStringLiteral("UTF-8");
        QTest::newRow("code page 932")
            << Cp932::fromUnicode(QStringLiteral("停留所名,整理券番号\r\n駅前,1,170,-1\r\n終点,2,210,170\r\n")) << two
            << QStringLiteral("CP932");
        // The text starts with data, so the byte order mark must be removed before the opening
        // quote is looked at. Doubled quotes become single and the line break stays in the name.
        QTest::newRow("quotes across lines")
            << QByteArray("\xEF\xBB\xBF") + QStringLiteral("\"駅\"\"前\"\"\n東口\",1,\"170\"\r\n").toUtf8()
            << std::vector<FareRow>{rowOf(QStringLiteral("駅\"前\"\n東口"), 1, {{1, 170}})} << QStringLiteral("UTF-8 (BOM)");
        // Plain ASCII reads the same in both encodings and is reported as CP932. A missing ticket
        // number becomes 0.
        QTest::newRow("name only") << QByteArray("A\r\nB") << std::vector<FareRow>{rowOf("A", 0), rowOf("B", 0)}
                                   << QStringLiteral("CP932");
        // A header without stops is a valid file with no rows, not a problem.
        QTest::newRow("header only") << header() << std::vector<FareRow>{} << QStringLiteral("UTF-8 (BOM)");
    }
    void formsPeopleWrite()
    {
        QFETCH(QByteArray, csv);
        QFETCH(std::vector<FareRow>, rows);
        const FareCsv::Parsed parsed = FareCsv::parse(csv);
        // The condition inside the message keeps front() from being called on an empty list when
        // parsing succeeds.
        QVERIFY2(parsed.ok(), parsed.ok() ? "" : qPrintable(parsed.problems.front().what));
        QTEST(parsed.encoding, "encoding");
        QCOMPARE(parsed.rows.size(), rows.size());
        QVERIFY(parsed.rows == rows);
    }

    // The stops' columns by their names, any of them in their order.
    void stopsColumns_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<StopsFile::Stops>("stops");
        QTest::addColumn<std::vector<FareRow>>("rows");
        const std::vector<FareRow> two{rowOf(QStringLiteral("駅前"), 1, {{1, 170}}), rowOf(QStringLiteral("終点"), 2)};
        // Seconds may be left out: 7:05 is 25500 and 7:06:30 is 25590. The distance 0 is a value,
        // whereas the empty cells of the last stop stay unset.
        QTest::newRow("all five")
            << QStringLiteral("停留所名,整理券番号,到着,発車,緯度,経度,キロ程,列1\n駅前,1,7:05,7:06:30,35.5,139.25,0,170\n終点,2,,,,,\n")
                   .toUtf8()
            << StopsFile::Stops{{25500, 25590, 35.5, 139.25, 0.0}, {}} << two;
        // With two of the five names present, the first fare column moves to the fifth field. The
        // short last row leaves its place unset and its fare 0.
        QTest::newRow("place only, semicolons")
            << QStringLiteral("停留所名;整理券番号;緯度;経度;列1\n駅前;1;35.5;139.25;170\n終点;2\n").toUtf8()
            << StopsFile::Stops{{{}, {}, 35.5, 139.25, {}}, {}} << two;
        // Without these names the stops list is empty, rather than a list of empty entries, and
        // hasStops is false.
        QTest::newRow("none named") << QStringLiteral("停留所名,整理券番号,列1\n駅前,1,170\n終点,2\n").toUtf8()
                                    << StopsFile::Stops{} << two;
    }
    void stopsColumns()
    {
        QFETCH(QByteArray, csv);
        QFETCH(StopsFile::Stops, stops);
        const FareCsv::Parsed parsed = FareCsv::parse(csv);
        QVERIFY2(parsed.ok(), parsed.ok() ? "" : qPrintable(parsed.problems.front().what));
        QVERIFY(parsed.stops == stops);
        QCOMPARE(parsed.hasStops, !stops.empty());
        QTEST(parsed.rows, "rows");
    }

    void problemsWithTheirPlaces_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<std::vector<Where>>("where");
        QTest::addColumn<QString>("mentions");
        const QByteArray head = "停留所名,整理券番号\r\n";
        QTest::newRow("not a number") << head + "A,1,12x\r\n" << std::vector<Where>{{2, 3, 1, 1}} << "12x";
        QTest::newRow("32768") << head + "A,1\r\nB,2,0,0,32768\r\n" << std::vector<Where>{{3, 5, 2, 3}} << "32768";
        QTest::newRow("-32769 ticket") << head + "A,-32769\r\n" << std::vector<Where>{{2, 2, 1, 0}} << "-32769";
        QTest::newRow("a fraction") << head + "A,1,1.5\r\n" << std::vector<Where>{{2, 3, 1, 1}} << "1.5";
        // "A,1" is two fields, the 150 commas open 150 more and ",7" adds the 153rd, one beyond
        // column 150.
        QByteArray wide = "A,1" + QByteArray(150, ',') + ",7\r\n";
        QTest::newRow("153 fields") << head + wide << std::vector<Where>{{2, 153, 1, 0}} << "153";
        // The quote swallows the rest of the text, so the place given is where it opens, and the
        // stop after it yields no problem of its own.
        QTest::newRow("unclosed quote") << head + "A,1\r\n\"B,2\r\nC,3\r\n" << std::vector<Where>{{3, 1, 2, 0}} << "\"";
        QTest::newRow("Hangul at 3 on line 3") << head + "A,1\r\n駅前한,2\r\n" << std::vector<Where>{{3, 1, 2, 0}}
                                                << QStringLiteral("3文字目「한」");
        QTest::newRow("problem line after a quoted line break")
            << head + "\"A\nB\",1\r\nC,x\r\n" << std::vector<Where>{{4, 2, 2, 0}} << "x";
        // A bad ticket in the first line must be reported as that stop's mistake; taken for a
        // header, the line would give record 0.
        QTest::newRow("first stop's ticket mistyped is no header") << QByteArray("A,1a\r\n")
                                                                    << std::vector<Where>{{1, 2, 1, 0}} << "1a";
        // Reading goes on after a bad cell, so both are listed in field order; the text is checked
        // for the first alone.
        QTest::newRow("two in one row") << head + "A,y,1,z\r\n" << std::vector<Where>{{2, 2, 1, 0}, {2, 4, 1, 2}} << "y";
        // A header is read by its names: one out of place is refused where it is, and
        // nothing after it is read, as every later cell would be one column off.
        QTest::newRow("header without 整理券番号") << QByteArray("停留所名,列1,列2\r\n駅前,170,-1\r\n")
                                                << std::vector<Where>{{1, 2, 0, 0}} << "「整理券番号」のはずですが、「列1」です";
        QTest::newRow("header without 列2") << QByteArray("停留所名,整理券番号,列1,列3\r\nA,1,170,-1\r\n")
                                          << std::vector<Where>{{1, 4, 0, 0}} << "「列2」のはずですが、「列3」です";
        QTest::newRow("own header words") << QByteArray("Stop,Ticket,1,2\r\nA,1,170\r\n")
                                          << std::vector<Where>{{1, 1, 0, 0}} << "「停留所名」のはずですが、「Stop」です";
        // The missing name is reported at field 2, where it belongs, although the line has just
        // one field.
        QTest::newRow("header of one name") << QByteArray("停留所名\r\nA\r\n") << std::vector<Where>{{1, 2, 0, 0}}
                                            << "「整理券番号」のはずですが、ありません";
        QTest::newRow("header with an empty name") << QByteArray("停留所名,整理券番号,,列1\r\n")
                                                   << std::vector<Where>{{1, 3, 0, 0}} << "3欄目が空です";
        QTest::newRow("発車 before 到着") << QByteArray("停留所名,整理券番号,発車,到着\r\n")
                                        << std::vector<Where>{{1, 4, 0, 0}} << "「到着」の位置が違います";
        QTest::newRow("到着 after 列1") << QByteArray("停留所名,整理券番号,列1,到着\r\n")
                                      << std::vector<Where>{{1, 4, 0, 0}} << "「到着」の位置が違います";
        // Dropping the mark and the line end leaves 152 names, so the added one is the 153rd.
        QTest::newRow("列151") << header(150, false).mid(3).chopped(2) + ",列151\r\n" << std::vector<Where>{{1, 153, 0, 0}}
                               << "「列151」は余分です";
        QTest::newRow("header on its second line") << QByteArray("\r\n停留所名,整理券番号,列2\r\n")
                                                   << std::vector<Where>{{2, 3, 0, 0}} << "「列1」のはずですが";
        // A file separated otherwise than its header says: each such line is named.
        QTest::newRow("semicolons without a header") << QByteArray("駅前;1;170\r\n終点;2;210\r\n")
                                                     << std::vector<Where>{{1, 1, 1, 0}, {2, 1, 2, 0}}
                                                     << "「;」で区切られているようですが、ファイルの区切りは「,」です";
        QTest::newRow("commas under a semicolon header") << QByteArray("停留所名;整理券番号\r\n駅前,1,170\r\n")
                                                         << std::vector<Where>{{2, 1, 1, 0}} << "ファイルの区切りは「;」です";
        QTest::newRow("tabs without a header") << QByteArray("駅前\t1\r\n") << std::vector<Where>{{1, 1, 1, 0}}
                                               << "タブで区切られている";
        QTest::newRow("unreadable time") << QByteArray("停留所名,整理券番号,到着\r\nA,1,7:99\r\n")
                                         << std::vector<Where>{{2, 3, 1, 0}} << "到着「7:99」は読めません";
        // A value out of range does not stop the row. The bad fare is listed as well, and as
        // column 1 although it is field 5, because two stops' columns come before it.
        QTest::newRow("latitude beyond 90") << QByteArray("停留所名,整理券番号,緯度,経度,列1\r\nA,1,91,0,x\r\n")
                                            << std::vector<Where>{{2, 3, 1, 0}, {2, 5, 1, 1}} << "緯度「91」";
        // The text up to the last comma makes 157 fields, the most allowed with all five stops'
        // columns, and the 5 is the 158th.
        QTest::newRow("too many after the stops' columns")
            << header().mid(3) + "A,1,,,,,," + QByteArray(149, ',') + ",5\r\n" << std::vector<Where>{{2, 158, 1, 0}}
            << "最大157欄: 停留所名、整理券番号、到着、発車、緯度、経度、キロ程、列1～列150";
    }
    void problemsWithTheirPlaces()
    {
        QFETCH(QByteArray, csv);
        QFETCH(std::vector<Where>, where);
        QFETCH(QString, mentions);
        const FareCsv::Parsed parsed = FareCsv::parse(QString::fromUtf8(csv).toUtf8());
        std::vector<Where> got;
        for (const FareFile::Problem& p : parsed.problems)
            got.push_back({p.line, p.field, p.record, p.column});
        // Each table row expects at least one problem, so once the sizes agree the list has a
        // front to look at below.
        QCOMPARE(got.size(), where.size());
        QVERIFY(got == where);
        QVERIFY2(parsed.problems.front().what.contains(mentions), qPrintable(parsed.problems.front().what));
    }

    void moreThan301StopsIsOneProblemAtStop302()
    {
        QByteArray csv = "停留所名,整理券番号\r\n";
        for (int r = 1; r <= 303; ++r)
            csv += "S" + QByteArray::number(r) + ",1\r\n";
        const FareCsv::Parsed parsed = FareCsv::parse(csv);
        QCOMPARE(parsed.problems.size(), std::size_t(1));
        QCOMPARE(parsed.problems.front().line, 303);
        QCOMPARE(parsed.problems.front().record, 0);
    }
};

RUVANO_TEST(TestFareCsv)
#include "tst_farecsv.moc"
