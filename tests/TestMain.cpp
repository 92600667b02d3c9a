#include "TestRegistry.h"

#include "base/Fonts.h"

#include <QApplication>
#include <QTest>

namespace TestRegistry {
std::vector<Factory>& factories()
{
    static std::vector<Factory> all;
    return all;
}
} // namespace TestRegistry

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();
    int failed = 0;
    for (const TestRegistry::Factory& make : TestRegistry::factories()) {
        const std::unique_ptr<QObject> test = make();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
