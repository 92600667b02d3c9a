/*
 * Reads a feed's files by name from a folder or a zip archive behind one interface. open() decides
 * which: for an archive it indexes the entries once, for a folder it leaves m_archive null, and
 * has() and read() branch on that pointer. Both reading paths hold a file to MaxFileBytes and
 * answer with bytes, an error, or neither when the file is absent. Names in an archive match
 * without regard to case; in a folder the file system decides.
 */
#include "routedata/gtfs/FeedSource.h"

#include "base/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>
#include <zip.h>

namespace Gtfs {

struct FeedSource::Archive {
    zip_t* zip = nullptr;
    QHash<QString, zip_uint64_t> entries; // file name -> index, the top-most one of each name

    ~Archive()
    {
        // The archive was opened read-only, so discarding closes it, descriptor included, with
        // nothing to write back.
        if (zip)
            zip_discard(zip);
    }
};

namespace {

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The message belongs to the error object, so it is copied into a QString before the fini call
    // releases it.
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

FeedError feedError(const QString& path, const QString& what)
{
    return FeedError{path, 0, 0, {}, what};
}

QString tooLargeText()
{
    return QStringLiteral("ファイルが大きすぎます(%1 MiBまで)。").arg(FeedSource::MaxFileBytes >> 20);
}

// Depth of a name inside the archive: "stops.txt" 0, "feed/stops.txt" 1.
int depthOf(const QString& name)
{
    return int(name.count(QLatin1Char('/')));
}

} // namespace

// Defaulted here rather than in the header because unique_ptr needs the complete Archive to
// destroy it.
FeedSource::FeedSource(FeedSource&&) noexcept = default;
FeedSource& FeedSource::operator=(FeedSource&&) noexcept = default;
FeedSource::~FeedSource() = default;

std::variant<FeedSource, FeedError> FeedSource::open(const QString& path)
{
    FeedSource source;
    source.m_path = path;
    const QFileInfo info(path);
    if (!info.exists())
        return feedError(path, QStringLiteral("フィードがありません。"));
    if (info.isDir())
        return source;
    QString why;
    const int fd = RegularFile::openDescriptor(path, &why);
    if (fd < 0)
        return feedError(path, QStringLiteral("開けません: %1").arg(why));
    int code = 0;
    // On success the zip handle takes over the descriptor; on failure it stays ours, hence the
    // close below.
    zip_t* zip = zip_fdopen(fd, ZIP_RDONLY, &code);
    if (!zip) {
        ::close(fd);
        return feedError(path, QStringLiteral("zipファイルとして読めません: %1").arg(zipErrorText(code)));
    }
    source.m_archive = std::make_unique<Archive>();
    source.m_archive->zip = zip;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            continue;
        const QString name = QString::fromUtf8(raw);
        // Directory entries and names deeper than one folder are passed over: "feed/stops.txt"
        // counts, "a/b/stops.txt" does not.
        if (name.endsWith(QLatin1Char('/')) || depthOf(name) > 1)
            continue;
        const QString file = name.section(QLatin1Char('/'), -1).toLower();
        const auto known = source.m_archive->entries.constFind(file);
        // A shallower entry replaces a deeper one, so "stops.txt" wins over "feed/stops.txt" in
        // either order; at equal depth the first one stays.
        if (known == source.m_archive->entries.cend()
            || depthOf(QString::fromUtf8(zip_get_name(zip, *known, ZIP_FL_ENC_GUESS))) > depthOf(name))
            source.m_archive->entries.insert(file, zip_uint64_t(i));
    }
    return source;
}

bool FeedSource::has(const QString& name) const
{
    if (m_archive)
        return m_archive->entries.contains(name.toLower());
    return QFileInfo::exists(QDir(m_path).filePath(name));
}

FeedSource::File FeedSource::read(const QString& name) const
{
    return m_archive ? readFromArchive(name) : readFromFolder(name);
}

FeedSource::File FeedSource::readFromFolder(const QString& name) const
{
    // Memory for a file is taken by its size, never by the bound: eight files of a
    // feed asking for the bound each would be gigabytes.
    RegularFile::Contents contents = RegularFile::readAll(QDir(m_path).filePath(name), MaxFileBytes);
    using Read = RegularFile::Contents::Failure;
    switch (contents.failure) {
    case Read::None: return File{std::move(contents.bytes), std::nullopt};
    case Read::Missing: return {};
    case Read::TooLarge: return File{std::nullopt, feedError(name, tooLargeText())};
    case Read::NotRegular:
    case Read::Unreadable: break;
    }
    return File{std::nullopt, feedError(name, QStringLiteral("開けません: %1").arg(contents.why))};
}

FeedSource::File FeedSource::readFromArchive(const QString& name) const
{
    const auto found = m_archive->entries.constFind(name.toLower());
    if (found == m_archive->entries.cend())
        return {};
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Without a stated size the bound could not be checked before allocating, so such an entry is
    // refused.
    if (zip_stat_index(m_archive->zip, *found, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return File{std::nullopt, feedError(name, QStringLiteral("zipファイルの中で読めません。"))};
    if (stat.size > zip_uint64_t(MaxFileBytes))
        return File{std::nullopt, feedError(name, tooLargeText())};
    zip_file_t* entry = zip_fopen_index(m_archive->zip, *found, 0);
    if (!entry)
        return File{std::nullopt, feedError(name, QStringLiteral("zipファイルの中で開けません: %1")
                                                      .arg(QString::fromLocal8Bit(zip_strerror(m_archive->zip))))};
    // The size in the directory may lie: one byte more is asked for, so that a longer
    // entry is found out rather than cut.
    QByteArray bytes(qsizetype(stat.size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    // zip_fread may return fewer bytes than asked, so it is repeated until the buffer is full or
    // the entry ends.
    while (filled < bytes.size()) {
        const zip_int64_t n = zip_fread(entry, bytes.data() + filled, zip_uint64_t(bytes.size() - filled));
        if (n < 0) {
            const QString why = QString::fromLocal8Bit(zip_file_strerror(entry));
            zip_fclose(entry);
            return File{std::nullopt, feedError(name, QStringLiteral("zipファイルの中で読めません: %1").arg(why))};
        }
        if (n == 0)
            break;
        filled += qsizetype(n);
    }
    zip_fclose(entry);
    // With a stated size of 10 the buffer holds 11: a longer entry fills all 11, a shorter one
    // stops below 10, and both fail here.
    if (filled != qsizetype(stat.size))
        return File{std::nullopt, feedError(name, QStringLiteral("zipファイルの中の大きさが目録と違います。"))};
    bytes.truncate(filled);
    return File{std::move(bytes), std::nullopt};
}

} // namespace Gtfs
