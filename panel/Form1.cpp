#include "panel/Form1.h"

#include "base/widgets/ColorConversion.h"
#include "base/ProgramInfo.h"
#include "base/Units.h"
#include "panel/Q_Degit.h"
#include "stopname/ChimeiCtl_A.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace {

constexpr int BoardWidth = BoardModel::Size.width();
constexpr int BoardHeight = BoardModel::Size.height();
constexpr int CornerEllipse = 12;

// The views of the board's parts at their places; it draws the board picture behind
// them. Shown where the board is drawn pixel for pixel.
class BoardFace : public QWidget {
public:
    BoardFace(QWidget* parent, BoardRenderer& renderer) : QWidget(parent), m_renderer(renderer)
    {
        setObjectName(QStringLiteral("BoardSurface"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        m_renderer.paintBackground(painter, event->rect());
    }

private:
    BoardRenderer& m_renderer;
};

// The rows of a rounded rectangle whose corners are quarter ellipses of the given
// width and height, one rectangle per scan line inside the corner band.
QRegion roundedRegion(int width, int height, int ellipseW, int ellipseH)
{
    const double rx = ellipseW / 2.0;
    const double ry = ellipseH / 2.0;
    const int band = int(std::ceil(ry));
    QRegion region(0, band, width, height - 2 * band);
    for (int y = 0; y < band; ++y) {
        const double dy = ry - (y + 0.5);
        const double dx = rx * std::sqrt(std::max(0.0, 1.0 - (dy * dy) / (ry * ry)));
        const int inset = int(std::lround(rx - dx));
        region += QRect(inset, y, width - 2 * inset, 1);
        region += QRect(inset, height - 1 - y, width - 2 * inset, 1);
    }
    return region;
}

} // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_model(new BoardModel(this))
    , m_renderer(*m_model)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form2"));
    setFixedSize(BoardWidth, BoardHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_face = new BoardFace(this, m_renderer);
    m_face->setGeometry(0, 0, BoardWidth, BoardHeight);

    createFareCells();
    createLabels();
    m_chimei = new ChimeiCtl_A(m_face, &m_model->strip());
    m_chimei->setObjectName(QStringLiteral("ChimeiCtl"));
    m_chimei->setGeometry(QRect(BoardModel::stripAt(), QSize(37, 196)));
    createClock();

    connect(m_model, &BoardModel::changed, this, &Form1::modelChanged);
    connect(m_model, &BoardModel::labelChanged, this, &Form1::showLabel);
    connect(m_model, &BoardModel::labelColorChanged, this, &Form1::showLabelColor);
    m_model->setBuiltInPicture(0, QImage(builtInPanelPath()), builtInPanelPath());
}

QString Form1::builtInPanelPath()
{
    return ProgramInfo::dataDir() + QStringLiteral("/panel/BuiltInPanel.gif");
}

QString Form1::builtInLitPanelPath(int state)
{
    return ProgramInfo::dataDir() + (state == 0 ? QStringLiteral("/panel/BuiltInPanelOFF.gif")
                                                : QStringLiteral("/panel/BuiltInPanelON%1.gif").arg(state));
}

QString Form1::builtInDarkPanelPath(int state)
{
    return ProgramInfo::dataDir() + (state == 0 ? QStringLiteral("/panel/BuiltInPanelDark.gif")
                                                : QStringLiteral("/panel/BuiltInPanelDarkON%1.gif").arg(state));
}

void Form1::createFareCells()
{
    for (int k = 0; k <= BoardModel::CellCount; ++k) {
        m_degit[std::size_t(k)] = new Q_Degit(m_face, &m_model->cell(k));
        Q_Degit* view = m_degit[std::size_t(k)];
        view->setObjectName(QStringLiteral("Degit(%1)").arg(k));
        if (k == 0) {
            view->hide();
            continue;
        }
        view->setGeometry(BoardModel::cellRect(k));
        connect(view, &Q_Degit::DblClick, this, [this, k] { Degit_DblClick(k); });
    }
}

void Form1::createLabels()
{
    for (int k = 0; k <= BoardModel::CellCount; ++k) {
        auto* label = new QLabel(m_face);
        label->setObjectName(QStringLiteral("lblSeiriNum(%1)").arg(k));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(BoardModel::labelRect(k));
        m_labels[std::size_t(k)] = label;
        showLabel(k);
    }
    showLabelColor();
}

void Form1::showLabelColor()
{
    for (int k = 1; k <= BoardModel::CellCount; ++k) {
        QLabel* view = m_labels[std::size_t(k)];
        QPalette palette = view->palette();
        palette.setColor(QPalette::WindowText, toQColor(m_model->labelColor()));
        view->setPalette(palette);
    }
}

// Label k's view takes the model's text, face and visibility.
void Form1::showLabel(int k)
{
    const BoardModel::Label& label = m_model->label(k);
    QLabel* view = m_labels[std::size_t(k)];
    view->setText(label.text);
    view->setFont(label.font);
    view->setVisible(k != 0 && label.visible);
}

void Form1::createClock()
{
    for (int i = 0; i < 2; ++i) {
        m_clock[std::size_t(i)] = new Q_Degit(m_face, &m_model->clock(i));
        m_clock[std::size_t(i)]->setObjectName(QStringLiteral("TimeDegit(%1)").arg(i));
        m_clock[std::size_t(i)]->setGeometry(BoardModel::clockRect(i));
        m_clock[std::size_t(i)]->hide();
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
}

void Form1::setControlPanel(QWidget* console)
{
    m_console = console;
    // A click anywhere on the board, its cells and labels included, brings back a
    // minimised console.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        restoreConsole();
    return QWidget::eventFilter(watched, event);
}

void Form1::setLabelsForeColor(OleColor color)
{
    m_model->setLabelColor(color);
}

void Form1::GetFormInfo(FormInfo& info) const
{
    const QPoint at = m_fullScreen ? m_normalPos : pos();
    info.Left = Units::pixelsToTwips(at.x());
    info.Top = Units::pixelsToTwips(at.y());
}

void Form1::SetFormInfo(const FormInfo& info)
{
    move(Units::twipsToPixels(info.Left), Units::twipsToPixels(info.Top));
}

void Form1::applyRoundedOutline()
{
    m_rounded = true;
    applyOutline();
    update();
}

void Form1::applyOutline()
{
    if (!m_rounded)
        return;
    if (m_fullScreen) {
        clearMask(); // the corners are drawn on black instead
        return;
    }
    const int ellipse = CornerEllipse * m_zoom;
    setMask(roundedRegion(width(), height(), ellipse, ellipse));
}

void Form1::setZoom(int zoom)
{
    m_zoom = std::clamp(zoom, 1, MaxZoom);
    if (!m_fullScreen)
        applyView();
}

void Form1::setFullScreen(bool on)
{
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    if (on) {
        m_normalPos = pos();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(screen()->geometry());
        applyView();
        showFullScreen();
    } else {
        showNormal();
        applyView();
        move(m_normalPos);
    }
}

qreal Form1::drawingScale() const
{
    return m_scale;
}

qreal Form1::fullScreenScale(QSize room)
{
    const int whole = std::min(room.width() / BoardWidth, room.height() / BoardHeight);
    if (whole >= 1)
        return whole;
    return std::min(qreal(room.width()) / BoardWidth, qreal(room.height()) / BoardHeight);
}

void Form1::applyView()
{
    if (m_fullScreen) {
        const QSize room = screen()->geometry().size();
        m_scale = fullScreenScale(room);
        const QSizeF board = QSizeF(BoardModel::Size) * m_scale;
        m_offset = QPointF(std::floor((room.width() - board.width()) / 2),
                           std::floor((room.height() - board.height()) / 2));
    } else {
        m_scale = m_zoom;
        m_offset = QPointF(0, 0);
        setFixedSize(BoardModel::Size * m_zoom);
    }
    m_face->setVisible(!drawnScaled());
    applyOutline();
    update();
}

bool Form1::drawnScaled() const
{
    return m_fullScreen || m_zoom != 1;
}

QRectF Form1::boardRect() const
{
    return QRectF(m_offset, QSizeF(BoardModel::Size) * m_scale);
}

QPointF Form1::toBoard(QPointF windowPoint) const
{
    return (windowPoint - m_offset) / m_scale;
}

void Form1::modelChanged(const QRect& area)
{
    // Drawn by the views, the face repaints the area with the views on it.
    if (!drawnScaled()) {
        m_face->update(area);
        return;
    }
    // The window hears of changes once pending events have been handled: the changes
    // a step makes before and after it lets them be handled reach the screen in one
    // repaint.
    m_changed += area;
    if (!m_changeQueued) {
        m_changeQueued = true;
        QMetaObject::invokeMethod(this, &Form1::updateChanged, Qt::QueuedConnection);
    }
}

void Form1::updateChanged()
{
    m_changeQueued = false;
    for (const QRect& area : std::as_const(m_changed)) {
        const QRectF inWindow(m_offset + QPointF(area.topLeft()) * m_scale, QSizeF(area.size()) * m_scale);
        // A change that ends between window pixels takes the pixels around it along.
        const QRect pixels = inWindow.toAlignedRect();
        update(QRectF(pixels) == inWindow ? pixels : pixels.adjusted(-1, -1, 1, 1));
    }
    m_changed = QRegion();
}

bool Form1::event(QEvent* event)
{
    // Changes made since the repaint was asked for join it.
    if (event->type() == QEvent::UpdateRequest && !m_changed.isEmpty())
        updateChanged();
    return QWidget::event(event);
}

void Form1::resizeEvent(QResizeEvent*)
{
    if (m_fullScreen)
        applyView();
}

bool Form1::onBoardPart(QPointF boardPoint) const
{
    const QPoint at = boardPoint.toPoint();
    if (fareCellAt(boardPoint) != 0 || m_model->stripRect().contains(at))
        return true;
    for (int k = 1; k <= BoardModel::CellCount; ++k)
        if (m_model->label(k).visible && BoardModel::labelRect(k).contains(at))
            return true;
    return false;
}

int Form1::fareCellAt(QPointF boardPoint) const
{
    for (int k = 1; k <= BoardModel::CellCount; ++k)
        if (BoardModel::cellRect(k).contains(boardPoint.toPoint()))
            return k;
    return 0;
}

void Form1::Degit_DblClick(int k)
{
    Q_Degit* cell = m_degit[std::size_t(k)];
    if (!cell->UserSet())
        return;
    if (m_console)
        m_console->setEnabled(false);
    if (cell->ShowSetDlg() == 1)
        applyDigitRulesToAll(cell->ZeroMode(), cell->Shift(), cell->FillZero());
    if (m_console)
        m_console->setEnabled(true);
}

void Form1::applyDigitRulesToAll(std::int16_t zeroMode, std::int16_t shift, std::int16_t fillZero)
{
    for (int i = 1; i <= BoardModel::CellCount; ++i) {
        DegitCell& cell = m_model->cell(i);
        const Variant value = cell.Value();
        cell.setShift(shift);
        cell.setFillZero(fillZero);
        cell.setZeroMode(zeroMode);
        cell.setValue(value);
    }
}

void Form1::Timer1_Timer()
{
    const QString now = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    m_model->clock(0).setValue(Variant(now.mid(0, 2).toInt()));
    m_model->clock(1).setValue(Variant(now.mid(3, 2).toInt()));
}

void Form1::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit closeRequested();
}

void Form1::paintEvent(QPaintEvent* event)
{
    // Pixel for pixel, the views cover the whole window and paint themselves.
    if (!drawnScaled())
        return;
    QPainter painter(this);
    const QRectF board = boardRect();
    if (!board.contains(QRectF(rect())))
        painter.fillRect(event->rect(), Qt::black);
    if (board.toRect() != rect()) {
        QPainterPath corners;
        const qreal radius = CornerEllipse / 2.0 * m_scale;
        corners.addRoundedRect(board, radius, radius);
        painter.setClipPath(corners, Qt::IntersectClip);
    }
    painter.translate(m_offset);
    painter.scale(m_scale, m_scale);
    const QRectF exposed((QPointF(event->rect().topLeft()) - m_offset) / m_scale, QSizeF(event->rect().size()) / m_scale);
    m_renderer.paint(painter, exposed.toAlignedRect() & QRect(QPoint(0, 0), BoardModel::Size));
}

void Form1::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    restoreConsole();
    // Presses on the cells, labels and strip belong to them; only the background drags.
    if (onBoardPart(toBoard(event->position())))
        return;
    m_pressAt = event->globalPosition().toPoint();
    m_dragOffset.reset();
}

