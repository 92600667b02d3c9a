/*
 * Sets properties on a single digit cell and reads back what it has painted, as text through
 * readCell, as single pixels, or as a whole picture. Most tests set the display rules first and
 * the value last, because the rules are only stored and setValue is what paints with them. Rows
 * that need both numbers and text carry the value as a coded string, which valueFrom turns into a
 * Variant. The zoom test instead builds the expected image with its own painter and compares the
 * cell's rendering with it, whole and in part.
 */
#include "TestRegistry.h"

#include "PanelTestSupport.h"
#include "base/widgets/Fonts.h"
#include "panel/DegitRules.h"
#include "panel/Q_Degit.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using PanelTest::readCell;

Q_DECLARE_METATYPE(Variant)

namespace {

// The code keeps the type apart from the characters: "n:0" is the number 0 and "t:0" the text "0",
// while "t:" is empty text and not the empty Variant.
Variant valueFrom(const QString& coded)
{
    // "n:<number>" is a number, "t:<text>" text, "empty" nothing.
    if (coded == QLatin1String("empty"))
        return Variant();
    if (coded.startsWith(QLatin1String("n:")))
        return Variant(std::int64_t(coded.mid(2).toLongLong()));
    // Whatever is neither "empty" nor marked "n:" lands here and loses its first two characters,
    // so a text row needs its "t:" mark. Spaces after the mark are kept.
    return Variant(coded.mid(2));
}

} // namespace

class TestDegit : public QObject {
    Q_OBJECT
private slots:
    void creationOnlyClearsTheCell()
    {
        Q_Degit cell;
        QCOMPARE(cell.size(), QSize(52, 20));
        QCOMPARE(cell.Keta(), std::int16_t(4));
        QCOMPARE(cell.Value(), Variant(0));
        QCOMPARE(cell.BackColor(), RGB(128, 128, 128));
        QCOMPARE(cell.BaseForeColor(), RGB(150, 150, 150));
        QCOMPARE(cell.DegitForeColor(), RGB(248, 210, 114));
        QVERIFY(cell.UserSet());
        // The value is 0 and the colours are set, yet the picture is plain background: not even
        // the unlit segments are drawn until something asks for a repaint.
        QImage background(52, 20, QImage::Format_RGB32);
        background.fill(QColor(128, 128, 128));
        QCOMPARE(cell.picture(), background);
    }

    void storedPropertiesNeitherRepaintNorResize()
    {
        Q_Degit cell;
        const QImage before = cell.picture();
        Q_Degit::StoredProperties stored;
        // Through setKeta two positions would make the cell 26 pixels wide. Stored properties go
        // in without that, so the size stays 52 by 20 and the picture stays as it was.
        stored.Keta = 2;
        stored.Value = Variant(QStringLiteral("123"));
        stored.UserSet = false;
        cell.applyStored(stored);
        QCOMPARE(cell.Keta(), std::int16_t(2));
        QCOMPARE(cell.Value(), Variant(QStringLiteral("123")));
        QVERIFY(!cell.UserSet());
        QCOMPARE(cell.size(), QSize(52, 20));
        QCOMPARE(cell.picture(), before);
    }

    void valueRightAligned_data()
    {
        QTest::addColumn<int>("keta");
        QTest::addColumn<QString>("shown");
        QTest::newRow("four positions") << 4 << QStringLiteral(" 150");
        // With fewer positions than characters the left end is lost: 150 in two positions reads
        // "50".
        QTest::newRow("two positions") << 2 << QStringLiteral("50");
    }
    void valueRightAligned()
    {
        QFETCH(int, keta);
        QFETCH(QString, shown);
        // Alignment must hold in all three faces, so each gets a cell of its own.
        for (std::int16_t style = 0; style < 3; ++style) {
            Q_Degit cell;
            cell.setDegitStyle(style);
            cell.setKeta(std::int16_t(keta));
            cell.setValue(Variant(150));
            QCOMPARE(cell.width(), keta * 13);
            QCOMPARE(readCell(cell), shown);
        }
    }

