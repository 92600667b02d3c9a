#include "base/Fonts.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();
    QWidget board;
    board.show();
    return app.exec();
}
