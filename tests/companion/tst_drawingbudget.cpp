// A plug-in within every limit of its file still draws a ticket in a bounded time: texts
// are cut after their placeholders are filled in, and one drawing has a budget of
// characters, barcodes and painted area. Read back as pixels of the real drawing.
#include "TestRegistry.h"

#include "companion/DrawingBudget.h"
#include "companion/LVP4Res.h"
#include "companion/TicketPlugin.h"
#include "companion/TicketTemplate.h"

#include "base/Cp932.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

constexpr int Band = 10;  // each element of a test layout has a band of its own

QByteArray writePlugin(const QTemporaryDir& dir, const QString& name, int width, int height, const QByteArray& layout)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    const QByteArray text = "ticket-plugin 1\n[info]\nPreviewWidth = " + QByteArray::number(width)
                            + "\nPreviewHeight = " + QByteArray::number(height) + "\nCanStopName = 1\n[layout]\n"
                            + layout;
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    return Cp932::fromUnicode(path);
}

QImage draw(const QByteArray& plugin, const QString& stop)
{
    LVP4Res::PlgInfo info;
    if (!LVP4Res::LV4_GetPlgInfo(plugin, info))
        return {};
    QImage image(info.PreviewWidth, info.PreviewHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    LVP4Res::LV4_DrawSeiriken(plugin, &painter, Cp932::fromUnicode(stop), "12-20-2026", "08:05:09", 12, 7, 3, 0);
    return image;
}

bool bandHasInk(const QImage& image, int band)
{
    for (int y = band * Band; y < (band + 1) * Band && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

class TestDrawingBudget : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Twenty elements, one per band: those within the budget are drawn, in order, and
    // the rest are left out.
    void elementsWithinTheBudget_data()
    {
        QTest::addColumn<QByteArray>("element");  // %1 stands for the band's top
        QTest::addColumn<QString>("stop");
        QTest::addColumn<int>("drawn");
        const QByteArray manyStops = QByteArray("{stop}").repeated(42);
        const int textsInBudget = int(LVP4Res::DrawingBudget::MaxCharacters / LVP4Res::TicketTemplate::MaxFilledLength);
        QTest::newRow("texts of 256 characters")
            << QByteArray("text x=0 y=%1 w=2000 h=10 size=8 text=\"" + QByteArray(256, 'W') + "\"")
            << QStringLiteral("市役所前") << textsInBudget;
        QTest::newRow("{stop} 42 times, 32767-character stop")
            << QByteArray("text x=0 y=%1 w=2000 h=10 size=8 text=\"" + manyStops + "\"")
            << QString(32767, QChar(0x5E02)) << textsInBudget;
        QTest::newRow("short texts") << QByteArray("text x=0 y=%1 w=2000 h=10 size=8 text=\"{stop}\"")
                                     << QStringLiteral("市役所前") << 20;
        QTest::newRow("code128 barcodes")
            << QByteArray("barcode x=0 y=%1 w=2000 h=10 type=code128 data=\"{ticket:9}{row:9}\"")
            << QString() << LVP4Res::DrawingBudget::MaxBarcodes;
    }

    void elementsWithinTheBudget()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, stop);
        QFETCH(int, drawn);
        QByteArray layout;
        for (int band = 0; band < 20; ++band)
            layout += QByteArray(element).replace("%1", QByteArray::number(band * Band)) + '\n';
        const QByteArray plugin = writePlugin(m_dir, QStringLiteral("%1.4SP").arg(QTest::currentDataTag()), 2000,
                                              20 * Band, layout);
        const QImage image = draw(plugin, stop);
        QVERIFY(!image.isNull());
        for (int band = 0; band < 20; ++band)
            QVERIFY2(bandHasInk(image, band) == (band < drawn), qPrintable(QString::number(band)));
    }

    // Boxes over the whole largest preview: the area of two fits exactly, a third does
    // not, so the second box's colour is what shows.
    void paintedAreaIsBounded_data()
    {
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QRgb>("shown");
        QTest::newRow("one") << 1 << qRgb(255, 0, 0);
        QTest::newRow("two, at the limit") << 2 << qRgb(0, 255, 0);
        QTest::newRow("three, beyond") << 3 << qRgb(0, 255, 0);
    }

    void paintedAreaIsBounded()
    {
        QFETCH(int, boxes);
        QFETCH(QRgb, shown);
        static const char* colours[] = {"#ff0000", "#00ff00", "#0000ff"};
        QByteArray layout;
        for (int i = 0; i < boxes; ++i)
            layout += QByteArray("box x=0 y=0 w=2000 h=2000 width=0 fill=") + colours[i] + '\n';
        const QByteArray plugin = writePlugin(m_dir, QStringLiteral("boxes%1.4SP").arg(boxes), 2000, 2000, layout);
        const QImage image = draw(plugin, QString());
        QVERIFY(!image.isNull());
        QCOMPARE(QColor(image.pixel(1000, 1000)), QColor(shown));
    }

    void filledTextIsCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<int>("length");
        QTest::newRow("short") << "{stop}前" << "市役所" << 4;
        QTest::newRow("at the limit") << "{stop}" << QString(256, QChar(0x3042)) << 256;
        QTest::newRow("beyond") << "{stop}" << QString(257, QChar(0x3042)) << 256;
        QTest::newRow("65535 characters") << "{stop}{stop}" << QString(65535, QChar(0x3042)) << 256;
        QTest::newRow("no half pair") << "a{stop}" << QString::fromUcs4(U"𠮷").repeated(200) << 255;
    }

    void filledTextIsCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, stop);
        QFETCH(int, length);
        const auto parsed = LVP4Res::TicketTemplate::parse(text);
        QVERIFY(parsed);
        LVP4Res::TicketValues values;
        values.stop = stop;
        const QString filled = parsed->fill(values);
        QCOMPARE(int(filled.size()), length);
        QVERIFY(!filled.back().isHighSurrogate());
    }

    // A FIFO named as the plug-in is refused at once instead of waiting for a writer.
    void fifoPluginIsRefused()
    {
        const QString path = m_dir.filePath(QStringLiteral("fifo.4SP"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        LVP4Res::PlgInfo info;
        QCOMPARE(LVP4Res::LV4_GetPlgInfo(Cp932::fromUnicode(path), info), 0);
        QVERIFY(!LVP4Res::TicketPlugin::load(path));
    }
};

RUVANO_TEST(TestDrawingBudget)
#include "tst_drawingbudget.moc"
