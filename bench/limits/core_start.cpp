// The least a command started from outside can cost: a Qt Core program that creates its
// application object and ends. The `--send` benchmark starts it the same way as
// `ruvano --send`, alternating with it.
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