    void litAndUnlitMiddleBar()
    {
        Q_Degit cell;
        // The lamp test lights an 8 in each position, and 8 has the middle bar; the same pixel
        // must fall back to the unlit colour once the cell is cleared.
        cell.ResetDegit(true);
        for (int position = 0; position < 4; ++position)
            QCOMPARE(PanelTest::middleBarPixel(cell, position), toQColor(cell.DegitForeColor()).rgb());
        cell.ResetDegit(false);
        for (int position = 0; position < 4; ++position)
            QCOMPARE(PanelTest::middleBarPixel(cell, position), toQColor(cell.BaseForeColor()).rgb());
    }

    void zeroModes_data()
    {
        QTest::addColumn<int>("zeroMode");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        const QString values[] = {"n:0", "n:-1", "t:", "t: ", "empty", "t:0"};
        // Mode 0 hides zero and mode 1 shows it. Modes 2 and 3 do the same and also turn -1 into
        // 0, which stays visible even in mode 2. Empty text and the empty Variant count as zero,
        // and so does the text "0", but a single space stays blank in every mode.
        const QString expected[][6] = {
            // 0, -1, "", " ", nothing, text "0"
            {"    ", "  -1", "    ", "    ", "    ", "    "},
            {"   0", "  -1", "   0", "    ", "   0", "   0"},
            {"    ", "   0", "    ", "    ", "    ", "    "},
            {"   0", "   0", "   0", "    ", "   0", "   0"},
        };
        for (int mode = 0; mode < 4; ++mode) {
            for (int i = 0; i < 6; ++i) {
                QTest::addRow("mode %d, %s", mode, qPrintable(values[i]))
                    << mode << values[i] << expected[mode][i];
            }
        }
        // Mode -1 applies none of these replacements: 0 stays visible, -1 keeps its sign, and
        // empty text stays blank where modes 1 and 3 would show 0.
        QTest::newRow("mode -1 keeps 0") << -1 << "n:0" << "   0";
        QTest::newRow("mode -1 keeps -1") << -1 << "n:-1" << "  -1";
        QTest::newRow("mode -1 keeps empty") << -1 << "t:" << "    ";
    }
    void zeroModes()
    {
        QFETCH(int, zeroMode);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        Q_Degit cell;
        cell.setZeroMode(std::int16_t(zeroMode));
        cell.setValue(valueFrom(value));
        QCOMPARE(readCell(cell), shown);
        QCOMPARE(cell.Value(), valueFrom(value)); // painting never changes the value
    }

    void zeroFill_data()
    {
        QTest::addColumn<int>("fillZero");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        // The fill counts digits and not the sign, so -1 with a fill of 3 becomes "-001", four
        // characters. A number that already has more digits, such as 1234, is left whole.
        QTest::newRow("7") << 3 << "n:7" << " 007";
        QTest::newRow("-1") << 3 << "n:-1" << "-001";
        QTest::newRow("12") << 3 << "n:12" << " 012";
        QTest::newRow("1234") << 3 << "n:1234" << "1234";
        // Text that reads as a number is filled like one once its outer spaces are gone, so " 12 "
        // gives "012". Text of spaces alone stays blank.
        QTest::newRow("numeric text") << 3 << "t: 12 " << " 012";
        QTest::newRow("spaces are not numeric") << 3 << "t:  " << "    ";
        QTest::newRow("negative fill is none") << -2 << "n:7" << "   7";
    }
    void zeroFill()
    {
        QFETCH(int, fillZero);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        Q_Degit cell;
        cell.setFillZero(std::int16_t(fillZero));
        cell.setValue(valueFrom(value));
        QCOMPARE(readCell(cell), shown);
    }

    void shiftMovesLeft()
    {
        Q_Degit cell;
        // A shift of 1 leaves one blank position at the right, so 150 moves from positions two to
        // four into one to three.
        cell.setShift(1);
        cell.setValue(Variant(150));
        QCOMPARE(readCell(cell), QStringLiteral("150 "));
    }

    void longValueShowsItsEnd()
    {
        Q_Degit cell;
        cell.setValue(Variant(123456));
        QCOMPARE(readCell(cell), QStringLiteral("3456"));
    }

