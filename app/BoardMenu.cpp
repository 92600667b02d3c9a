/*
 * Builds the board's context menu and key actions and passes each choice on to the view. The way
 * back is separate: the view emits changed, and showStates reads the check marks and the usable
 * zooms from the view again, so the menu keeps no state of its own. The actions are connected by
 * triggered, which setChecked does not emit, so bringing the marks up to date cannot call the
 * view's setters again.
 */
#include "app/BoardMenu.h"

#include "app/BoardView.h"
#include "app/ZoomFit.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

BoardMenu::BoardMenu(BoardView& view, QWidget& board) : m_view(view), m_board(board)
{
    // build comes first because addKeys puts m_fullScreen on the board and showStates uses the
    // actions, which are null until then.
    build();
    addKeys();
    m_board.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_board, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_board.mapToGlobal(at)); });
    // The largest fitting zoom depends on the screen the board is on, which can change without the
    // view emitting changed, so the states are read again at each opening.
    connect(m_menu, &QMenu::aboutToShow, this, &BoardMenu::showStates);
    connect(&m_view, &BoardView::changed, this, &BoardMenu::showStates);
    showStates();
}

BoardMenu::~BoardMenu()
{
    delete m_menu;
}

void BoardMenu::build()
{
    // The menu has no parent, so the destructor has to delete it; its actions and the zoom submenu
    // go with it.
    m_menu = new QMenu;
    m_menu->setObjectName(QStringLiteral("BoardMenu"));
    QMenu* zoom = m_menu->addMenu(QStringLiteral("表示倍率"));
    // Qt menus do not show the tool tips of their actions by default, and showStates puts the
    // reason for a greyed zoom there.
    zoom->setToolTipsVisible(true);
    // The group is exclusive: checking one zoom unchecks the others, so showStates only has to
    // check the current one.
    auto* zooms = new QActionGroup(zoom);
    for (int n = 1; n <= 4; ++n) {
        QAction* action = zoom->addAction(QStringLiteral("%1倍").arg(n));
        action->setCheckable(true);
        zooms->addAction(action);
        connect(action, &QAction::triggered, this, [this, n] { m_view.setZoom(n); });
        m_zoom[std::size_t(n - 1)] = action;
    }
    m_fullScreen = m_menu->addAction(QStringLiteral("全画面表示"));
    m_fullScreen->setCheckable(true);
    m_fullScreen->setShortcut(Qt::Key_F11);
    connect(m_fullScreen, &QAction::triggered, &m_view, &BoardView::setFullScreen);
    m_alwaysOnTop = m_menu->addAction(QStringLiteral("常に手前に表示"));
    m_alwaysOnTop->setCheckable(true);
    connect(m_alwaysOnTop, &QAction::triggered, &m_view, &BoardView::setAlwaysOnTop);
    m_menu->addSeparator();
    m_ledLook = m_menu->addAction(QStringLiteral("LED風の配色にする"));
    m_ledLook->setCheckable(true);
    connect(m_ledLook, &QAction::triggered, &m_view, &BoardView::setLedLook);
    m_brightLitPanel = m_menu->addAction(QStringLiteral("点灯時は盤面を明るくする"));
    m_brightLitPanel->setCheckable(true);
    connect(m_brightLitPanel, &QAction::triggered, &m_view, &BoardView::setBrightLitPanel);
    m_verticalForms = m_menu->addAction(QStringLiteral("縦書き用の字形にする"));
    m_verticalForms->setCheckable(true);
    connect(m_verticalForms, &QAction::triggered, &m_view, &BoardView::setVerticalForms);
    m_menu->addSeparator();
    m_resumeLastRide = m_menu->addAction(QStringLiteral("前回の系統と区間で始める"));
    m_resumeLastRide->setCheckable(true);
    connect(m_resumeLastRide, &QAction::triggered, &m_view, &BoardView::setResumeLastRide);
    m_menu->addSeparator();
    QAction* console = m_menu->addAction(QStringLiteral("集中操作盤を表示"));
    connect(console, &QAction::triggered, &m_view, &BoardView::showConsole);
}

// The keys work while the board has the focus, without opening the menu.
void BoardMenu::addKeys()
{
    const auto key = [this](const QList<QKeySequence>& keys, auto run) {
        auto* action = new QAction(&m_board);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, &m_view, run);
        m_board.addAction(action);
    };
    // On many keyboards plus is the shifted equals key, so Ctrl with the unshifted key zooms in
    // too.
    key({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, &BoardView::zoomIn);
    key({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &BoardView::zoomOut);
    key({QKeySequence(Qt::Key_Escape)}, [this] {
        // Outside full screen the key does nothing, which also spares a write of the view file.
        if (m_view.fullScreen())
            m_view.setFullScreen(false);
    });
    // The menu's own action is shared with the board, so F11 works while the menu is closed and
    // there is one check mark to keep right.
    m_board.addAction(m_fullScreen);
}

QAction* BoardMenu::addCommand(const QString& text, std::function<void()> run)
{
    QAction* action = m_menu->addAction(text);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return action;
}

void BoardMenu::showStates()
{
    const int fits = m_view.largestFittingZoom();
    for (int n = 1; n <= int(m_zoom.size()); ++n) {
        QAction* action = m_zoom[std::size_t(n - 1)];
        // With fits at 2, zooms 1 and 2 are enabled without a tool tip, and 3 and 4 are greyed
        // with the reason.
        action->setEnabled(n <= fits);
        action->setToolTip(n <= fits ? QString() : ZoomFit::tooLarge(n, m_board.screen()));
    }
    // Relies on the view's zoom lying in 1 to 4: zoom 3 checks entry 2.
    m_zoom[std::size_t(m_view.zoom() - 1)]->setChecked(true);
    m_fullScreen->setChecked(m_view.fullScreen());
    m_alwaysOnTop->setChecked(m_view.alwaysOnTop());
    m_brightLitPanel->setChecked(m_view.brightLitPanel());
    m_ledLook->setChecked(m_view.ledLook());
    m_verticalForms->setChecked(m_view.verticalForms());
    m_resumeLastRide->setChecked(m_view.resumeLastRide());
}
