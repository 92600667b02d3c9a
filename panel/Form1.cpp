#include "panel/Form1.h"

#include "base/widgets/Fonts.h"
#include "base/ProgramInfo.h"
#include "base/Units.h"
#include "panel/BoardScaler.h"
#include "panel/BoardSurface.h"
#include "panel/Q_Degit.h"
#include "stopname/ChimeiCtl_A.h"

#include <QApplication>
#include <QLabel>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace {

constexpr int BoardWidth = 596;
constexpr int BoardHeight = 244;
constexpr int CornerEllipse = 12;

constexpr int Columns = 8;
constexpr int Rows = 5;
constexpr std::array<int, Columns> CellLeft = {129, 185, 242, 298, 355, 411, 467, 524};
constexpr std::array<int, Rows> CellTop = {47, 86, 124, 163, 202};
constexpr std::array<int, Rows> LabelTop = {30, 67, 106, 145, 184};
constexpr std::array<std::array<int, Columns>, Rows> LabelLeft = {{
    {129, 186, 240, 297, 355, 411, 467, 524},
    {129, 184, 240, 297, 354, 409, 465, 522},
    {129, 185, 240, 297, 355, 411, 467, 524},
    {129, 185, 241, 297, 355, 411, 467, 524},
    {129, 185, 241, 297, 355, 411, 467, 524},
}};
constexpr QSize CellSize(52, 20);
constexpr QSize LabelSize(52, 16);
constexpr qreal LabelPoints = 12.75;
constexpr OleColor LabelColor = RGB(0, 128, 0);

int rowOf(int k) { return (k - 1) / Columns; }
int columnOf(int k) { return (k - 1) % Columns; }

QFont labelFont()
{
    QFont font(Fonts::LabelDigits);
    font.setPointSizeF(LabelPoints);
    font.setBold(true);
    return font;
}

QString fullWidthNumber(int n)
{
    QString text = QString::number(n);
    for (QChar& c : text)
        c = QChar(c.unicode() - u'0' + 0xFF10);
    return text;
}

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
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form2"));
    setFixedSize(BoardWidth, BoardHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_surface = new BoardSurface(this);
    m_surface->setGeometry(0, 0, BoardWidth, BoardHeight);
    m_surface->setBeyondColor(toQColor(BeyondPictureColor));
    m_scaler = new BoardScaler(*this, *m_surface);

    createFareCells();
    createLabels();
    ChimeiCtl = new ChimeiCtl_A(m_surface);
    ChimeiCtl->setObjectName(QStringLiteral("ChimeiCtl"));
    ChimeiCtl->setGeometry(32, 25, 37, 196);
    createClock();

    imgRes[0] = QImage(builtInPanelPath());
}

QString Form1::builtInPanelPath()
{
    return ProgramInfo::dataDir() + QStringLiteral("/panel/BuiltInPanel.gif");
}

QString Form1::builtInLitPanelPath(int state)
{
    return ProgramInfo::dataDir() + QStringLiteral("/panel/BuiltInPanelON%1.gif").arg(state);
}

QString Form1::builtInDarkPanelPath(int state)
{
    return ProgramInfo::dataDir() + (state == 0 ? QStringLiteral("/panel/BuiltInPanelDark.gif")
                                                : QStringLiteral("/panel/BuiltInPanelDarkON%1.gif").arg(state));
}

void Form1::createFareCells()
{
    for (int k = 0; k <= 40; ++k) {
        Degit[k] = new Q_Degit(m_surface);
        Degit[k]->setObjectName(QStringLiteral("Degit(%1)").arg(k));
        if (k == 0) {
            Degit[k]->hide();
            continue;
        }
        Degit[k]->setGeometry(QRect(QPoint(CellLeft[columnOf(k)], CellTop[rowOf(k)]), CellSize));
        connect(Degit[k], &Q_Degit::DblClick, this, [this, k] { Degit_DblClick(k); });
    }
}

