// The least a start-up of the simulator can cost: a Qt Widgets program that shows two
// empty windows with the board's and the console's sizes, kinds and titles, in their
// start-up corners, and does nothing else. The start-up benchmark starts it the same
// way as the real program, alternating with it.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QWidget board(nullptr, Qt::Window | Qt::FramelessWindowHint);
    board.setWindowTitle(QStringLiteral("ルヴァノ - 型番:ruvano"));
    board.setFixedSize(596, 244);

    QWidget console(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    console.setWindowTitle(QStringLiteral("集中操作盤"));
    console.setFixedSize(353, 173); // 5295 x 2595 twips
    console.show();
    const QRect screen = console.screen()->geometry();
    const QSize outer = console.frameGeometry().size();
    console.move(screen.right() + 1 - outer.width(), screen.bottom() + 1 - outer.height());
    board.move(0, 0);
    board.show();
    return app.exec();
}
