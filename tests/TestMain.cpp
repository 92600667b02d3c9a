#include "TestRegistry.h"

#include "base/widgets/Fonts.h"

#include <QApplication>
#include <QMetaMethod>
#include <QTest>

namespace TestRegistry {
std::vector<Factory>& factories()
{
    static std::vector<Factory> all;
    return all;
}
} // namespace TestRegistry

namespace {

// Test function names given on the command line ("name" or "name:row"), leaving out
// the options and the values of those that take one.
QStringList requestedFunctions(const QStringList& args)
{
    static const QStringList takesValue = {"-o", "-maxwarnings", "-eventdelay", "-keydelay",
                                           "-mousedelay", "-seed", "-repeat", "-platform"};
    QStringList names;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (takesValue.contains(args[i]))
            ++i;
        else if (!args[i].startsWith('-'))
            names << args[i].section(':', 0, 0);
    }
    return names;
}

bool hasAnyFunction(const QObject& test, const QStringList& names)
{
    const QMetaObject* meta = test.metaObject();
    for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
        if (names.contains(QString::fromLatin1(meta->method(m).name())))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();
    const QStringList wanted = requestedFunctions(QCoreApplication::arguments());
    int failed = 0;
    for (const TestRegistry::Factory& make : TestRegistry::factories()) {
        const std::unique_ptr<QObject> test = make();
        // With function names given, only the classes that have one of them run.
        if (!wanted.isEmpty() && !hasAnyFunction(*test, wanted))
            continue;
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
