#pragma once
// One line of a route's announcement list: the text spoken, and the flags that say
// whether the entry steps the route and whether a sound plays with it.
#include <QString>
#include <cstdint>

struct TapeEntry {
    QString text;
    std::int16_t stepFlag = 0;
    std::int16_t soundFlag = 0;
};
