// The strip's LEDs on the board at every zoom and in full screen, on screens of whole
// and fractional device pixel ratios: the board is painted as its window paints it, and
// every pixel around the strip is read back against an ideal LED board worked out here
// from the zoom-1 dots: each lit dot a round LED of its colour, centred exactly on its
// zoom-1 pixel's centre times the scale, whole where it stands still.
#include "TestRegistry.h"

#include "base/widgets/ColorConversion.h"
#include "panel/BoardModel.h"
#include "panel/BoardRenderer.h"
#include "panel/Form1.h"
#include "panel/mdlModel.h"
#include "settings/OptionSettings.h"
#include "stopname/DotLeds.h"

#include <QPainter>
#include <QScreen>
#include <QTest>

#include <cmath>

namespace {

// Six cells, the first of them at the strip's top, whose dots reach the canvas's top row
// and right-hand column, the places nearest the frame; and a name that scrolls.
const QString Still = QStringLiteral("┼【市民】前");
const QString Long = QStringLiteral("【快速】市立中央総合病院前");

// Where the window puts the board: its scale (board pixels to window pixels) and offset
// in window pixels, on a screen of a device pixel ratio.
struct View {
    qreal scale = 1;
    QPointF offset;
    qreal ratio = 1;
};

// The view of the board in full screen on a screen of a size in device pixels.
View fullScreen(QSize screen, qreal ratio)
{
    const QSize room = (QSizeF(screen) / ratio).toSize();
    const qreal scale = Form1::fullScreenScale(room);
    const QSizeF board = QSizeF(BoardModel::Size) * scale;
    return {scale, QPointF(std::floor((room.width() - board.width()) / 2), std::floor((room.height() - board.height()) / 2)),
            ratio};
}

struct ShownBoard {
    Form1 form;
    OptionSettings settings;
    Clock clock{Clock::Mode::Driven};

