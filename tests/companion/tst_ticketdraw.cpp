#include "TestRegistry.h"

#include "companion/LVP4Res.h"

#include "base/Cp932.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

// Reference images are rewritten instead of compared when RUVANO_UPDATE_REFERENCES=1.
class TestTicketDraw : public QObject {
    Q_OBJECT

    static QByteArray samplePath(const char* name)
    {
        return Cp932::fromUnicode(QStringLiteral(RUVANO_SOURCE_DIR "/data/samples/plugins/")
                                  + QLatin1String(name));
    }

    static QString referencePath(const QString& name)
    {
        return QStringLiteral(RUVANO_TEST_DATA_DIR "/companion/") + name;
    }

    static QImage render(const QByteArray& plugin, std::int16_t company)
    {
        LVP4Res::PlgInfo info;
        if (!LVP4Res::LV4_GetPlgInfo(plugin, info))
            return {};
        QImage image(info.PreviewWidth, info.PreviewHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        LVP4Res::LV4_DrawSeiriken(plugin, &painter, Cp932::fromUnicode("市役所前"),
                                  "12-20-2026", "08:05:09", 12, 7, 3, company);
        return image;
    }

    // The largest difference of one colour channel over all pixels, and how many
    // pixels differ by more than a rasterising tolerance.
    static int differingPixels(const QImage& a, const QImage& b, int tolerance)
    {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                const int d = qMax(qAbs(qRed(p) - qRed(q)),
                                   qMax(qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))));
                count += d > tolerance ? 1 : 0;
            }
        return count;
    }

private slots:
    void sampleMatchesReference_data()
    {
        QTest::addColumn<QByteArray>("plugin");
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("reference");
        QTest::newRow("simple") << samplePath("simple.4SP") << -1 << "ticket-simple.png";
        QTest::newRow("barcode, second company")
            << samplePath("barcode.4SP") << 1 << "ticket-barcode.png";
    }
    void sampleMatchesReference()
    {
        QFETCH(QByteArray, plugin);
        QFETCH(int, company);
        QFETCH(QString, reference);
        const QImage image = render(plugin, std::int16_t(company));
        QVERIFY(!image.isNull());
        if (qEnvironmentVariableIntValue("RUVANO_UPDATE_REFERENCES") == 1) {
            QVERIFY(image.save(referencePath(reference)));
            QSKIP("reference image rewritten");
        }
        const QImage expected = QImage(referencePath(reference)).convertToFormat(image.format());
        QCOMPARE(expected.size(), image.size());
        // Font rasterising may move a few edge pixels by a few levels.
        const int differing = differingPixels(image, expected, 48);
        if (differing > image.width() * image.height() / 200) {
            image.save(QDir::temp().filePath(reference));
            QFAIL(qPrintable(QStringLiteral("%1 pixels differ; the drawing is in %2")
                                 .arg(differing).arg(QDir::temp().filePath(reference))));
        }
    }
};

RUVANO_TEST(TestTicketDraw)
#include "tst_ticketdraw.moc"
