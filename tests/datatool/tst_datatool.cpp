// ruvano-data driven as people use it: the real executable on real files.
#include "TestRegistry.h"

#include "base/Cp932.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What one run of the tool left behind. status is the exit code after a normal exit, -1 when the
// run did not finish, and -1000 minus the reported code when it crashed, so a crash or timeout
// cannot pass for the 0, 1 or 2 that the tests expect.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// fileSizeLimit > 0 starts the tool with that limit on the size of the files it writes.
Run runTool(const QStringList& args, const QString& folder, rlim_t fileSizeLimit = 0)
{
    QProcess process;
    // The modifier runs in the child process before the tool is executed, so the limit binds the
    // tool and leaves the test process, which writes files too, unlimited. 0 stands for no limit.
    if (fileSizeLimit > 0)
        process.setChildProcessModifier([fileSizeLimit] {
            // The current limits are read first because setrlimit sets the soft and the hard one
            // together: a hard limit left at 0 would lie below the new soft limit and the call
            // would fail.
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = fileSizeLimit;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    process.setWorkingDirectory(folder);
    // setProcessEnvironment replaces the whole environment, so the system's is taken as the base.
    // LC_ALL fixes the language and encoding of system messages: the tests look for English texts
    // such as "File too large".
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(RUVANO_DATA_TOOL), args);
    // False after 30 seconds or when the tool could not be started. The empty Run then has status
    // -1, and the QProcess destructor kills a tool that is still running.
    if (!process.waitForFinished(30000))
        return {};
    return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1000 - process.exitCode(),
               QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// A file that cannot be opened gives an empty array, the same as an empty file. Two missing files
// would compare equal, so the tests check the tool's status before they compare.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE leave the function they stand in with a plain return, so this has to be
// void, and a failure here is recorded without ending the calling test. The file is closed on
// return, so the tool started next reads the whole content.
void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString fixture(const QString& name)
{
    return QStringLiteral(RUVANO_TEST_DATA_DIR "/datatool/") + name;
}

QString sample(const QString& name)
{
    return QStringLiteral(RUVANO_SOURCE_DIR "/data/samples/") + name;
}

} // namespace

// All tests share one work folder, and init() empties it of files before each test and data row. A
// test puts its input there, runs the tool in it and compares the files and messages that result;
// a _data slot supplies the rows of the slot it is named after.
class TestDataTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString inDir(const QString& name) const { return m_dir.filePath(name); }

    // Copies a file into the work folder under name and gives its path there.
    QString copied(const QString& from, const QString& name)
    {
        const QString to = inDir(name);
        // QFile::copy does not replace an existing file, so an earlier one is removed first. A
        // failed copy gives an empty path.
        QFile::remove(to);
        return QFile::copy(from, to) ? to : QString();
    }

    Run tool(const QStringList& args) { return runTool(args, m_dir.path()); }

private slots:
    void init()
    {
        // QDir::System adds special files to the list, so the FIFO made by checkReports() goes
        // too. Folders are not listed and stay, so a test that makes one has to remove it itself
        // where a later test would trip over it.
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::System))
            QFile::remove(inDir(name));
    }

    // A route to the spreadsheet form and back is the same file, byte for byte.
    void hy3ThroughCsvIsTheSameFile_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("encoding");
        for (const char* route : {"7.hy3", "12.hy3", "25.hy3"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 utf8").arg(route))) << sample(route) << "utf8";
            QTest::newRow(qPrintable(QStringLiteral("%1 cp932").arg(route))) << sample(route) << "cp932";
        }
        // An empty route tells the test to make the route itself from tricky.csv. With three
        // sample routes in two encodings this gives eight rows.
        QTest::newRow("tricky utf8") << QString() << "utf8";
        QTest::newRow("tricky cp932") << QString() << "cp932";
    }
    void hy3ThroughCsvIsTheSameFile()
    {
        QFETCH(QString, route);
        QFETCH(QString, encoding);
        if (route.isEmpty()) {
            QCOMPARE(tool({"from-csv", fixture("tricky.csv"), "-o", inDir("tricky.hy3")}).status, 0);
            route = inDir("tricky.hy3");
        }
        const QString hy3 = copied(route, QStringLiteral("route.hy3"));
        const Run toCsv = tool({"to-csv", hy3, "--encoding", encoding});
        QCOMPARE(toCsv.status, 0);
        QVERIFY(QFileInfo::exists(inDir("route.csv")));
        // Without the removal, a from-csv that wrote nothing would leave the copy in place, and
        // the comparison below would hold for the wrong reason. from-csv is given no encoding and
        // has to recognise both by itself.
        QVERIFY(QFile::remove(hy3));
        const Run fromCsv = tool({"from-csv", "route.csv"});
        QVERIFY2(fromCsv.status == 0, qPrintable(fromCsv.err));
        QCOMPARE(bytesOf(hy3), bytesOf(route));
    }

    // The spreadsheet form to a route and back is the same CSV.
    void csvThroughHy3IsTheSameCsv_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("UTF-8 with BOM") << fixture("tricky.csv") << QStringList{};
        QTest::newRow("code page 932") << fixture("tricky-cp932.csv") << QStringList{"--encoding", "cp932"};
    }
    void csvThroughHy3IsTheSameCsv()
    {
        QFETCH(QString, csv);
        QFETCH(QStringList, options);
        QCOMPARE(tool({"from-csv", csv, "-o", inDir("t.hy3")}).status, 0);
        QCOMPARE(tool(QStringList{"to-csv", "t.hy3", "-o", "back.csv"} + options).status, 0);
        QCOMPARE(bytesOf(inDir("back.csv")), bytesOf(csv));
    }

    // What people write by hand: left-out trailing columns, LF, either encoding.
    void handWrittenCsvGivesTheTrickyRoute_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("found");
        QTest::newRow("UTF-8 without BOM") << fixture("short.csv") << "UTF-8として";
        QTest::newRow("code page 932") << fixture("short-cp932.csv") << "CP932として";
    }
    void handWrittenCsvGivesTheTrickyRoute()
    {
        QFETCH(QString, csv);
        QFETCH(QString, found);
        const Run run = tool({"from-csv", csv, "-o", "hand.hy3"});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(found), qPrintable(run.out));
        QCOMPARE(tool({"from-csv", fixture("tricky.csv"), "-o", "tricky.hy3"}).status, 0);
        QCOMPARE(bytesOf(inDir("hand.hy3")), bytesOf(inDir("tricky.hy3")));
    }

    void refusedCsvNamesEveryProblemAndWritesNothing()
    {
        const QString csv = copied(fixture("refused.csv"), "refused.csv");
        const Run run = tool({"from-csv", "refused.csv"});
        QCOMPARE(run.status, 1);
        QVERIFY(!QFileInfo::exists(inDir("refused.hy3")));
        const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList expected{
            "refused.csv:3:1: 停留所名「バス停한국」の4文字目「한」はシフトJIS(コードページ932)で表せません。",
            "refused.csv:4:2: 70000は16ビットの範囲(-32768～32767)を超えています。",
            "refused.csv:4:3: 「abc」は整数ではありません。",
            "refused.csv:5:153: 欄が多すぎます(153欄、最大152欄: 停留所名、整理券番号、列1～列150)。",
            "refused.csv:6:1: 引用符(\")が閉じられないままファイルが終わっています。"};
        QCOMPARE(lines.mid(0, expected.size()), expected);
        QCOMPARE(tool({"check", csv}).status, 1);
    }

    // Broken spreadsheet forms are refused by from-csv and check alike, at the line and
    // field where they go wrong; others separated as their header says are read.
    void csvHeaderAndSeparators_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("err");
        const QByteArray fine = "停留所名,整理券番号,列1,列2\r\n駅前,1,170,-1\r\n終点,2,210,170\r\n";
        QTest::newRow("comma") << fine << "";
        QTest::newRow("semicolon") << QByteArray(fine).replace(',', ';') << "";
        QTest::newRow("tab") << QByteArray(fine).replace(',', '\t') << "";
        QTest::newRow("整理券番号 column deleted")
            << QByteArray("停留所名,列1,列2\r\n駅前,170,-1\r\n終点,210,170\r\n")
            << "in.csv:1:2: 見出しの2欄目は「整理券番号」のはずですが、「列1」です。";
        QTest::newRow("semicolons read as names")
            << QByteArray("駅前;1;170;-1\r\n終点;2;210;170\r\n") << "in.csv:1:1: この行は「;」で区切られているようですが";
    }
    void csvHeaderAndSeparators()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, err);
        put(inDir("in.csv"), csv);
        const Run from = tool({"from-csv", "in.csv"});
        const Run check = tool({"check", "in.csv"});
        // err is compared as a prefix. For the readable files it is empty and matches anything, so
        // there the status checks below decide.
        QVERIFY2(from.err.left(err.size()) == err && check.err.left(err.size()) == err, qPrintable(from.err + check.err));
        QCOMPARE(from.status, err.isEmpty() ? 0 : 1);
        QCOMPARE(check.status, err.isEmpty() ? 0 : 1);
        QCOMPARE(QFileInfo::exists(inDir("in.hy3")), err.isEmpty());
        if (err.isEmpty()) {
            put(inDir("comma.csv"), "停留所名,整理券番号,列1,列2\r\n駅前,1,170,-1\r\n終点,2,210,170\r\n");
            QCOMPARE(tool({"from-csv", "comma.csv"}).status, 0);
            QCOMPARE(bytesOf(inDir("in.hy3")), bytesOf(inDir("comma.hy3")));
        }
    }

    // A route's times, places and distances go into its CSV and come back beside the
    // route written from it; a CSV whose columns for them are empty leaves the file
    // already there alone.
    void stopsTravelWithTheCsv_data()
    {
        QTest::addColumn<QByteArray>("stops");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("times and places")
            << QByteArray("row,arrival,departure,latitude,longitude,km\n1,,7:00:00,35.5,139.25,0\n3,7:05:00,7:06:00,,,1.2\n")
            << false;
        QTest::newRow("none in the CSV") << QByteArray("row,arrival,departure,latitude,longitude,km\n2,,8:00:00,,,\n")
                                         << true;
    }
    void stopsTravelWithTheCsv()
    {
        QFETCH(QByteArray, stops);
        QFETCH(bool, cleared);
        copied(sample("7.hy3"), "7.hy3");
        put(inDir("7.hy3.stops"), stops);
        QCOMPARE(tool({"to-csv", "7.hy3"}).status, 0);
        const QString csv = QString::fromUtf8(bytesOf(inDir("7.csv")));
        const QString header = csv.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(header.contains(QStringLiteral("停留所名,整理券番号,到着,発車,緯度,経度,キロ程,列1,")), qPrintable(header));
        if (cleared) {
            QString emptied;
            for (const QString& line : csv.split(QStringLiteral("\r\n"))) {
                QStringList fields = line.split(QLatin1Char(','));
                // Fields 2 to 6 are arrival, departure, latitude, longitude and distance. The
                // header keeps its names; it was cut at the line feed and still ends in a carriage
                // return, which chopped(1) takes off. The size check covers the empty piece after
                // the last line end.
                for (int f = 2; f < 7 && f < fields.size() && line != header.chopped(1); ++f)
                    fields[f].clear();
                emptied += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
            }
            // split() gives an empty piece after the final line end, and the loop ends that one
            // too: "a", "b" and "" come out with three line ends instead of two. chopped(2)
            // removes the extra CR LF.
            put(inDir("7.csv"), emptied.chopped(2).toUtf8());
        }
        const Run run = tool({"from-csv", "7.csv", "-o", "back.hy3"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(bytesOf(inDir("back.hy3")), bytesOf(sample("7.hy3")));
        QCOMPARE(QFileInfo::exists(inDir("back.hy3.stops")), !cleared);
        if (!cleared)
            QCOMPARE(bytesOf(inDir("back.hy3.stops")), stops);
        // The second run meets a side file that is already there. With values in the CSV it is
        // replaced; with empty columns it must still read "kept", so the two sides of the
        // comparison are equal in both rows.
        put(inDir("back.hy3.stops"), "kept");
        QCOMPARE(tool({"from-csv", "7.csv", "-o", "back.hy3"}).status, 0);
        QCOMPARE(bytesOf(inDir("back.hy3.stops")) == "kept", cleared);
    }

    // file is the path of a finished file or a bare name that checkReports() may build content
    // for. out and err are parts of the two output streams; an empty one matches anything.
    void checkReports_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("sample route") << sample("12.hy3") << 0 << "運賃データ 42停留所、問題はありません" << "";
        QTest::newRow("sample list") << sample("12tp.csv") << 0 << "放送用データ(文字コード CP932) 46行" << "";
        QTest::newRow("UTF-8 CSV") << fixture("tricky.csv") << 0 << "運賃表CSV(文字コード UTF-8 (BOM)) 5停留所" << "";
        QTest::newRow("cut route") << "cut.hy3" << 1 << "1件の問題"
                                   << "cut.hy3: 区間2 (バイト位置 308): データが途中で終わっています";
        QTest::newRow("route without extension") << "route" << 0 << "運賃データ 2停留所" << "";
        QTest::newRow("-1 after a fare") << "minus.csv" << 1 << "1件の問題" << "minus.csv:3:3: 列1は";
        QTest::newRow("list in neither encoding") << "9tp.csv" << 1 << "文字コード CP932"
                                                  << "9tp.csv:2:1: シフトJIS(コードページ932)でもUTF-8でもないバイト";
        QTest::newRow("UTF-8 list") << "8tp.utf8.csv" << 0 << "文字コード UTF-8 (BOM)" << "";
        QTest::newRow("stops side file") << "3.hy3.stops" << 0 << "停留所の時刻と位置 2行、問題はありません" << "";
        QTest::newRow("stops with faults") << "4.hy3.stops" << 1 << "2件の問題"
                                           << "4.hy3.stops:3:3: 発車時刻「7:99」は読めません";
        // Opening a FIFO for reading normally waits for a writer, and there is none. A tool that
        // waited would run into the 30-second limit and give -1 instead of 1.
        QTest::newRow("a FIFO") << "fifo.hy3" << 1 << "" << "通常のファイルではありません";
        QTest::newRow("missing") << "none.csv" << 1 << "" << "ファイルがありません";
        QTest::newRow("fare CSV without a header") << "30.csv" << 1 << "運賃表CSV" << "30.csv:2:3:";
        QTest::newRow("fare CSV of 302 stops") << "302.csv" << 1 << "運賃表CSV" << "302.csv:";
    }
    void checkReports()
    {
        QFETCH(QString, file);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        if (file == QLatin1String("cut.hy3")) {
            // Two stops are announced, but the second is cut. The first row takes 2 bytes of name
            // length, 2 of name and 302 of numbers, so the second starts at 2 + 306 = 308, the
            // position the message gives, and only 2 bytes of it follow. The explicit length keeps
            // the zero bytes, and the split literal keeps "ab" out of the hex escape.
            QByteArray bytes("\x02\x00\x02\x00" "ab", 6);
            bytes += QByteArray(302, '\0') + QByteArray("\x00\x00", 2);
            put(inDir(file), bytes);
        } else if (file == QLatin1String("route")) {
            // With an empty name a row takes 2 + 302 = 304 bytes, so this is a complete route of
            // two stops. The file name has no extension, so check has to recognise the route by
            // its content.
            QByteArray bytes("\x02\x00", 2);
            bytes += QByteArray(2 * 304, '\0');
            put(inDir(file), bytes);
        } else if (file == QLatin1String("minus.csv")) {
            put(inDir(file), "停留所名,整理券番号\nA,1,170\nB,2,-1\n");
        } else if (file == QLatin1String("9tp.csv")) {
            put(inDir(file), Cp932::fromUnicode(QStringLiteral("次は駅前,1,0\r\n")) + "\xFF\xFE,0,0\r\n");
        } else if (file == QLatin1String("8tp.utf8.csv")) {
            put(inDir(file), "\xEF\xBB\xBF" + QStringLiteral("次は駅前,1,0\r\n").toUtf8());
        } else if (file == QLatin1String("3.hy3.stops")) {
            put(inDir(file), "row,arrival,departure,latitude,longitude,km\n1,,7:00,35,139,0\n2,7:05,,,,1.2\n");
        } else if (file == QLatin1String("4.hy3.stops")) {
            put(inDir(file), "row,arrival,departure,latitude,longitude,km\n1,,7:10,,,\n2,,7:99,,,\n3,7:05,,,,\n");
        } else if (file == QLatin1String("30.csv")) {
            put(inDir(file), "駅前,1,170\n本町,2,1７0\n");
        } else if (file == QLatin1String("302.csv")) {
            QByteArray csv = "停留所名,整理券番号,列1\n";
            for (int r = 1; r <= 302; ++r)
                csv += "停留所" + QByteArray::number(r) + "," + QByteArray::number(r) + ",100\n";
            put(inDir(file), csv);
        } else if (file == QLatin1String("fifo.hy3")) {
            QCOMPARE(::mkfifo(QFile::encodeName(inDir(file)).constData(), 0600), 0);
        }
        const Run run = tool({"check", file});
        QVERIFY2(run.status == status, qPrintable(run.out + run.err));
        QVERIFY2(run.out.contains(out), qPrintable(run.out));
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        // err is empty for the rows with status 0, and the check above then passes with anything,
        // so this line is what proves that stderr stayed empty.
        if (status == 0)
            QCOMPARE(run.err, QString());
    }

    void listsConvertBothWays_data()
    {
        QTest::addColumn<QString>("list");
        for (const char* route : {"7tp.csv", "12tp.csv", "25tp.csv"})
            QTest::newRow(route) << sample(route);
    }
    void listsConvertBothWays()
    {
        QFETCH(QString, list);
        const QString input = copied(list, QStringLiteral("5tp.csv"));
        QCOMPARE(tool({"tp-to-utf8", "5tp.csv"}).status, 0);
        const QByteArray utf8 = bytesOf(inDir("5tp.utf8.csv"));
        QCOMPARE(utf8, "\xEF\xBB\xBF" + Cp932::toUnicode(bytesOf(list)).toUtf8());
        QVERIFY(QFile::remove(input));
        QCOMPARE(tool({"tp-from-utf8", "5tp.utf8.csv"}).status, 0);
        QCOMPARE(bytesOf(input), bytesOf(list));
    }

    void listWithCharactersCodePage932LacksIsRefused()
    {
        // Lists do not treat quotes as the fare CSV does: the comma inside them still starts field
        // 2, and the quote counts as a character. Characters are counted from the start of the
        // line, so 안 is number 2 and 하, after the quote, two letters, a comma and a space, is
        // number 6.
        put(inDir("6tp.utf8.csv"), QStringLiteral("次は駅前,1,0\r\n\"안녕, 하세요\",0,0\r\n").toUtf8());
        const Run run = tool({"tp-from-utf8", "6tp.utf8.csv"});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.startsWith("6tp.utf8.csv:2:1: 2文字目「안」"), qPrintable(run.err));
        QVERIFY(run.err.contains("6tp.utf8.csv:2:2: 6文字目「하」"));
        QVERIFY(!QFileInfo::exists(inDir("6tp.csv")));
    }

    // Both conversions and the check name every problem of a list in one pass, and the
    // look-alikes that are written in their code-page-932 form are named as notes.
    void everyProblemOfAListInOnePass()
    {
        const QString list = QStringLiteral("次は〜駅前,x,1\r\n안,1,y\r\n\"녕\",z,w\r\n");
        put(inDir("6tp.utf8.csv"), list.toUtf8());
        const Run run = tool({"tp-from-utf8", "6tp.utf8.csv"});
        QCOMPARE(run.status, 1);
        const QStringList expected{"6tp.utf8.csv:1:2:", "6tp.utf8.csv:2:1:", "6tp.utf8.csv:2:3:", "6tp.utf8.csv:3:1:",
                                   "6tp.utf8.csv:3:2:", "6tp.utf8.csv:3:3:"};
        for (const QString& place : expected)
            QVERIFY2(run.err.contains(place), qPrintable(place + "\n" + run.err));
        // Notes go to the standard output, even in a refused run. In a note the second number is
        // the character's place in the line, here the third, while in the problems above it is the
        // field.
        QVERIFY2(run.out.contains("6tp.utf8.csv:1:3: 「〜」を「～」として書きます。"), qPrintable(run.out));
        QVERIFY(!QFileInfo::exists(inDir("6tp.csv")));

        put(inDir("5tp.csv"), Cp932::fromUnicode(QStringLiteral("次は,x,1\r\nあ,1,y\r\nい,z,w\r\n")));
        const Run check = tool({"check", "5tp.csv"});
        QCOMPARE(check.status, 1);
        QVERIFY2(check.out.contains("4件の問題"), qPrintable(check.out));
        QVERIFY(check.err.contains("5tp.csv:3:2:") && check.err.contains("5tp.csv:3:3:"));

        put(inDir("7tp.utf8.csv"), QStringLiteral("次は〜駅前−北口,1,1\r\n").toUtf8());
        QCOMPARE(tool({"tp-from-utf8", "7tp.utf8.csv"}).status, 0);
        QCOMPARE(bytesOf(inDir("7tp.csv")), Cp932::fromUnicode(QStringLiteral("次は～駅前－北口,1,1\r\n")));
    }

    void inputIsNeverOverwritten_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("to-csv onto itself") << QStringList{"to-csv", "r.hy3", "-o", "r.hy3"};
        QTest::newRow("to-csv onto itself by another path") << QStringList{"to-csv", "r.hy3", "-o", "./r.hy3"};
        QTest::newRow("from-csv onto its input") << QStringList{"from-csv", "r.hy3", "--output=r.hy3"};
    }
    void inputIsNeverOverwritten()
    {
        QFETCH(QStringList, args);
        copied(sample("7.hy3"), "r.hy3");
        const Run run = tool(args);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("入力"), qPrintable(run.err));
        QCOMPARE(bytesOf(inDir("r.hy3")), bytesOf(sample("7.hy3")));
    }

    void existingOutputIsReplaced()
    {
        copied(sample("7.hy3"), "7.hy3");
        put(inDir("7.csv"), "old");
        QCOMPARE(tool({"to-csv", "7.hy3"}).status, 0);
        QVERIFY(bytesOf(inDir("7.csv")).startsWith("\xEF\xBB\xBF"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);
    }

    void outputFailuresAreNamed_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("says");
        QTest::newRow("file-size limit") << "limit" << "File too large";
        QTest::newRow("read-only output") << "read-only" << "読み取り専用";
        QTest::newRow("output is a folder") << "folder" << "通常のファイルではありません";
    }
    // A write that cannot be done ends the tool with its reason (never a signal, never
    // "Unknown error") and leaves the old output as it was.
    void outputFailuresAreNamed()
    {
        QFETCH(QString, failure);
        QFETCH(QString, says);
        copied(sample("12.hy3"), "12.hy3");
        const QString output = inDir("12.csv");
        if (failure == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(output));
        } else {
            put(output, "old");
            if (failure == QLatin1String("read-only"))
                QVERIFY(QFile::setPermissions(output, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        // Taken after the old output is in place, so the same list afterwards means that no
        // visible file was added or removed. Hidden files are not listed.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // 4096 bytes has to be less than the CSV of this 42-stop route, or the run would succeed.
        // Going over the limit raises SIGXFSZ, which ends a process by default; the tool must
        // outlive it to report the error.
        const Run run = runTool({"to-csv", "12.hy3"}, m_dir.path(), failure == QLatin1String("limit") ? 4096 : 0);
        QVERIFY2(run.status == 1, qPrintable(QString::number(run.status) + run.err));
        QVERIFY2(run.err.contains(says) && !run.err.contains("Unknown error"), qPrintable(run.err));
        if (failure != QLatin1String("folder"))
            QCOMPARE(bytesOf(output), QByteArray("old"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QFile::setPermissions(output, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QDir().rmdir(output);
    }

    void fileSizeLimitLeavesNoOutput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("input");
        QTest::newRow("to-csv") << QStringList{"to-csv", "12.hy3"} << "12.hy3";
        QTest::newRow("from-csv") << QStringList{"from-csv", "tricky.csv"} << "tricky.csv";
        QTest::newRow("tp-to-utf8") << QStringList{"tp-to-utf8", "12tp.csv"} << "12tp.csv";
        QTest::newRow("tp-from-utf8") << QStringList{"tp-from-utf8", "12tp.utf8.csv"} << "12tp.utf8.csv";
    }
    // Under a file-size limit every command ends with its reason instead of being killed,
    // and its output is not there at all, not even in part.
    void fileSizeLimitLeavesNoOutput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, input);
        if (input == QLatin1String("tricky.csv"))
            copied(fixture(input), input);
        else if (input == QLatin1String("12tp.utf8.csv"))
            QCOMPARE(tool({"tp-to-utf8", copied(sample("12tp.csv"), "12tp.csv")}).status, 0);
        else
            copied(sample(input), input);
        // For tp-from-utf8, 12tp.csv is the output name, and the preparation left a file there. It
        // has to go, or the comparison below could not show that no output appears.
        if (input != QLatin1String("12tp.csv"))
            QFile::remove(inDir("12tp.csv"));
        const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Each output must be larger than 100 bytes for the limit to bite: the route of tricky.csv
        // with its 5 stops, for one, takes at least 2 + 5 * 304 = 1522.
        const Run run = runTool(args, m_dir.path(), 100);
        QVERIFY2(run.status == 1, qPrintable(QString::number(run.status) + run.err));
        QVERIFY2(run.err.contains("File too large"), qPrintable(run.err));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // A full disk is named as the system names it, the old output is kept and no part of
    // the new one is left: the output goes to a small file system of its own, mounted in
    // a mount namespace of the run (a user namespace too when not root).
    void fullDiskIsNamed()
    {
        copied(sample("12.hy3"), "12.hy3");
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("full")));
        QStringList unshare{QStringLiteral("--mount")};
        if (::geteuid() != 0)
            unshare = QStringList{QStringLiteral("--user"), QStringLiteral("--map-root-user")} + unshare;
        // In the namespace: mount, put an old output there, convert onto it, show what is
        // left; the tool's status is the script's.
        const QString script = QStringLiteral(
            "mount -t tmpfs -o size=4k tmpfs full || exit 99; printf old > full/12.csv; "
            "\"$0\" to-csv 12.hy3 -o full/12.csv 2>&1; status=$?; echo; ls -A full; cat full/12.csv; exit $status");
        QProcess run;
        run.setWorkingDirectory(m_dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        run.setProcessEnvironment(env);
        // sh -c takes the first argument after the script as $0, which is how the tool's path gets
        // in. With 4 KiB pages the file system has a single page and the old output occupies it,
        // so the new one finds no room. The mount goes away with the namespace when the run ends.
        run.start(QStringLiteral("unshare"),
                  unshare + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral(RUVANO_DATA_TOOL)});
        QVERIFY(run.waitForFinished(30000));
        const QString said = QString::fromUtf8(run.readAllStandardOutput());
        // Where namespaces or mounts are not permitted, unshare ends with nothing on the standard
        // output or the script gives 99. Neither says anything about the tool, so the test is
        // skipped.
        if (run.exitStatus() != QProcess::NormalExit || run.exitCode() == 99 || said.isEmpty())
            QSKIP("a file system cannot be mounted here");
        QVERIFY2(run.exitCode() == 1, qPrintable(said));
        QVERIFY2(said.contains("No space left on device") && !said.contains("Unknown error"), qPrintable(said));
        // echo put a line break before the listing, and ls -A shows hidden files too, so this
        // ending proves that the old output is the only file left and still holds its content.
        QVERIFY2(said.endsWith(QStringLiteral("\n12.csv\nold")), qPrintable(said));
    }

    // Thousands of bad cells print the first hundred and how many more there are.
    void problemsPerFileAreCapped()
    {
        // Each of the 150 rows has two bad cells, x and y, which makes 300 problems. 100 are
        // printed and one line sums up the other 200, hence 101 lines.
        QByteArray csv = "停留所名,整理券番号,列1,列2\n";
        for (int r = 1; r <= 150; ++r)
            csv += "A,x,y,1\n";
        put(inDir("bad.csv"), csv);
        const Run run = tool({"check", "bad.csv"});
        QCOMPARE(run.status, 1);
        const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 101);
        QVERIFY2(lines.last().contains("ほかに200件") && lines.last().contains("300件"), qPrintable(lines.last()));
    }

    // Wrong usage gives 2, a failed piece of work gives 1. None of the input files named here is
    // created, so the arguments have to be judged before the input is opened; a missing file alone
    // would give 1.
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "使い方: ruvano-data";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "ruvano-data 1.";
        QTest::newRow("nothing") << QStringList{} << 2 << "コマンドがありません";
        QTest::newRow("unknown command") << QStringList{"convert", "a"} << 2 << "知らないコマンド";
        QTest::newRow("unknown option") << QStringList{"to-csv", "a.hy3", "-x"} << 2 << "知らないオプション";
        QTest::newRow("bad encoding") << QStringList{"to-csv", "a.hy3", "--encoding", "latin1"} << 2 << "utf8 か cp932";
        QTest::newRow("encoding for from-csv") << QStringList{"from-csv", "a.csv", "--encoding=cp932"} << 2
                                               << "to-csv のオプション";
        QTest::newRow("no value") << QStringList{"to-csv", "a.hy3", "-o"} << 2 << "値がありません";
        QTest::newRow("empty value") << QStringList{"to-csv", "a.hy3", "-o", ""} << 2 << "値がありません";
        QTest::newRow("two inputs") << QStringList{"check", "a", "b"} << 2 << "1つです";
        QTest::newRow("no input") << QStringList{"from-csv"} << 2 << "入力ファイルがありません";
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        const Run run = tool(args);
        QCOMPARE(run.status, status);
        QVERIFY2((run.out + run.err).contains(says), qPrintable(run.out + run.err));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so moc's output for it has to be included
// here, after the class, or its meta-object would be missing at link time.
RUVANO_TEST(TestDataTool)
#include "tst_datatool.moc"
