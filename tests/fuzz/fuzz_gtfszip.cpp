// GTFS-JP feeds as .zip archives of any content: the input is the archive itself.
// Opening and reading never crash, every refusal has a reason, a file read is within
// the bound, and a feed that loads gives its stop patterns.
#include "FuzzSupport.h"

#include "routedata/gtfs/Feed.h"
#include "routedata/gtfs/FeedSource.h"
#include "routedata/gtfs/Patterns.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString archive = FuzzSupport::writeScratchFile(QStringLiteral("feed.zip"), data, size);
    auto opened = Gtfs::FeedSource::open(archive);
    if (auto* error = std::get_if<Gtfs::FeedError>(&opened)) {
        if (error->what.isEmpty())
            std::abort();
        return 0;
    }
    const Gtfs::FeedSource& source = std::get<Gtfs::FeedSource>(opened);
    if (!source.isArchive())
        std::abort();
    for (const char* name : {"stops.txt", "stop_times.txt"}) {
        const Gtfs::FeedSource::File file = source.read(QLatin1String(name));
        if (file.bytes && (file.error || file.bytes->size() > Gtfs::FeedSource::MaxFileBytes))
            std::abort();
        if (file.error && file.error->what.isEmpty())
            std::abort();
        if (!source.has(QLatin1String(name)) && (file.bytes || file.error))
            std::abort();
    }
    auto loaded = Gtfs::Feed::load(source, Gtfs::Feed::Parts::Route);
    if (auto* error = std::get_if<Gtfs::FeedError>(&loaded)) {
        if (error->text().isEmpty())
            std::abort();
        return 0;
    }
    const Gtfs::Feed& feed = std::get<Gtfs::Feed>(loaded);
    for (const Gtfs::Pattern& pattern : Gtfs::patternsOf(feed))
        Gtfs::listLine(feed, pattern);
    return 0;
}
