#include "TestRegistry.h"

#include "stopname/ChimeiCtl_A.h"
#include "stopname/DotLeds.h"

#include <QTest>

#include <cmath>

namespace {

const QString Still = QStringLiteral("系統設定");
const QString Long = QStringLiteral("県立図書館前駅停留所");   // ten cells, scrolls

struct Scene {
    int appearance = 1;
    QString name;
    qint64 scrollMs = 0;   // how long the name has scrolled (start wait 0)
    OleColor fore = 48895;
};

// A strip showing a scene, its scroll run on a clock the test sets.
struct SceneStrip {
    explicit SceneStrip(const Scene& scene)
    {
        strip.setClock(clock);
        if (scene.appearance != 1)
            strip.setAppearance(std::int16_t(scene.appearance));
        strip.setForeColor(scene.fore);
        strip.setScrollStartWait(0);
        strip.SetChimei(scene.name);
        clock.advanceTo(scene.scrollMs);
        strip.advanceScroll();
    }
    Clock clock{Clock::Mode::Driven};
    ChimeiCtl_A strip;
};

QImage renderAt(ChimeiCtl_A& strip, qreal ratio)
{
    QImage image(strip.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    strip.render(&image);
    image.setDevicePixelRatio(1);
    return image;
}

// The canvas pixel shown at a point of the widget, or the background where the
// canvas does not reach.
QRgb shownAt(const ChimeiCtl_A& strip, QPoint widgetPoint)
{
    const QPoint at = widgetPoint - strip.clientRect().topLeft() - QPoint(0, strip.canvasTop());
    if (!strip.canvas().rect().contains(at))
        return toQColor(strip.BackColor()).rgb();
    return strip.canvas().pixel(at);
}

// A dot of the canvas at a point of the widget, whether the frame hides it or not: an
// LED just behind the frame's edge may reach into its inside.
bool lit(const ChimeiCtl_A& strip, QPoint widgetPoint)
{
    return shownAt(strip, widgetPoint) != toQColor(strip.BackColor()).rgb();
}

} // namespace

Q_DECLARE_METATYPE(Scene)

namespace {

void addScenes()
{
    QTest::addColumn<Scene>("scene");
    QTest::newRow("empty") << Scene{};
    QTest::newRow("still name") << Scene{1, Still};
    QTest::newRow("flat frame") << Scene{0, Still};
    QTest::newRow("scrolled by an odd number of pixels") << Scene{1, Long, 1500};
    QTest::newRow("green dots, flat frame, scrolled") << Scene{0, Long, 2500, RGB(0, 255, 0)};
}

} // namespace

class TestChimeiLeds : public QObject {
    Q_OBJECT
private slots:
    // At ratio 1 the strip is the frame as it always was, with the canvas shown pixel
    // for pixel in the frame's inside.
    void ratioOneShowsTheCanvas_data() { addScenes(); }
    void ratioOneShowsTheCanvas()
    {
        QFETCH(Scene, scene);
        SceneStrip s(scene);
        if (scene.scrollMs > 0)
            QVERIFY(s.strip.canvasTop() < 0);
        const QImage frame(QStringLiteral(RUVANO_TEST_DATA_DIR "/stopname/frame-appearance%1.png")
                               .arg(scene.appearance));
        QVERIFY(!frame.isNull());
        const QImage shots[] = {s.strip.grab().toImage().convertToFormat(QImage::Format_RGB32),
                                renderAt(s.strip, 1)};
        for (const QImage& shot : shots) {
            QCOMPARE(shot.size(), frame.size());
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    const QRgb expected = s.strip.clientRect().contains(x, y) ? shownAt(s.strip, {x, y})
                                                                              : frame.pixel(x, y);
                    if (shot.pixel(x, y) != expected)
                        QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                }
            }
        }
    }

    // Above ratio 1 every lit dot is a round LED of its colour centred on its pixel
    // times the ratio, nothing else inside the frame is lit, and the frame is the ratio-1
    // frame with each pixel a crisp block where no LED reaches over it.
    void ledsAtHigherRatios_data()
    {
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<int>("ratio");
        for (const int ratio : {2, 3, 4}) {
            const QByteArray r = "x" + QByteArray::number(ratio) + ", ";
            QTest::newRow(r + "still name") << Scene{1, Still} << ratio;
            QTest::newRow(r + "scrolled, flat, green") << Scene{0, Long, 1500, RGB(0, 255, 0)} << ratio;
        }
        QTest::newRow("x2, empty") << Scene{} << 2;
    }
    void ledsAtHigherRatios()
    {
        QFETCH(Scene, scene);
        QFETCH(int, ratio);
        SceneStrip s(scene);
        const QImage one = renderAt(s.strip, 1);
        const QImage shot = renderAt(s.strip, ratio);
        QCOMPARE(shot.size(), s.strip.size() * ratio);
        const QRgb back = toQColor(s.strip.BackColor()).rgb();
        const QRect client = s.strip.clientRect();
        const double radius = DotLeds::Diameter / 2 * ratio;
        int leds = 0;

        for (int py = 0; py < shot.height(); ++py) {
            for (int px = 0; px < shot.width(); ++px) {
                const QPoint logical(px / ratio, py / ratio);
                const QRgb pixel = shot.pixel(px, py);
                // The nearest lit dot, by the distance of this pixel's centre from the
                // dot's centre, in device pixels.
                double nearest = 1e9;
                QRgb colour = back;
                for (int dy = -2; dy <= 2; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx) {
                        const QPoint dot = logical + QPoint(dx, dy);
                        if (!lit(s.strip, dot))
                            continue;
                        const double d = std::hypot(px + 0.5 - (dot.x() + 0.5) * ratio,
                                                    py + 0.5 - (dot.y() + 0.5) * ratio);
                        if (d < nearest) {
                            nearest = d;
                            colour = shownAt(s.strip, dot);
                        }
                    }
                }
                // The frame, but where the LEDs of the outermost dots reach over it.
                if (!client.contains(logical)) {
                    if (nearest >= radius + 0.71 && pixel != one.pixel(logical))
                        QFAIL(qPrintable(QStringLiteral("frame pixel %1,%2").arg(px).arg(py)));
                    continue;
                }
                if (nearest >= radius + 0.71 && pixel != back)
                    QFAIL(qPrintable(QStringLiteral("light without a dot at %1,%2").arg(px).arg(py)));
                if (nearest <= radius - 0.71 && pixel != colour)
                    QFAIL(qPrintable(QStringLiteral("LED not lit at %1,%2").arg(px).arg(py)));
            }
        }

        // Each LED: its centre pixel lit in full, the corners of its square not.
        for (int y = client.top(); y <= client.bottom(); ++y) {
            for (int x = client.left(); x <= client.right(); ++x) {
                if (!lit(s.strip, {x, y}))
                    continue;
                ++leds;
                const double cx = (x + 0.5) * ratio;
                const double cy = (y + 0.5) * ratio;
                const auto pixelAt = [&shot](double fx, double fy) {
                    return shot.pixel(int(std::floor(fx)), int(std::floor(fy)));
                };
                QCOMPARE(pixelAt(cx, cy), shownAt(s.strip, {x, y}));
                const double reach = ratio - 0.5;
                for (const QPointF corner : {QPointF(-reach, -reach), QPointF(reach, -reach),
                                             QPointF(-reach, reach), QPointF(reach, reach)})
                    QVERIFY(pixelAt(cx + corner.x(), cy + corner.y()) != shownAt(s.strip, {x, y}));
            }
        }
        QCOMPARE(leds > 0, !scene.name.isEmpty());
    }

    // A picture handed back for reuse changes nothing in what is drawn, whatever it
    // held, and a picture still shared elsewhere keeps what it shows there.
    void reusedPictureDrawsTheSame_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("shared");
        // Ten cells at four device pixels each, with the margin on every side.
        const QSize needed = QSize(37 * 4, 320 * 4) + 2 * QSize(DotLeds::margin(4), DotLeds::margin(4));
        QTest::newRow("the size needed") << needed << false;
        QTest::newRow("the size needed, shared") << needed << true;
        QTest::newRow("another size") << QSize(148, 768) << false;
        QTest::newRow("none") << QSize() << false;
    }
    void reusedPictureDrawsTheSame()
    {
        QFETCH(QSize, size);
        QFETCH(bool, shared);
        SceneStrip s(Scene{1, Long});
        const QColor back = toQColor(s.strip.BackColor());
        const QImage fresh = DotLeds::render(s.strip.canvas(), back, 4);
        QCOMPARE(fresh.size(), QSize(37 * 4, 320 * 4) + 2 * QSize(DotLeds::margin(4), DotLeds::margin(4)));
        QImage reuse = size.isValid() ? QImage(size, QImage::Format_RGB32) : QImage();
        reuse.fill(Qt::magenta);
        const QImage elsewhere = shared ? reuse : QImage();
        QCOMPARE(DotLeds::render(s.strip.canvas(), back, 4, QPointF(), std::move(reuse)), fresh);
        if (shared)
            QCOMPARE(elsewhere.pixel(0, 0), QColor(Qt::magenta).rgb());
    }
};

RUVANO_TEST(TestChimeiLeds)
#include "tst_chimeileds.moc"
