#pragma once
// The board's context menu (right button) and its keys: zoom (the zooms that do not
// fit the board's screen greyed out), full screen, always on top, the LED look, the
// brighter lit panel, vertical forms, the start where the last ride was, and the console. Further commands are added with
// addCommand.
#include <QObject>
#include <array>
#include <functional>

class BoardView;
class QAction;
class QMenu;
class QWidget;

class BoardMenu : public QObject {
    Q_OBJECT
public:
    BoardMenu(BoardView& view, QWidget& board);
    ~BoardMenu() override;

    QMenu& menu() { return *m_menu; }
    // A command at the end of the menu, after the view's choices.
    QAction* addCommand(const QString& text, std::function<void()> run);

private:
    void build();
    void addKeys();
    void showStates();

    BoardView& m_view;
    QWidget& m_board;
    QMenu* m_menu = nullptr;
    std::array<QAction*, 4> m_zoom{};
    QAction* m_fullScreen = nullptr;
    QAction* m_alwaysOnTop = nullptr;
    QAction* m_brightLitPanel = nullptr;
    QAction* m_ledLook = nullptr;
    QAction* m_verticalForms = nullptr;
    QAction* m_resumeLastRide = nullptr;
};
