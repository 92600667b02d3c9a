/*
 * Checks that the segment fonts and the label font have the metrics the panel's layout counts on.
 * The segment tests draw single characters in the way a cell does and measure the ink in cell
 * coordinates, for each face in each size class. The label test asks the font metrics alone and
 * draws nothing.
 */
#include "TestRegistry.h"

#include "base/widgets/Fonts.h"
#include "panel/Q_Degit.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

namespace {

// Points become pixels at 96 dots per inch, so 18 points give 24 pixels whatever the screen is.
// Without merging, a glyph missing from the face can't be borrowed from another font and pass for
// its own.
QFont plainSegmentFont(const QString& face, int points)
{
    QFont font(face);
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(true);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// The ink of text drawn like a cell draws it (top of the text one pixel above the
// cell), on a canvas with a margin so that ink outside the cell shows.
QRect inkOf(const QFont& font, const QString& text, int width, int height)
{
    constexpr int margin = 8;
    QImage canvas(width + 2 * margin, height + 2 * margin, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(margin, margin - 1 + QFontMetrics(font).ascent()), text);
    // The painter must be finished before the pixels are read.
    painter.end();
    // Starts null and stays null when nothing is drawn, which is how the space is recognised.
    // Taking the margin off puts the cell's corner at 0,0, so ink to the left of the cell has a
    // negative x.
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qRed(canvas.pixel(x, y)) > 0)
                ink |= QRect(x - margin, y - margin, 1, 1);
    return ink;
}

} // namespace

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void segmentFaces_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("degitSize");
        for (const QString& face : {Fonts::DegitA, Fonts::DegitB, Fonts::DegitC})
            for (int size = 0; size < 4; ++size)
                QTest::addRow("%s size %d", qPrintable(face), size) << face << size;
    }

    void segmentFaces()
    {
        QFETCH(QString, face);
        QFETCH(int, degitSize);
        const Q_Degit::SizeClass size = Q_Degit::sizeClass(std::int16_t(degitSize));
        const QFont font = plainSegmentFont(face, size.points);
        // A font request is met with a substitute when the face isn't there. QFontInfo names the
        // font really used, so this stops the test before it measures the wrong one.
        QCOMPARE(QFontInfo(font).family(), face);

        // Every character a value can hold has the advance of "8".
        const QFontMetricsF metrics(font);
        // Right alignment and the unlit pattern rely on equal advances: a narrower minus or space
        // would push the lit digits off the eights beneath them.
        const qreal eight = metrics.horizontalAdvance(QLatin1Char('8'));
        for (QChar c : QStringLiteral("0123456789- "))
            QVERIFY2(qFuzzyCompare(metrics.horizontalAdvance(c), eight),
                     qPrintable(QStringLiteral("advance of '%1'").arg(c)));

        // "8" fits one position, the space draws nothing, "8" holds every other glyph.
        const QRect eightInk = inkOf(font, QStringLiteral("8"), size.pitch, size.height);
        QVERIFY2(QRect(0, 0, size.pitch, size.height).contains(eightInk),
                 qPrintable(QStringLiteral("ink %1,%2 %3x%4").arg(eightInk.x()).arg(eightInk.y())
                                .arg(eightInk.width()).arg(eightInk.height())));
        QVERIFY(inkOf(font, QStringLiteral(" "), size.pitch, size.height).isNull());
        // Lit digits are drawn over unlit eights, so ink reaching past the 8 would show outside
        // the pattern.
        for (QChar c : QStringLiteral("0123456789-"))
            QVERIFY(eightInk.contains(inkOf(font, QString(c), size.pitch, size.height)));
    }

    void facesDiffer()
    {
        const auto ink = [](const QString& face) {
            QImage image(13, 20, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            const QFont font = plainSegmentFont(face, 18);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QPointF(0, -1 + QFontMetrics(font).ascent()), QStringLiteral("8"));
            return image;
        };
        // All three pairs are compared, because two differences alone would still let the first
        // and third face be the same.
        QVERIFY(ink(Fonts::DegitA) != ink(Fonts::DegitB));
        QVERIFY(ink(Fonts::DegitB) != ink(Fonts::DegitC));
        QVERIFY(ink(Fonts::DegitA) != ink(Fonts::DegitC));
    }

    void labelDigitsAreFlatAndFit()
    {
        QFont font(Fonts::LabelDigits);
        font.setPointSizeF(12.75);
        font.setBold(true);
        font.setStyleStrategy(QFont::NoFontMerging);
        QCOMPARE(QFontInfo(font).family(), Fonts::LabelDigits);
        const QFontMetrics metrics(font);
        for (int n : {0, 8, 40}) {
            QString text = QString::number(n);
            // Moves each ASCII digit to its full-width form: "8", U+0038, becomes U+FF18.
            for (QChar& c : text)
                c = QChar(c.unicode() - u'0' + 0xFF10);
            const QRect ink = metrics.tightBoundingRect(text);
            QVERIFY(metrics.inFont(text.at(0)));
            QVERIFY2(metrics.horizontalAdvance(text) <= 52, qPrintable(text));
            QVERIFY(metrics.height() <= 17);
            QVERIFY(ink.height() <= 16);
            // Only a single digit can show flatness; two side by side, as in 40, could be wider
            // than high with narrow glyphs too.
            if (text.size() == 1)
                QVERIFY2(ink.width() > ink.height(), qPrintable(text)); // flat
        }
    }
};

RUVANO_TEST(TestFonts)
#include "tst_fonts.moc"