void Form1::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->globalPosition().toPoint();
    if (m_dragOffset) {
        move(at - *m_dragOffset);
        return;
    }
    if (!m_pressAt || (at - *m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Only a press that moves becomes a drag: a window manager handed the move on a
    // mere tap would keep the board on the pointer after the button is already up.
    // Where windows may place themselves the board follows the pointer on its own, so
    // the point taken hold of stays exactly under it; elsewhere (Wayland) only the
    // window manager can move it.
    const QPoint pressAt = *m_pressAt;
    m_pressAt.reset();
    QWindow* handle = windowHandle();
    if (handle && QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && handle->startSystemMove())
        return;
    m_dragOffset = pressAt - pos();
    move(at - *m_dragOffset);
}

void Form1::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt.reset();
    m_dragOffset.reset();
}

void Form1::restoreConsole()
{
    // The console has no task-bar entry, nor has the board: a click on the board is the
    // way back to a console that was minimised.
    if (m_console && m_console->isMinimized()) {
        m_console->showNormal();
        m_console->raise();
        m_console->activateWindow();
    }
}

void Form1::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Drawn at a scale, the views are hidden: a double-click on a fare cell is the
    // cell's own.
    if (drawnScaled() && event->button() == Qt::LeftButton) {
        if (const int k = fareCellAt(toBoard(event->position())); k != 0) {
            emit m_degit[std::size_t(k)]->DblClick();
            return;
        }
    }
    QWidget::mouseDoubleClickEvent(event);
}
