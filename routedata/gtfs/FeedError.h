#pragma once
// What is wrong with a feed and where: the file, and the line and column of a CSV cell
// when the problem is in one. Readers return it; showing it is the caller's business.
#include <QString>

namespace Gtfs {

struct FeedError {
    QString file;       // "stop_times.txt"; the feed itself when empty
    int line = 0;       // 1-based line of the file; 0 for the file as a whole
    int column = 0;     // 1-based column of that line; 0 when not about one cell
    QString columnName; // the header name of that column, when it has one
    QString what;       // a sentence for people, in Japanese

    // "stop_times.txt:12:4 (stop_id): what"
    QString text() const;
};

} // namespace Gtfs
