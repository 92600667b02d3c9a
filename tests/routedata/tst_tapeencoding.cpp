// The encodings of announcement lists people write, and writing a list back.
#include "FixtureFiles.h"
#include "TestRegistry.h"

#include "base/Cp932.h"
#include "routedata/TapeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Lets the expected encoding be a typed column of the tables below.
Q_DECLARE_METATYPE(TapeFile::Encoding)

namespace {

using Entries = std::vector<TapeEntry>;

// An unreadable file comes back as an empty array, so it looks the same as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The form of std::equal with both end iterators also returns false when the lengths differ, so a
// lost or an extra entry is noticed.
bool sameEntries(const Entries& a, const Entries& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.text == y.text && x.stepFlag == y.stepFlag && x.soundFlag == y.soundFlag;
    });
}

QString samplePath(const char* route)
{
    return QStringLiteral(RUVANO_SOURCE_DIR "/data/samples/%1tp.csv").arg(QLatin1String(route));
}

} // namespace

// Reading comes first (which encoding is chosen, and that it does not change the entries), then
// writing and what it refuses, then check, which points out faults by line and field. The methods
// share one temporary folder and therefore use different file names in it.
class TapeEncodingTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void detection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TapeFile::Encoding>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<QString>("text");
        const QString greeting = QStringLiteral("ご乗車ありがとうございます");
        // A byte order mark settles the encoding before the content is looked at.
        QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + greeting.toUtf8() + ",0,3\r\n" << TapeFile::Encoding::Utf8
                                        << true << greeting;
        // Without a mark the bytes themselves decide: they are valid UTF-8 and go beyond ASCII.
        QTest::newRow("UTF-8 without BOM") << greeting.toUtf8() + ",0,3\n" << TapeFile::Encoding::Utf8 << false
                                           << greeting;
        QTest::newRow("BOM and ASCII only") << QByteArray("\xEF\xBB\xBFnext,1,0") << TapeFile::Encoding::Utf8 << true
                                            << QStringLiteral("next");
        // Plain ASCII has the same bytes in both encodings, so the text cannot show which was
        // meant. Code page 932 is the expected answer, unless a byte order mark stands in front as
        // in the row above.
        QTest::newRow("ASCII only") << QByteArray("next,1,0\r\n") << TapeFile::Encoding::Cp932 << false
                                    << QStringLiteral("next");
        QTest::newRow("code page 932") << Cp932::fromUnicode(greeting + QStringLiteral("～,0,3\r\n"))
                                       << TapeFile::Encoding::Cp932 << false << greeting + QStringLiteral("～");
        // The comma comes where a third byte should complete the character, so the bytes are not
        // valid UTF-8. The whole list then falls back to code page 932, and the text is whatever
        // those bytes mean there.
        QTest::newRow("UTF-8 cut in a character") << QByteArray("\xE6\xAC\xA1\xE3\x81,0,0")
                                                  << TapeFile::Encoding::Cp932 << false
                                                  << Cp932::toUnicode("\xE6\xAC\xA1\xE3\x81");
        // FF and FE fit neither encoding. The list still loads, with one replacement character for
        // each of the two bytes, and the ASCII letter after them survives.
        QTest::newRow("neither") << QByteArray("\xFF\xFE\x41,0,0") << TapeFile::Encoding::Cp932 << false
                                 << QString(2, QChar::ReplacementCharacter) + QLatin1Char('A');
    }
    void detection()
    {
        QFETCH(QByteArray, bytes);
        const TapeFile::Result result = TapeFile::read(bytes);
        QCOMPARE(int(result.outcome), int(TapeFile::Outcome::Loaded));
        // QTEST compares with the table column of that name, so no QFETCH is needed for it.
        QTEST(result.encoding, "encoding");
        QTEST(result.byteOrderMark, "bom");
        QTEST(result.entries.at(0).text, "text");
    }

    // The simulator reads a list saved as UTF-8 exactly as the one in code page 932.
    void utf8ListReadsAsTheSample_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("bom");
        for (const char* route : {"7", "12", "25"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 with BOM").arg(route))) << samplePath(route) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 without BOM").arg(route))) << samplePath(route) << false;
        }
    }
    void utf8ListReadsAsTheSample()
    {
        QFETCH(QString, path);
        QFETCH(bool, bom);
        const TapeFile::Result sample = TapeFile::read(path);
        // Builds the UTF-8 twin from the sample's own bytes, so both lists hold the same text and
        // differ only in encoding.
        QByteArray utf8 = Cp932::toUnicode(fileBytes(path)).toUtf8();
        // Without the mark, the reader has to recognise UTF-8 from the characters, which works
        // only because the text goes beyond ASCII.
        if (bom)
            utf8.prepend("\xEF\xBB\xBF");
        const QString copy = m_dir.filePath(QStringLiteral("utf8tp.csv"));
        FixtureFiles::writeBytes(copy, utf8);
        const TapeFile::Result read = TapeFile::read(copy);
        QCOMPARE(read.encoding, TapeFile::Encoding::Utf8);
        QCOMPARE(read.count, sample.count);
        QVERIFY(sameEntries(read.entries, sample.entries));
    }

    // An empty expected line stands for a refusal. An entry with empty text is no refusal: it
    // still yields a line with its two flags.
    void encodeWritesLinesTheReaderReadsBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << QStringLiteral("次は駅前です") << Cp932::fromUnicode(QStringLiteral("次は駅前です,1,-1\r\n"));
        // A comma in the text would end the field early, so the text is put in quotes.
        QTest::newRow("comma quoted") << QStringLiteral("次は、市役所前, 東口") << Cp932::fromUnicode(QStringLiteral("\"次は、市役所前, 東口\",1,-1\r\n"));
        // Blanks at the ends need quotes as well, to come back unchanged.
        QTest::newRow("blanks kept") << QStringLiteral(" 駅前 ") << Cp932::fromUnicode(QStringLiteral("\" 駅前 \",1,-1\r\n"));
        // A quote inside the text is left as it is, and the text needs no quotes around it.
        QTest::newRow("inner quote") << QStringLiteral("「a\"b」") << Cp932::fromUnicode(QStringLiteral("「a\"b」,1,-1\r\n"));
        // A quote at the very start would open a quoted field when read, so this text cannot be
        // written.
        QTest::newRow("starts with a quote") << QStringLiteral("\"") << QByteArray();
        QTest::newRow("empty") << QString() << QByteArray(",1,-1\r\n");
    }
    void encodeWritesLinesTheReaderReadsBack()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, line);
        const Entries entries{{text, 1, -1}};
        std::vector<TapeFile::Problem> problems;
        const QByteArray bytes = TapeFile::encode(entries, TapeFile::Encoding::Cp932, &problems);
        QCOMPARE(bytes, line);
        // Output and problems exclude each other: a line comes without problems, and a refusal
        // must give at least one.
        QCOMPARE(problems.empty(), !line.isEmpty());
        // The exact bytes are not enough; the reader must also turn them back into the same text
        // and flags.
        if (!line.isEmpty())
            QVERIFY(sameEntries(TapeFile::read(bytes).entries, entries));
    }

    void encodeProblems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TapeFile::Encoding>("encoding");
        QTest::addColumn<QString>("mentions");
        // Refused in UTF-8 too, since a line break would split the entry in two whatever the
        // encoding.
        QTest::newRow("line break") << QStringLiteral("次は\n駅前") << TapeFile::Encoding::Utf8 << QStringLiteral("改行");
        QTest::newRow("Hangul") << QStringLiteral("次は한") << TapeFile::Encoding::Cp932 << QStringLiteral("3文字目「한」");
        // The comma calls for quotes around the text, but the text contains a quote itself, so
        // neither way of writing it works.
        QTest::newRow("comma and quote") << QStringLiteral("a,\"b") << TapeFile::Encoding::Cp932 << QStringLiteral("\"");
    }
    void encodeProblems()
    {
        QFETCH(QString, text);
        QFETCH(TapeFile::Encoding, encoding);
        QFETCH(QString, mentions);
        std::vector<TapeFile::Problem> problems;
        const Entries entries{{QStringLiteral("ok"), 0, 0}, {text, 0, 0}};
        QVERIFY(TapeFile::encode(entries, encoding, &problems).isEmpty());
        QCOMPARE(problems.size(), std::size_t(1));
        QCOMPARE(problems.front().line, 2);
        QVERIFY2(problems.front().what.contains(mentions), qPrintable(problems.front().what));
    }

    void encodeInUtf8KeepsWhatCodePage932Lacks()
    {
        const Entries entries{{QStringLiteral("한국어 안내"), 1, 0}};
        const QByteArray bytes = TapeFile::encode(entries, TapeFile::Encoding::Utf8);
        // The mark makes the reader choose UTF-8 without having to judge the content.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(sameEntries(TapeFile::read(bytes).entries, entries));
    }

    // Holds only if the writer's default encoding, quoting and line ends are those of the samples,
    // because no encoding is passed to writeFile.
    void samplesWriteBackByteForByte_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* route : {"7", "12", "25"})
            QTest::newRow(route) << samplePath(route);
    }
    void samplesWriteBackByteForByte()
    {
        QFETCH(QString, path);
        const QString copy = m_dir.filePath(QStringLiteral("copytp.csv"));
        // writeFile returns a reason only on failure, so the negation asserts success.
        QVERIFY(!TapeFile::writeFile(copy, TapeFile::read(path).entries));
        QCOMPARE(fileBytes(copy), fileBytes(path));
    }

    void writeFileKeepsTheOldFileOnAProblem()
    {
        const QString path = m_dir.filePath(QStringLiteral("keeptp.csv"));
        QVERIFY(!TapeFile::writeFile(path, {{QStringLiteral("元の放送"), 0, 0}}));
        const QByteArray before = fileBytes(path);
        const std::optional<QString> reason = TapeFile::writeFile(path, {{QStringLiteral("새"), 0, 0}});
        QVERIFY(reason);
        QVERIFY(reason->contains(QStringLiteral("1行目")));
        QCOMPARE(fileBytes(path), before);
        // Exactly one match means that no partly written file with a longer name was left beside
        // the target.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("keeptp.csv*")}, QDir::Files).size(), 1);
    }

    void check_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QList<int>>("fields");
        QTest::newRow("clean") << Cp932::fromUnicode(QStringLiteral("次は駅前,1,0\r\n終点,0,0\r\n")) << QList<int>{}
                               << QList<int>{};
        QTest::newRow("bytes of neither") << QByteArray("ok,0,0\r\nab,1,\xFF\r\n") << QList<int>{2, 2}
                                          << QList<int>{3, 3};
        // The mark has already settled on UTF-8, so a broken character is reported here, whereas
        // without a mark it would send the list to code page 932.
        QTest::newRow("bad UTF-8 after a BOM") << QByteArray("\xEF\xBB\xBF\xE6\xAC,0,0\n") << QList<int>{1}
                                               << QList<int>{1};
        QTest::newRow("flags") << QByteArray("a,x,0\nb,0,70000\nc,1,1\n") << QList<int>{1, 2} << QList<int>{2, 3};
    }
    void check()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, lines);
        QFETCH(QList<int>, fields);
        QList<int> gotLines;
        QList<int> gotFields;
        // The two lists grow side by side, so the same index in both describes one problem, and
        // the order of reporting is tested too.
        for (const TapeFile::Problem& problem : TapeFile::check(bytes)) {
            QVERIFY(!problem.what.isEmpty());
            gotLines << problem.line;
            gotFields << problem.field;
        }
        QCOMPARE(gotLines, lines);
        QCOMPARE(gotFields, fields);
    }
};

RUVANO_TEST(TapeEncodingTest)
#include "tst_tapeencoding.moc"