    explicit ShownBoard(const QString& name, qint64 scrolledMs)
    {
        mdlModel::ResetFareCells(form);
        mdlModel::ApplyModelDefaults(form, settings);
        ChimeiStrip& strip = form.model().strip();
        strip.setClock(clock);
        strip.setScrollStartWait(0);
        strip.SetChimei(name);
        clock.advance(scrolledMs);
        strip.advanceScroll();
    }
};

// The board painted as the window paints it at a view, in device pixels.
QImage painted(const BoardModel& model, const View& view)
{
    const QSizeF window = QSizeF(2 * view.offset.x(), 2 * view.offset.y()) + QSizeF(BoardModel::Size) * view.scale;
    QImage image((window * view.ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(view.ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.translate(view.offset);
    painter.scale(view.scale, view.scale);
    BoardRenderer(model).paint(painter, QRect(QPoint(0, 0), BoardModel::Size));
    painter.end();
    image.setDevicePixelRatio(1);
    return image;
}

// How much of a device pixel the ideal LEDs cover, from 8 x 8 samples: a round LED per
// lit dot at a device scale, or the dot's own square pixel for pixel.
class IdealLeds {
public:
    IdealLeds(const ChimeiStrip& strip, const View& view)
        : m_view(view)
        , m_device(view.scale * view.ratio)
        , m_canvas(strip.canvas())
        , m_unlit(toQColor(strip.BackColor()).rgb())
        , m_canvasAt(QPointF(BoardModel::stripAt() + strip.clientRect().topLeft()) + QPointF(0, strip.canvasTop()))
        , m_radius(isOne() ? 0.5 : DotLeds::Diameter / 2 * m_device)
    {
    }

    double coverage(int px, int py) const
    {
        const std::vector<QPointF> centres = centresNear(px, py);
        constexpr int Samples = 8;
        int inside = 0;
        for (int j = 0; j < Samples; ++j) {
            for (int i = 0; i < Samples; ++i) {
                const QPointF sample(px + (i + 0.5) / Samples, py + (j + 0.5) / Samples);
                for (const QPointF& c : centres) {
                    const QPointF d = sample - c;
                    const bool hit = isOne() ? std::abs(d.x()) < 0.5 && std::abs(d.y()) < 0.5
                                             : d.x() * d.x() + d.y() * d.y() < m_radius * m_radius;
                    if (hit) {
                        ++inside;
                        break;
                    }
                }
            }
        }
        return double(inside) / (Samples * Samples);
    }
    // The centres, in device pixels, of the LEDs that may reach a device pixel.
    std::vector<QPointF> centresNear(int px, int py) const
    {
        const QPointF board = (QPointF(px + 0.5, py + 0.5) / m_view.ratio - m_view.offset) / m_view.scale;
        const QPoint at = (board - m_canvasAt).toPoint();
        std::vector<QPointF> found;
        for (int y = at.y() - 2; y <= at.y() + 2; ++y) {
            for (int x = at.x() - 2; x <= at.x() + 2; ++x) {
                if (!m_canvas.rect().contains(x, y) || m_canvas.pixel(x, y) == m_unlit)
                    continue;
                const QPointF c = (m_view.offset + (m_canvasAt + QPointF(x + 0.5, y + 0.5)) * m_view.scale) * m_view.ratio;
                if (std::abs(px + 0.5 - c.x()) < m_radius + 1 && std::abs(py + 0.5 - c.y()) < m_radius + 1)
                    found.push_back(c);
            }
        }
        return found;
    }
    bool anyLit() const
    {
        for (int y = 0; y < m_canvas.height(); ++y)
            for (int x = 0; x < m_canvas.width(); ++x)
                if (m_canvas.pixel(x, y) != m_unlit)
                    return true;
        return false;
    }

private:
    bool isOne() const { return std::abs(m_device - 1) < 1e-9; }
    View m_view;
    qreal m_device;
    QImage m_canvas;
    QRgb m_unlit;
    QPointF m_canvasAt;
    double m_radius;
};

QRect deviceRect(const QRect& board, const View& view)
{
    const QRectF r((view.offset + QPointF(board.topLeft()) * view.scale) * view.ratio,
                   QSizeF(board.size()) * view.scale * view.ratio);
    return r.toAlignedRect();
}

} // namespace

Q_DECLARE_METATYPE(View)

class TestStripLeds : public QObject {
    Q_OBJECT
private slots:
    void everyLedWholeAtItsPlace_data()
    {
        QTest::addColumn<View>("view");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("scrolledMs");
        const QList<QPair<QByteArray, View>> views = {
            {"zoom 1", {1, {}, 1}},
            {"zoom 2", {2, {}, 1}},
            {"zoom 3", {3, {}, 1}},
            {"zoom 4", {4, {}, 1}},
            {"zoom 1 on a 125 % screen", {1, {}, 1.25}},
            {"zoom 2 on a 125 % screen", {2, {}, 1.25}},
            {"zoom 3 on a 150 % screen", {3, {}, 1.5}},
            {"zoom 2 on a 200 % screen", {2, {}, 2}},
            {"full screen, 1080p", fullScreen({1920, 1080}, 1)},
            {"full screen, 1080p at 125 %", fullScreen({1920, 1080}, 1.25)},
            {"full screen, 4K", fullScreen({3840, 2160}, 1)},
            {"full screen, 4K at 150 %", fullScreen({3840, 2160}, 1.5)},
            {"full screen, 4K at 175 %", fullScreen({3840, 2160}, 1.75)},
        };
        for (const auto& [tag, view] : views) {
            QTest::newRow(tag + ", still") << view << Still << qint64(0);
            // 2385 steps of 1/40 pixel: an odd top.
            QTest::newRow(tag + ", scrolled") << view << Long << qint64(2385);
        }
    }
    void everyLedWholeAtItsPlace()
    {
        QFETCH(View, view);
        QFETCH(QString, name);
        QFETCH(qint64, scrolledMs);
        ShownBoard board(name, scrolledMs);
        const ChimeiStrip& strip = board.form.model().strip();
        const bool still = scrolledMs == 0;
        if (still) {
            // The name lights the canvas's top row and its right-hand column.
            const QImage& canvas = strip.canvas();
            const QRgb unlit = toQColor(strip.BackColor()).rgb();
            const auto litIn = [&](const QRect& area) {
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x)
                        if (canvas.pixel(x, y) != unlit)
                            return true;
                return false;
            };
            QVERIFY(litIn(QRect(0, 0, canvas.width(), 1)));
            QVERIFY(litIn(QRect(strip.clientRect().width() - 1, 0, 1, canvas.height())));
        } else {
            QVERIFY(strip.canvasTop() % 2 != 0);
        }
        const IdealLeds ideal(strip, view);
        QVERIFY(ideal.anyLit());
        const QRect frame = QRect(BoardModel::stripAt(), strip.frameSize());
        const QRect inside = strip.clientRect().translated(BoardModel::stripAt());
        const QImage shot = painted(board.form.model(), view);
        // What lies under the LEDs: the same board with the strip empty.
        board.form.model().strip().SetChimei(QString());
        const QImage under = painted(board.form.model(), view);

        // Standing still every LED is whole: the whole frame is compared. A scrolled
        // name passes under the frame, so there only the frame's inside is.
        const QRect compared = still ? deviceRect(frame, view).adjusted(-2, -2, 2, 2)
                                     : deviceRect(inside, view).adjusted(1, 1, -1, -1);
        const QColor lit = toQColor(strip.ForeColor());
        double worst = 0;
        QPoint worstAt;
        for (int py = compared.top(); py <= compared.bottom(); ++py) {
            for (int px = compared.left(); px <= compared.right(); ++px) {
                const QColor below = under.pixelColor(px, py);
                const QColor seen = shot.pixelColor(px, py);
                if (ideal.centresNear(px, py).empty()) {
                    if (seen != below)
                        QFAIL(qPrintable(QStringLiteral("light without an LED at %1,%2").arg(px).arg(py)));
                    continue;
                }
                const double a = ideal.coverage(px, py);
                const double errors[] = {std::abs(seen.redF() - (below.redF() * (1 - a) + lit.redF() * a)),
                                         std::abs(seen.greenF() - (below.greenF() * (1 - a) + lit.greenF() * a)),
                                         std::abs(seen.blueF() - (below.blueF() * (1 - a) + lit.blueF() * a))};
                const double error = *std::max_element(std::begin(errors), std::end(errors));
                if (error > worst) {
                    worst = error;
                    worstAt = QPoint(px, py);
                }
            }
        }
        // The rounding of the LEDs' edges to whole pixels and of their centres to an
        // eighth of one; a cut LED, or one a quarter of a pixel out of place, is far more.
        QVERIFY2(worst <= 0.16, qPrintable(QStringLiteral("%1 off at %2,%3").arg(worst).arg(worstAt.x()).arg(worstAt.y())));
    }

    // The zoomed window repaints only what a scroll step changes: the LEDs that reached
    // over the frame's edge before the step are gone from it after, and the window
    // shows what a full repaint shows.
    void aScrollStepLeavesNothingOnTheFrame_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("zoom 2") << 2;
        QTest::newRow("zoom 3") << 3;
    }
    void aScrollStepLeavesNothingOnTheFrame()
    {
        QFETCH(int, zoom);
        ShownBoard board(Long, 0);
        board.form.setZoom(zoom);
        board.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board.form));
        const auto onScreen = [&board] {
            return board.form.screen()->grabWindow(board.form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        for (int step = 0; step < 6; ++step) {
            board.clock.advance(40); // one pixel
            board.form.model().strip().advanceScroll();
            QTRY_COMPARE(onScreen(), board.form.grab().toImage().convertToFormat(QImage::Format_RGB32));
        }
    }
};

RUVANO_TEST(TestStripLeds)
#include "tst_stripleds.moc"
