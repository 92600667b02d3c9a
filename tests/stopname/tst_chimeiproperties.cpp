/*
 * Checks the strip's properties: their defaults, the PropertyChanged signal each setter sends, and
 * the size and client area that Appearance gives the frame. The helpers grab the widget as an
 * RGB32 image and look for a single colour over an area. setOther links the data rows to the
 * setters by name, so a property needs both a row and a branch to be covered.
 */
#include "TestRegistry.h"

#include "stopname/ChimeiCtl_A.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// True if the whole area has one colour. QRect's bottom() and right() are the last row and column
// inside it, hence the <=. Alpha is compared too, so the image must be opaque, as shot() makes it.
bool filled(const QImage& image, const QRect& area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != colour)
                return false;
    return true;
}

QImage shot(ChimeiCtl_A& strip)
{
    return strip.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Sets one property to a value that is not its default.
void setOther(ChimeiCtl_A& strip, const QString& name)
{
    // A name without a branch changes nothing, and letMarksChanged then fails for want of a
    // signal.
    if (name == "BackColor")
        strip.setBackColor(RGB(0, 0, 0));
    else if (name == "ForeColor")
        strip.setForeColor(RGB(0, 255, 0));
    else if (name == "Speed")
        strip.setSpeed(40);
    else if (name == "ScrollStartWait")
        strip.setScrollStartWait(200);
    else if (name == "Mode")
        strip.setMode(2);
    else if (name == "Appearance")
        strip.setAppearance(0);
    else if (name == "FontMode")
        strip.setFontMode(3);
    else if (name == "FontBold")
        strip.setFontBold(true);
}

} // namespace

class TestChimeiProperties : public QObject {
    Q_OBJECT
private slots:
    void defaults()
    {
        ChimeiCtl_A strip;
        QCOMPARE(strip.BackColor(), OleColor(8421504));
        QCOMPARE(strip.ForeColor(), OleColor(48895));
        QCOMPARE(int(strip.Speed()), 5);
        QCOMPARE(strip.ScrollStartWait(), 1500);
        QCOMPARE(int(strip.Mode()), 0);
        QCOMPARE(int(strip.Appearance()), 1);
        QCOMPARE(int(strip.FontMode()), 0);
        QCOMPARE(strip.FontBold(), false);
    }

    void createdGreyInASunkenFrame()
    {
        ChimeiCtl_A strip;
        QCOMPARE(strip.size(), QSize(37, 196));
        const QImage image = shot(strip);
        QVERIFY(filled(image, QRect(2, 2, 33, 192), qRgb(128, 128, 128)));
        QVERIFY(qGray(image.pixel(1, 1)) < 100);
        QVERIFY(qGray(image.pixel(36, 195)) > 200);
    }

    void letMarksChanged_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"BackColor", "ForeColor", "Speed", "ScrollStartWait", "Mode",
                                 "Appearance", "FontMode", "FontBold"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void letMarksChanged()
    {
        QFETCH(QString, name);
        ChimeiCtl_A strip;
        // The spy must be listening before the setter runs; exactly one signal is expected, with
        // the property's name as its first argument.
        QSignalSpy changed(&strip, &ChimeiCtl_A::PropertyChanged);
        setOther(strip, name);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), name);
    }

    void appearanceResizesTheFrame_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("client");
        QTest::newRow("flat") << 0 << QSize(35, 185) << QRect(1, 1, 33, 183);
        // Setting 1 is no empty step though it is the default: the strip is created 196 high, and
        // here it becomes 191 + 2 * 2 = 195. The value 7 gets the same frame as 1.
        QTest::newRow("3-D") << 1 << QSize(37, 195) << QRect(2, 2, 33, 191);
        QTest::newRow("other") << 7 << QSize(37, 195) << QRect(2, 2, 33, 191);
    }
    void appearanceResizesTheFrame()
    {
        QFETCH(int, appearance);
        QFETCH(QSize, size);
        QFETCH(QRect, client);
        ChimeiCtl_A strip;
        strip.SetChimei(QStringLiteral("系統設定"));
        strip.setAppearance(std::int16_t(appearance));
        QCOMPARE(strip.size(), size);
        QCOMPARE(strip.sizeHint(), size);
        QCOMPARE(strip.clientRect(), client);
        // The canvas is erased, so the client shows only the background.
        const QImage image = shot(strip);
        QCOMPARE(image.size(), size);
        QVERIFY(filled(image, client, qRgb(128, 128, 128)));
    }
};

RUVANO_TEST(TestChimeiProperties)
#include "tst_chimeiproperties.moc"