void Form1::createLabels()
{
    const QFont font = labelFont();
    for (int k = 0; k <= 40; ++k) {
        QLabel* label = new QLabel(fullWidthNumber(k), m_surface);
        label->setObjectName(QStringLiteral("lblSeiriNum(%1)").arg(k));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(font);
        lblSeiriNum[k] = label;
        if (k == 0) {
            label->hide();
            continue;
        }
        label->setGeometry(QRect(QPoint(LabelLeft[rowOf(k)][columnOf(k)], LabelTop[rowOf(k)]),
                                 LabelSize));
    }
    setLabelsForeColor(LabelColor);
}

void Form1::createClock()
{
    const std::array<QPoint, 2> at = {QPoint(363, 2), QPoint(390, 2)};
    Q_Degit::StoredProperties twoPositions;
    twoPositions.Keta = 2;
    for (int i = 0; i < 2; ++i) {
        TimeDegit[i] = new Q_Degit(m_surface);
        TimeDegit[i]->setObjectName(QStringLiteral("TimeDegit(%1)").arg(i));
        TimeDegit[i]->applyStored(twoPositions);
        TimeDegit[i]->setGeometry(QRect(at[i], QSize(26, 20)));
        TimeDegit[i]->hide();
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
}

void Form1::setPicture(const QImage& picture)
{
    m_surface->setPicture(picture);
}

const QImage& Form1::picture() const
{
    return m_surface->picture();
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
    for (int k = 1; k <= 40; ++k) {
        QPalette palette = lblSeiriNum[k]->palette();
        palette.setColor(QPalette::WindowText, toQColor(color));
        lblSeiriNum[k]->setPalette(palette);
    }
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
    return m_scaler->ratio();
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
        const qreal scale = fullScreenScale(room);
        const QSizeF board = QSizeF(BoardWidth, BoardHeight) * scale;
        const QPointF offset(std::floor((room.width() - board.width()) / 2),
                             std::floor((room.height() - board.height()) / 2));
        m_scaler->showScaled(scale, offset);
    } else if (m_zoom == 1) {
        m_scaler->showDirect();
        setFixedSize(BoardWidth, BoardHeight);
    } else {
        setFixedSize(BoardWidth * m_zoom, BoardHeight * m_zoom);
        m_scaler->showScaled(m_zoom, QPointF(0, 0));
    }
    applyOutline();
}

QWidget* Form1::boardChildAt(QPointF windowPoint) const
{
    return m_surface->childAt(m_scaler->toFace(windowPoint).toPoint());
}

void Form1::Degit_DblClick(int k)
{
    Q_Degit* cell = Degit[k];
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
    for (int i = 1; i <= 40; ++i) {
        const Variant value = Degit[i]->Value();
        Degit[i]->setShift(shift);
        Degit[i]->setFillZero(fillZero);
        Degit[i]->setZeroMode(zeroMode);
        Degit[i]->setValue(value);
    }
}

void Form1::Timer1_Timer()
{
    const QString now = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    TimeDegit[0]->setValue(Variant(now.mid(0, 2).toInt()));
    TimeDegit[1]->setValue(Variant(now.mid(3, 2).toInt()));
}

void Form1::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit closeRequested();
}

void Form1::paintEvent(QPaintEvent* event)
{
    // Unscaled, the board face covers the whole window and paints itself.
    if (!m_scaler->isScaled())
        return;
    QPainter painter(this);
    m_scaler->paint(painter, event->region(), CornerEllipse / 2.0);
}

void Form1::mousePressEvent(QMouseEvent* event)
{
    if (m_scaler->isScaled() && m_scaler->forwardMouse(event))
        return;
    if (event->button() != Qt::LeftButton)
        return;
    restoreConsole();
    // Presses on the cells, labels and strip belong to them; only the background drags.
    if (boardChildAt(event->position()) != nullptr)
        return;
    m_pressAt = event->globalPosition().toPoint();
    m_dragOffset.reset();
}

void Form1::mouseMoveEvent(QMouseEvent* event)
{
    if (m_scaler->isScaled() && m_scaler->forwardMouse(event))
        return;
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
    if (m_scaler->isScaled() && m_scaler->forwardMouse(event))
        return;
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
    if (m_scaler->isScaled() && m_scaler->forwardMouse(event))
        return;
    QWidget::mouseDoubleClickEvent(event);
}
