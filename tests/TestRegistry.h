#pragma once
// Each test file registers its Qt Test class with RUVANO_TEST(Class); the folder's one
// executable runs them all.
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace TestRegistry {

using Factory = std::function<std::unique_ptr<QObject>()>;
std::vector<Factory>& factories();

template <class T>
struct Registrar {
    Registrar() { factories().push_back([] { return std::make_unique<T>(); }); }
};

} // namespace TestRegistry

#define RUVANO_TEST(Class) static TestRegistry::Registrar<Class> ruvano_registrar_##Class;
