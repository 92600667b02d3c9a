/*
 * Checks the plug-in reader and its text templates directly, without drawing. Documents are built
 * in memory or loaded from the samples and the guide, parsed, and then compared through the
 * information, companies, comment and elements they yield. A long table of faulty documents and a
 * run of randomly damaged ones cover refusal. The last tests parse a template once and fill it
 * with a set of ticket values.
 */
#include "TestRegistry.h"

#include "companion/TicketPlugin.h"
#include "companion/TicketTemplate.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

class TestTicketPlugin : public QObject {
    Q_OBJECT

    static QString sample(const char* name)
    {
        return QStringLiteral(RUVANO_SOURCE_DIR "/data/samples/plugins/") + QLatin1String(name);
    }

    // Gives an empty array when the file cannot be opened, so callers must check for that.
    static QByteArray readSample(const char* name)
    {
        QFile file(sample(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A small valid document; extra lines go into the named section.
    static QByteArray document(const QByteArray& info = "PreviewWidth = 100\nPreviewHeight = 50\n",
                               const QByteArray& rest = {})
    {
        // rest follows the [info] lines directly, so it has to open with its own section header;
        // otherwise its lines would count as information.
        return "ticket-plugin 1\n[info]\n" + info + rest;
    }

    // Groups the fields as size, Can flags and remaining numbers, so one comparison covers them.
    // The expected lists in the sample tests depend on this order.
    static std::vector<QList<int>> fieldsOf(const LVP4Res::PlgInfo& i)
    {
        return {{i.PreviewWidth, i.PreviewHeight},
                {i.CanDate, i.CanTime, i.CanRouteNumber, i.CanStopName, i.CanBarcode},
                {i.BarcodeCount, i.RouteMax, i.BarcodeMode, i.StopRangeFrom, i.StopRangeTo,
                 i.CorpSwitch}};
    }

private slots:
    void simpleSample()
    {
        QString error;
        const auto plugin = LVP4Res::TicketPlugin::load(sample("simple.4SP"), &error);
        QVERIFY2(plugin, qPrintable(error));
        QCOMPARE(fieldsOf(plugin->info()),
                 (std::vector<QList<int>>{{200, 88}, {1, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0}}));
        QVERIFY(plugin->companies().isEmpty());
        QVERIFY(plugin->comment().startsWith(QStringLiteral("シンプルな整理券です。\n")));
        // The reader drops line breaks at the end of the comment section, so the text can be shown
        // without blank lines below it.
        QVERIFY(!plugin->comment().endsWith(QLatin1Char('\n')));
        QVERIFY(!plugin->elements().empty());
    }

    void barcodeSample()
    {
        QString error;
        const auto plugin = LVP4Res::TicketPlugin::load(sample("barcode.4SP"), &error);
        QVERIFY2(plugin, qPrintable(error));
        QCOMPARE(fieldsOf(plugin->info()),
                 (std::vector<QList<int>>{{220, 93}, {1, 1, 1, 1, 1}, {1, 999, 0, 1, 99, 1}}));
        QCOMPARE(plugin->companies(),
                 (QStringList{QStringLiteral("ルヴァノ交通"), QStringLiteral("みなと市営バス"),
                              QStringLiteral("はまかぜ観光バス")}));
        const bool hasBarcode = std::any_of(
            plugin->elements().begin(), plugin->elements().end(),
            [](const LVP4Res::TicketElement& e) {
                // An element is a variant over the element kinds, so its kind is found by asking
                // which alternative it holds.
                return std::holds_alternative<LVP4Res::TicketBarcode>(e);
            });
        QVERIFY(hasBarcode);
    }

    // The example of the plug-in guide is a valid plug-in.
    void guideExampleIsValid()
    {
        QFile guide(QStringLiteral(RUVANO_SOURCE_DIR "/docs/ticket-plugins.md"));
        QVERIFY(guide.open(QIODevice::ReadOnly));
        const QByteArray text = guide.readAll();
        const qsizetype section = text.indexOf("## A complete example");
        QVERIFY(section > 0);
        // The 4 skips the opening fence and its line break. If no fence is found, indexOf gives -1
        // and start becomes 3, which the check below rejects.
        const qsizetype start = text.indexOf("```\n", section) + 4;
        const qsizetype end = text.indexOf("```", start);
        QVERIFY(start > 4 && end > start);
        QString error;
        const auto plugin = LVP4Res::TicketPlugin::parse(text.mid(start, end - start), &error);
        QVERIFY2(plugin, qPrintable(error));
        QCOMPARE(plugin->info().PreviewWidth, 160);
        // Ties the test to the guide text: adding or removing an element in the example requires
        // changing this number.
        QCOMPARE(plugin->elements().size(), std::size_t(4));
    }

    // Flags are stored as written, not reduced to 0 or 1, so 2, -1 and 7 come back unchanged. The
    // sizes sit on accepted limits, 2000 and 1, and RouteMax is the largest 32-bit int.
    void flagsKeepTheirValues()
    {
        const auto plugin = LVP4Res::TicketPlugin::parse(document(
            "PreviewWidth = 2000\nPreviewHeight = 1\nCanDate = 2\nCanTime = -1\n"
            "CanBarcode=7\nBarcodeMode = 3\nCorpSwitch = 5\nRouteMax = 2147483647\n"));
        QVERIFY(plugin);
        const LVP4Res::PlgInfo& info = plugin->info();
        QCOMPARE(info.PreviewWidth, 2000);
        QCOMPARE(info.PreviewHeight, 1);
        QCOMPARE(info.CanDate, 2);
        QCOMPARE(info.CanTime, -1);
        QCOMPARE(info.CanBarcode, 7);
        QCOMPARE(info.BarcodeMode, 3);
        QCOMPARE(info.CorpSwitch, 5);
        QCOMPARE(info.RouteMax, 2147483647);
        QCOMPARE(info.Reserved, 0);
    }

    // The byte order mark and a remark may precede the version line, and CRLF becomes a plain line
    // break. Inside [comment] a line starting with # is text, and an indented bracket does not
    // open a section. Blank lines are dropped at both ends but kept in between.
    void byteOrderMarkCrLfAndCommentKeptAsWritten()
    {
        const QByteArray text = "\xEF\xBB\xBF# plug-in\r\nticket-plugin 1\r\n[info]\r\n"
                                "PreviewWidth = 10\r\nPreviewHeight = 10\r\n[comment]\r\n\r\n"
                                "# not a remark here\r\n\r\n  [注意] 行頭の空白も残る\r\n\r\n"
                                "[companies]\r\n\r\n  A社  \r\n# remark\r\nB社\r\n";
        QString error;
        const auto plugin = LVP4Res::TicketPlugin::parse(text, &error);
        QVERIFY2(plugin, qPrintable(error));
        QCOMPARE(plugin->comment(),
                 QStringLiteral("# not a remark here\n\n  [注意] 行頭の空白も残る"));
        // The company list has other rules than the comment: names are trimmed, and blank lines
        // and remarks are skipped.
        QCOMPARE(plugin->companies(), (QStringList{QStringLiteral("A社"), QStringLiteral("B社")}));
    }

    // Each row should hold a single fault in an otherwise valid document. With a second fault, the
    // row would still pass after the check it is named for had stopped working.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("text");
        const QByteArray size = "PreviewWidth = 100\nPreviewHeight = 50\n";
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no version line") << QByteArray("[info]\n" + size);
        QTest::newRow("unknown version") << QByteArray("ticket-plugin 2\n[info]\n" + size);
        QTest::newRow("version without number") << QByteArray("ticket-plugin\n[info]\n" + size);
        // The length is given because the data contains zero bytes; without it the array would end
        // at the first of them.
        QTest::newRow("another document") << QByteArray("MZ\x90\0\x03\0\0\0", 8);
        QTest::newRow("no information") << QByteArray("ticket-plugin 1\n[layout]\n");
        QTest::newRow("width missing") << document("PreviewHeight = 50\n");
        QTest::newRow("width 0") << document("PreviewWidth = 0\nPreviewHeight = 50\n");
        // One above the width of 2000 that flagsKeepTheirValues() expects to be accepted.
        QTest::newRow("width 2001") << document("PreviewWidth = 2001\nPreviewHeight = 50\n");
        QTest::newRow("negative height") << document("PreviewWidth = 10\nPreviewHeight = -5\n");
        // This number does not fit into 32 bits, so it must be refused instead of wrapping round
        // to some usable height.
        QTest::newRow("huge height")
            << document("PreviewWidth = 10\nPreviewHeight = 99999999999\n");
        QTest::newRow("unknown information") << document(size + "CanFly = 1\n");
        QTest::newRow("information twice") << document(size + "CanDate = 1\nCanDate = 0\n");
        QTest::newRow("not a number") << document(size + "CanDate = yes\n");
        QTest::newRow("no equals sign") << document(size + "CanDate 1\n");
        QTest::newRow("text before the sections") << QByteArray("ticket-plugin 1\nhello\n");
        QTest::newRow("unknown section") << document(size, "[extras]\n");
        // document() has already written an [info] section, so this one is the second.
        QTest::newRow("section twice") << document(size, "[info]\n");
        QTest::newRow("unknown element") << document(size, "[layout]\ncircle x=1\n");
        QTest::newRow("unknown attribute")
            << document(size, "[layout]\nline x1=0 y1=0 x2=5 y2=5 colour=#000\n");
        QTest::newRow("attribute missing") << document(size, "[layout]\nline x1=0 y1=0 x2=5\n");
        QTest::newRow("attribute twice")
            << document(size, "[layout]\nline x1=0 x1=1 y1=0 x2=5 y2=5\n");
        QTest::newRow("attribute without value")
            << document(size, "[layout]\nline x1 y1=0 x2=5 y2=5\n");
        QTest::newRow("unterminated quote")
            << document(size, "[layout]\ntext x=0 y=0 w=9 h=9 text=\"abc\n");
        QTest::newRow("text missing") << document(size, "[layout]\ntext x=0 y=0 w=9 h=9\n");
        QTest::newRow("unknown placeholder")
            << document(size, "[layout]\ntext x=0 y=0 w=9 h=9 text=\"{fare}\"\n");
        QTest::newRow("unclosed placeholder")
            << document(size, "[layout]\ntext x=0 y=0 w=9 h=9 text=\"{stop\"\n");
        // A minimum width belongs to numbers such as {ticket:3}; a text placeholder refuses it.
        QTest::newRow("width on a text placeholder")
            << document(size, "[layout]\ntext x=0 y=0 w=9 h=9 text=\"{stop:3}\"\n");
        QTest::newRow("absurd width of a number")
            << document(size, "[layout]\ntext x=0 y=0 w=9 h=9 text=\"{ticket:99}\"\n");
        QTest::newRow("zero-sized box") << document(size, "[layout]\nbox x=0 y=0 w=0 h=9\n");
        QTest::newRow("absurd font size")
            << document(size, "[layout]\ntext x=0 y=0 w=9 h=9 size=5000 text=\"a\"\n");
        QTest::newRow("far coordinate") << document(size, "[layout]\nline x1=0 y1=0 x2=90000 y2=5\n");
        QTest::newRow("bad colour") << document(size, "[layout]\nbox x=0 y=0 w=9 h=9 fill=red\n");
        QTest::newRow("unknown barcode type")
            << document(size, "[layout]\nbarcode x=0 y=0 w=9 h=9 type=qr data=\"1\"\n");
        QTest::newRow("bad alignment")
            << document(size, "[layout]\ntext x=0 y=0 w=9 h=9 align=middle text=\"a\"\n");
        QTest::newRow("flag not 0 or 1")
            << document(size, "[layout]\ntext x=0 y=0 w=9 h=9 bold=2 text=\"a\"\n");
        // 0x82 is a UTF-8 continuation byte and cannot begin a character, so this line is not
        // valid text.
        QTest::newRow("invalid UTF-8") << document(size, "[companies]\n\x82\xA0\n");
        QTest::newRow("too many companies")
            << document(size, "[companies]\n" + QByteArray("x\n").repeated(65));
        QTest::newRow("company name too long")
            << document(size, "[companies]\n" + QByteArray(101, 'x') + "\n");
        QTest::newRow("too many elements")
            << document(size, "[layout]\n" + QByteArray("line x1=0 y1=0 x2=1 y2=1\n").repeated(501));
        // The comment alone is 300 * 1024 = 307200 bytes, and nothing but its size is wrong.
        QTest::newRow("too large") << document(size, "[comment]\n" + QByteArray(300 * 1024, 'x'));
    }
    void refused()
    {
        QFETCH(QByteArray, text);
        QString error;
        QVERIFY(!LVP4Res::TicketPlugin::parse(text, &error));
        // A refusal has to come with a message, since callers show it as the reason.
        QVERIFY(!error.isEmpty());
    }

    void missingFileRefused()
    {
        QString error;
        QVERIFY(!LVP4Res::TicketPlugin::load(QStringLiteral("/nonexistent/x.4SP"), &error));
        QVERIFY(!error.isEmpty());
    }

    // Random damage to a valid plug-in is either read or refused, never more.
    void damagedDocumentsNeverBreakTheReader()
    {
        const QByteArray original = readSample("barcode.4SP");
        QVERIFY(!original.isEmpty());
        // The fixed seed makes every run produce the same damage, so a failing round can be
        // repeated.
        QRandomGenerator random(4711);
        int accepted = 0;
        for (int round = 0; round < 3000; ++round) {
            QByteArray damaged = original;
            // One to eight edits per round. Each overwrites a byte, removes up to 20, or inserts a
            // copy of up to 30 bytes taken from the document itself, which can repeat keys or
            // parts of lines.
            const int edits = 1 + random.bounded(8);
            for (int e = 0; e < edits; ++e) {
                const int at = random.bounded(int(damaged.size()));
                switch (random.bounded(3)) {
                case 0: damaged[at] = char(random.bounded(256)); break;
                case 1: damaged.remove(at, 1 + random.bounded(20)); break;
                default: damaged.insert(at, damaged.mid(random.bounded(int(damaged.size())), 30));
                }
            }
            if (const auto plugin = LVP4Res::TicketPlugin::parse(damaged)) {
                ++accepted;
                // Whatever the damage, an accepted document must still obey the size limits that
                // code using the preview relies on.
                QVERIFY(plugin->info().PreviewWidth >= 1 && plugin->info().PreviewWidth <= 2000);
                QVERIFY(plugin->info().PreviewHeight >= 1 && plugin->info().PreviewHeight <= 2000);
            }
        }
        // At least one round must have been refused; otherwise the damage would not be reaching
        // the checks.
        QVERIFY(accepted < 3000);
    }

    void company_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("company");
        QTest::newRow("nothing selected") << -1 << "A";
        QTest::newRow("first") << 0 << "A";
        QTest::newRow("second") << 1 << "B";
        // An index outside the list falls back to the first company instead of failing, the same
        // as -1 for nothing selected.
        QTest::newRow("past the list") << 2 << "A";
        QTest::newRow("below -1") << -7 << "A";
    }
    void company()
    {
        QFETCH(int, index);
        QFETCH(QString, company);
        const auto plugin = LVP4Res::TicketPlugin::parse(document(
            "PreviewWidth = 10\nPreviewHeight = 10\n", "[companies]\nA\nB\n"));
        QVERIFY(plugin);
        QCOMPARE(plugin->company(index), company);
    }

    void noCompaniesGiveEmptyText()
    {
        const auto plugin = LVP4Res::TicketPlugin::parse(document());
        QVERIFY(plugin);
        // The fallback to the first company must not touch an empty list; the result is an empty
        // string.
        QCOMPARE(plugin->company(-1), QString());
    }

    void templateFill_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected");
        const QString mdy = QStringLiteral("12-20-2026");
        QTest::newRow("plain") << "No.{ticket}" << mdy << "No.7";
        // The number after the colon is a minimum count of digits: route 12 becomes 012, ticket 7
        // becomes 007 and row 3 becomes 03.
        QTest::newRow("zero padded") << "{route:3}-{ticket:3}-{row:2}" << mdy << "012-007-03";
        QTest::newRow("texts") << "{stop} {date} {time} {company}" << mdy
                               << QStringLiteral("市役所前 12-20-2026 08:05:09 ルヴァノ交通");
        // A date is read as month-day-year here and as year/month/day in the next row, where 2/5
        // is padded to 02/05.
        QTest::newRow("date from m-d-y") << "{year}年{month}月{day}日" << mdy
                                         << QStringLiteral("2026年12月20日");
        QTest::newRow("date from y/m/d") << "{month:2}/{day:2}" << "2027/2/5" << "02/05";
        // Date parts that cannot be read are filled with nothing, and the text around them stays.
        QTest::newRow("unreadable date") << "[{year}{month}{day}]" << "someday" << "[]";
        // Time parts are numbers, so {hour} turns 08 into 8, while {minute:2} restores the zero of
        // 05.
        QTest::newRow("time parts") << "{hour}:{minute:2}:{second:2}" << mdy << "8:05:09";
        // Doubled braces stand for one literal brace, so {{ticket}} prints {ticket} instead of the
        // number 7.
        QTest::newRow("braces") << "{{ticket}} }}" << mdy << "{ticket} }";
    }
    void templateFill()
    {
        QFETCH(QString, text);
        QFETCH(QString, date);
        QFETCH(QString, expected);
        QString error;
        const auto t = LVP4Res::TicketTemplate::parse(text, &error);
        QVERIFY2(t, qPrintable(error));
        // The members are set by position, so this order must follow the declaration of
        // TicketValues; the last three are route, ticket and row.
        const LVP4Res::TicketValues values{QStringLiteral("市役所前"), date,
                                           QStringLiteral("08:05:09"),
                                           QStringLiteral("ルヴァノ交通"), 12, 7, 3};
        QCOMPARE(t->fill(values), expected);
    }

    // The width counts digits without the sign: -4 with width 3 gives -004, four characters, not
    // -04 or 0-4.
    void negativeNumbersKeepTheirSign()
    {
        const auto t = LVP4Res::TicketTemplate::parse(QStringLiteral("{ticket:3}"));
        QVERIFY(t);
        LVP4Res::TicketValues values;
        values.ticket = -4;
        QCOMPARE(t->fill(values), QStringLiteral("-004"));
    }
};

// The .moc include has to follow the class, because it holds the meta-object code for a Q_OBJECT
// class declared in a source file.
RUVANO_TEST(TestTicketPlugin)
#include "tst_ticketplugin.moc"
