/*
 * Checks that cached glyph dots equal freshly rendered ones and that the cache holds one entry per
 * distinct text, font rule and weight. A second test does the same at the level of the strip:
 * after its settings change and the name is set again, its canvas must match that of a newly built
 * strip.
 */
#include "TestRegistry.h"

#include "stopname/ChimeiCtl_A.h"
#include "stopname/GlyphCache.h"

#include <QTest>

namespace {

struct Cell {
    QString text;
    std::int16_t fontMode;
    bool bold;
};

} // namespace

// Lets QVariant carry the list, which the test's data table needs. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Cell>)

class TestGlyphCache : public QObject {
    Q_OBJECT
private slots:
    // Cells asked for one after another from one cache: each equals a fresh render, and
    // only a cell not seen before under its rule and weight is rendered.
    void sameDotsAsARender_data()
    {
        QTest::addColumn<QList<Cell>>("cells");
        QTest::addColumn<int>("rendered");
        QTest::newRow("a name met again")
            << QList<Cell>{{"系", 0, false}, {"統", 0, false}, {"系", 0, false}, {"統", 0, false}} << 2;
        QTest::newRow("weight changes")
            << QList<Cell>{{"館", 0, false}, {"館", 0, true}, {"館", 0, false}} << 2;
        QTest::newRow("rule changes the face")
            << QList<Cell>{{"館", 0, false}, {"館", 1, false}, {"の", 2, false}, {"の", 3, false}} << 4;
        QTest::newRow("rule changes the position")
            << QList<Cell>{{"申", 0, false}, {"申", 2, false}, {"申", 0, false}} << 2;
        // All three texts need their own entry. "AB" and "A" share the character code 65, so a key
        // built from that code would mix them up.
        QTest::newRow("half-width pairs") << QList<Cell>{{"AB", 0, false}, {"BA", 0, false}, {"A", 0, false}}
                                          << 3;
        // Both cells come out blank, yet they are different texts and count as two entries.
        QTest::newRow("empty and broken cells")
            << QList<Cell>{{"", 0, false}, {QString(QChar(QChar::ReplacementCharacter)), 0, false}} << 2;
    }
    void sameDotsAsARender()
    {
        QFETCH(QList<Cell>, cells);
        QFETCH(int, rendered);
        DotGlyph glyph;
        GlyphCache cache;
        for (const Cell& cell : cells) {
            // A new DotGlyph for each cell keeps the expected dots independent of the one the
            // cache draws with.
            DotGlyph fresh;
            QCOMPARE(cache.dots(glyph, cell.text, cell.fontMode, cell.bold),
                     fresh.render(cell.text, cell.fontMode, cell.bold));
        }
        QCOMPARE(cache.size(), rendered);
    }

    // The strip shows a name again under a changed weight and rule as a new strip does.
    void stripFollowsItsFontSettings_data()
    {
        QTest::addColumn<int>("fontMode");
        QTest::addColumn<bool>("bold");
        QTest::newRow("bold") << 0 << true;
        QTest::newRow("mincho") << 1 << false;
        QTest::newRow("mixed rule") << 2 << false;
    }
    void stripFollowsItsFontSettings()
    {
        QFETCH(int, fontMode);
        QFETCH(bool, bold);
        // Mixes kanji and kana, so that rule 2, which changes the face of the kana only, still
        // alters the picture.
        const QString name = QStringLiteral("県立としょ館");
        ChimeiCtl_A strip;
        strip.SetChimei(name);
        const QImage before = strip.canvas();
        strip.setFontMode(std::int16_t(fontMode));
        strip.setFontBold(bold);
        strip.SetChimei(name);

        ChimeiCtl_A fresh;
        fresh.setFontMode(std::int16_t(fontMode));
        fresh.setFontBold(bold);
        fresh.SetChimei(name);
        QCOMPARE(strip.canvas(), fresh.canvas());
        // Without this, a strip that ignored its settings could pass, since both strips would look
        // alike.
        QVERIFY(strip.canvas() != before);
    }
};

RUVANO_TEST(TestGlyphCache)
#include "tst_glyphcache.moc"