    void corrections_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("assigned");
        QTest::addColumn<int>("stored");
        // A Keta outside 1 to 15 falls back to 4; it isn't moved to the nearest limit, so 16 gives
        // 4 and not 15. The limits 1 and 15 themselves are kept.
        QTest::newRow("Keta 0") << "Keta" << 0 << 4;
        QTest::newRow("Keta 16") << "Keta" << 16 << 4;
        QTest::newRow("Keta 15") << "Keta" << 15 << 15;
        QTest::newRow("Keta 1") << "Keta" << 1 << 1;
        // DegitSize too falls back to a fixed value, 0, whether the number is too large or
        // negative.
        QTest::newRow("DegitSize 7") << "DegitSize" << 7 << 0;
        QTest::newRow("DegitSize -1") << "DegitSize" << -1 << 0;
        QTest::newRow("DegitSize 3") << "DegitSize" << 3 << 3;
        // Shift is moved to the nearest limit instead: 7 becomes 3 and -2 becomes 0.
        QTest::newRow("Shift 7") << "Shift" << 7 << 3;
        QTest::newRow("Shift -2") << "Shift" << -2 << 0;
        QTest::newRow("Shift 2") << "Shift" << 2 << 2;
        // Mode 4 is the first one too high and becomes 0, while -1 is a mode of its own and must
        // survive.
        QTest::newRow("ZeroMode 5") << "ZeroMode" << 5 << 0;
        QTest::newRow("ZeroMode 4") << "ZeroMode" << 4 << 0;
        QTest::newRow("ZeroMode 3") << "ZeroMode" << 3 << 3;
        QTest::newRow("ZeroMode -1") << "ZeroMode" << -1 << -1;
        // FillZero has an upper limit of 4 on this cell, but a negative number is stored as it is;
        // the zero fill test shows that it then fills nothing.
        QTest::newRow("FillZero 9") << "FillZero" << 9 << 4;
        QTest::newRow("FillZero -3") << "FillZero" << -3 << -3;
    }
    void corrections()
    {
        QFETCH(QString, property);
        QFETCH(int, assigned);
        QFETCH(int, stored);
        Q_Degit cell;
        const auto v = std::int16_t(assigned);
        if (property == "Keta") {
            cell.setKeta(v);
            QCOMPARE(cell.Keta(), std::int16_t(stored));
            // The width must follow the corrected number and not the assigned one: Keta 16 ends at
            // 4 positions and 52 pixels.
            QCOMPARE(cell.width(), stored * 13);
        } else if (property == "DegitSize") {
            cell.setDegitSize(v);
            QCOMPARE(cell.DegitSize(), std::int16_t(stored));
        } else if (property == "Shift") {
            cell.setShift(v);
            QCOMPARE(cell.Shift(), std::int16_t(stored));
        } else if (property == "ZeroMode") {
            cell.setZeroMode(v);
            QCOMPARE(cell.ZeroMode(), std::int16_t(stored));
        } else {
            // What is left is FillZero. A row with a new property name would land here too, so it
            // needs its own branch above.
            cell.setFillZero(v);
            QCOMPARE(cell.FillZero(), std::int16_t(stored));
        }
    }

    void sizeClasses_data()
    {
        QTest::addColumn<int>("degitSize");
        QTest::addColumn<QSize>("size");
        // With the usual four positions these widths give a pitch of 13, 17, 19 and 11 pixels.
        // Class 3 is the smallest, so the classes don't grow with their number.
        QTest::newRow("0") << 0 << QSize(52, 20);
        QTest::newRow("1") << 1 << QSize(68, 26);
        QTest::newRow("2") << 2 << QSize(76, 29);
        QTest::newRow("3") << 3 << QSize(44, 15);
    }
    void sizeClasses()
    {
        QFETCH(int, degitSize);
        QFETCH(QSize, size);
        Q_Degit cell;
        cell.setDegitSize(std::int16_t(degitSize));
        QCOMPARE(cell.size(), size);
        // The kept picture must take the new size at once, before any value is set.
        QCOMPARE(cell.picture().size(), size);
        cell.setValue(Variant(-15));
        QCOMPARE(readCell(cell), QStringLiteral(" -15"));
    }

    void displayRulesWaitForTheNextRepaint()
    {
        Q_Degit cell;
        cell.setValue(Variant(150));
        const QImage before = cell.picture();
        // These three setters store their rule and leave the picture alone, so several can be
        // changed for the price of one repaint.
        cell.setShift(1);
        cell.setFillZero(4);
        cell.setZeroMode(1);
        QCOMPARE(cell.picture(), before);
        // Setting the value it already has must still repaint, since that is how new rules reach
        // the picture. Filling gives "0150", the shift adds a blank at the right, and the last
        // four characters are "150 ".
        cell.setValue(cell.Value());
        QCOMPARE(readCell(cell), QStringLiteral("150 "));
    }

    void colourChangesRepaint()
    {
        Q_Degit cell;
        cell.setBackColor(RGB(10, 20, 30));
        // The corner pixel lies outside the segments, so it shows the background alone.
        QCOMPARE(cell.picture().pixel(0, 0), qRgb(10, 20, 30));
        // Each colour shows only in its own state, so the cell is lit before the lit colour is
        // changed and cleared before the unlit one is. Neither change is followed by setValue:
        // colours repaint by themselves.
        cell.ResetDegit(true);
        cell.setDegitForeColor(RGB(255, 0, 0));
        QCOMPARE(PanelTest::middleBarPixel(cell, 0), qRgb(255, 0, 0));
        cell.ResetDegit(false);
        cell.setBaseForeColor(RGB(0, 0, 255));
        QCOMPARE(PanelTest::middleBarPixel(cell, 0), qRgb(0, 0, 255));
    }

    // The unlit pattern is kept while its colours stay and drawn again when they change,
    // back to an earlier colour too.
    void unlitPatternFollowsItsColours()
    {
        Q_Degit cell;
        cell.setBaseForeColor(RGB(0, 0, 255));
        const QImage blue = cell.picture();
        // The same colour again may use the kept pattern, and the picture must not show any
        // difference.
        cell.setBaseForeColor(RGB(0, 0, 255));
        QCOMPARE(cell.picture(), blue);
        cell.setBaseForeColor(RGB(0, 255, 0));
        QCOMPARE(PanelTest::middleBarPixel(cell, 0), qRgb(0, 255, 0));
        cell.setBaseForeColor(RGB(0, 0, 255));
        QCOMPARE(cell.picture(), blue);
        // The pattern depends on the background as well. After the change the corner has the new
        // colour and the bar is still blue, also when the same background is set a second time.
        cell.setBackColor(RGB(10, 20, 30));
        cell.setBackColor(RGB(10, 20, 30));
        QCOMPARE(cell.picture().pixel(0, 0), qRgb(10, 20, 30));
        QCOMPARE(PanelTest::middleBarPixel(cell, 0), qRgb(0, 0, 255));
    }

    // Spaces light no segment, in every face: a value of spaces shows the unlit pattern.
    void spacesShowTheUnlitPattern_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("value");
        for (int style = 0; style <= 2; ++style) {
            QTest::addRow("face %d, one space", style) << style << QStringLiteral(" ");
            QTest::addRow("face %d, four spaces", style) << style << QStringLiteral("    ");
        }
    }

    void spacesShowTheUnlitPattern()
    {
        QFETCH(int, style);
        QFETCH(QString, value);
        Q_Degit blank;
        Q_Degit spaces;
        for (Q_Degit* cell : {&blank, &spaces}) {
            cell->setDegitStyle(std::int16_t(style));
            // Blue and red are far apart, so a segment lit by mistake would stand out against the
            // unlit pattern.
            cell->setBaseForeColor(RGB(0, 0, 255));
            cell->setDegitForeColor(RGB(255, 0, 0));
        }
        blank.setValue(Variant(QString()));
        spaces.setValue(Variant(value));
        QCOMPARE(spaces.picture(), blank.picture());
    }

    void lampTestKeepsTheRules()
    {
        Q_Degit cell;
        cell.setShift(2);
        cell.setZeroMode(3);
        cell.setFillZero(3);
        cell.ResetDegit(true);
        // The lamp test fills all four positions although a shift of 2 would leave two of them
        // blank: it goes round the rules without changing them.
        QCOMPARE(readCell(cell), QStringLiteral("8888"));
        QCOMPARE(cell.Shift(), std::int16_t(2));
        QCOMPARE(cell.ZeroMode(), std::int16_t(3));
        QCOMPARE(cell.FillZero(), std::int16_t(3));
        cell.setValue(Variant(7));
        // The kept rules apply again: 7 is filled to "007", the shift adds two blanks, and the
        // last four of these five characters are "07  ".
        QCOMPARE(readCell(cell), QStringLiteral("07  "));
        cell.ResetDegit(false);
        // Clearing goes round the rules as well. The value is now empty text, which mode 3 would
        // show as zero through setValue, but the cell stays blank.
        QCOMPARE(readCell(cell), QStringLiteral("    "));
        QCOMPARE(cell.Value(), Variant(QString()));
    }

    void exposeShowsTheKeptPicture()
    {
        Q_Degit cell;
        cell.setValue(Variant(42));
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        // On the screen the cell shows the picture it keeps, so what the other tests read from
        // picture() is what a user sees.
        QCOMPARE(cell.grab().toImage().convertToFormat(QImage::Format_RGB32), cell.picture());
    }

    void doubleClickRaisesDblClick()
    {
        Q_Degit cell;
        QSignalSpy spy(&cell, &Q_Degit::DblClick);
        cell.setValue(Variant(5));
        const QImage before = cell.picture();
        QTest::mouseDClick(&cell, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(cell.picture(), before);
    }

    // At a zoom a cell draws natively at that scale what it draws pixel for pixel: the
    // unlit pattern and the lit text from the fonts at the scale, whatever way it takes
    // to get there; a repaint of part of it draws that part alone, and the same.
    void zoomedCellIsItsNativeDrawing_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("keta");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("fillZero");
        QTest::addColumn<int>("laidOutWidth"); // 0: the cell's own
        QTest::addColumn<qreal>("scale");
        QTest::newRow("fare, x4") << "n:230" << 4 << 0 << 0 << 0 << 0 << 4.0;
        QTest::newRow("every digit, x3") << "n:1234567890" << 10 << 0 << 0 << 0 << 0 << 3.0;
        QTest::newRow("zeros filled, x2") << "n:50" << 4 << 0 << 0 << 4 << 0 << 2.0;
        QTest::newRow("other face and size, x4") << "n:1980" << 5 << 1 << 2 << 0 << 0 << 4.0;
        QTest::newRow("third face, small, x4") << "n:7" << 3 << 2 << 3 << 0 << 0 << 4.0;
        QTest::newRow("minus and blank, x4") << "t:- 8" << 4 << 0 << 0 << 0 << 0 << 4.0;
        // Four positions take 52 pixels and the cell is made 61 wide. The unlit pattern still
        // starts at the left edge while the lit text ends at the right one, so the two no longer
        // lie on each other.
        QTest::newRow("laid out wider, x4") << "n:45" << 4 << 0 << 0 << 0 << 61 << 4.0;
    }
    void zoomedCellIsItsNativeDrawing()
    {
        QFETCH(QString, value);
        QFETCH(int, keta);
        QFETCH(int, style);
        QFETCH(int, size);
        QFETCH(int, fillZero);
        QFETCH(int, laidOutWidth);
        QFETCH(qreal, scale);
        Q_Degit cell;
        cell.setKeta(std::int16_t(keta));
        cell.setDegitStyle(std::int16_t(style));
        cell.setDegitSize(std::int16_t(size));
        cell.setFillZero(std::int16_t(fillZero));
        cell.setBackColor(RGB(0, 0, 0));
        cell.setBaseForeColor(RGB(40, 24, 0));
        cell.setDegitForeColor(RGB(255, 160, 0));
        // The width is forced after the setters that size the cell, which would undo it, and
        // before the value, so that the value is painted at the final width.
        if (laidOutWidth > 0)
            cell.resize(laidOutWidth, cell.height());
        cell.setValue(valueFrom(value));

        const QSize pixels = (QSizeF(cell.size()) * scale).toSize();
        QImage expected(pixels, QImage::Format_RGB32);
        expected.fill(Qt::black);
        {
            // The inner block ends this painter before the image is read.
            QPainter p(&expected);
            p.scale(scale, scale);
            const QFont font = cell.segmentFont();
            // The text starts one pixel above the cell's top edge. The metrics are taken unscaled,
            // so the painter's scale enlarges the position together with the glyphs.
            const qreal baseline = -1 + QFontMetrics(font).ascent();
            const QString shown =
                DegitRules::shownText(cell.Value(), cell.ZeroMode(), cell.FillZero(), cell.Shift(), cell.Keta());
            p.setFont(font);
            p.setPen(QColor(40, 24, 0));
            // The unlit pattern is an 8 in each position, and the lit text is drawn over it.
            p.drawText(QPointF(0, baseline), QString(keta, QLatin1Char('8')));
            p.setPen(QColor(255, 160, 0));
            // The advance is rounded in cell pixels before scaling, so the text starts at the
            // zoomed place of a whole pixel, as it does at scale 1.
            p.drawText(QPointF(cell.width() - qRound(QFontMetricsF(font).horizontalAdvance(shown)), baseline), shown);
        }
        const auto renderCell = [&cell, scale](QImage& into, const QRegion& part) {
            QPainter p(&into);
            p.scale(scale, scale);
            // render puts the top left corner of the given region at the target point. Passing
            // that same corner keeps the part where it belongs instead of moving it to the origin.
            cell.render(&p, part.isEmpty() ? QPoint() : part.boundingRect().topLeft(), part, QWidget::DrawChildren);
        };
        QImage whole(pixels, QImage::Format_RGB32);
        whole.fill(Qt::white);
        renderCell(whole, QRegion());
        QVERIFY2(PanelTest::sameWithin(whole, expected, 1), qPrintable(value));

        // Part of the second position and the third: only those pixels are drawn.
        const int pitch = Q_Degit::sizeClass(cell.DegitSize()).pitch;
        // With a pitch of 13 the part covers x from 19 to 31, so it cuts through two glyphs and
        // meets no position's edge. At a scale of 4 that is 76 to 127.
        const QRect part(pitch + pitch / 2, 0, pitch, cell.height());
        QImage partly(pixels, QImage::Format_RGB32);
        partly.fill(Qt::white);
        renderCell(partly, part);
        const QRect onPixels = QRectF(QPointF(part.topLeft()) * scale, QSizeF(part.size()) * scale).toAlignedRect();
        // None of the cell's three colours is white, so a pixel outside the part that is no longer
        // white was drawn.
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                if (!onPixels.contains(x, y) && partly.pixel(x, y) != qRgb(255, 255, 255))
                    QFAIL(qPrintable(QStringLiteral("drawn outside the part at %1,%2").arg(x).arg(y)));
        // The outermost column on either side is left out of the comparison: 77 to 126 remain in
        // the example.
        const QRect inside = onPixels.adjusted(1, 0, -1, 0); // whole pixels of the part
        QVERIFY(PanelTest::sameWithin(partly.copy(inside), expected.copy(inside), 1));
    }

    void settingsDialogReturnsValuesUnchecked_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("shown");
        QTest::newRow("accepted") << true << 1 << QStringLiteral("007 ");
        QTest::newRow("cancelled") << false << 0 << QStringLiteral("   7");
    }
    void settingsDialogReturnsValuesUnchecked()
    {
        QFETCH(bool, accept);
        QFETCH(int, result);
        QFETCH(QString, shown);
        Q_Degit cell;
        cell.setValue(Variant(7));
        // The handler has to be in place before ShowSetDlg, which returns only after the dialog
        // has closed. A control that isn't found is passed over here, and the accepted row then
        // fails on the value that didn't change.
        PanelTest::whenModal([accept](QDialog* dialog) {
            if (auto* zero = dialog->findChild<QComboBox*>("ZeroMode"))
                zero->setCurrentIndex(1);
            if (auto* shift = dialog->findChild<QSpinBox*>("Shift"))
                shift->setValue(1);
            if (auto* fill = dialog->findChild<QSpinBox*>("FillZero"))
                fill->setValue(3);
            accept ? dialog->accept() : dialog->reject();
        });
        QCOMPARE(cell.ShowSetDlg(), result);
        // Cancelling must drop the edits made in the controls: all three rules stay 0 and the cell
        // still reads "   7". When accepted, 7 is filled to "007" and shifted by one.
        QCOMPARE(cell.ZeroMode(), std::int16_t(accept ? 1 : 0));
        QCOMPARE(cell.Shift(), std::int16_t(accept ? 1 : 0));
        QCOMPARE(cell.FillZero(), std::int16_t(accept ? 3 : 0));
        QCOMPARE(readCell(cell), shown); // repainted with what came back
    }
};

RUVANO_TEST(TestDegit)
#include "tst_degit.moc"
