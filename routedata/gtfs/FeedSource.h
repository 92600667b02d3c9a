#pragma once
// Where a feed's files come from: a folder of .txt files, or a .zip archive holding
// them (at its top or in one folder inside it). Only regular files are opened, and
// every file is bounded in size, so a hostile archive cannot fill the memory.
#include "routedata/gtfs/FeedError.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

namespace Gtfs {

class FeedSource {
public:
    // The largest file of a feed that is read: the stop times of a whole region's buses
    // are a few hundred megabytes at most.
    static constexpr qint64 MaxFileBytes = qint64(512) << 20;

    static std::variant<FeedSource, FeedError> open(const QString& path);

    FeedSource(FeedSource&&) noexcept;
    FeedSource& operator=(FeedSource&&) noexcept;
    ~FeedSource();

    const QString& path() const { return m_path; }
    bool isArchive() const { return m_archive != nullptr; }
    bool has(const QString& name) const;

    // The bytes of one file; no bytes and no error when the feed has no such file.
    struct File {
        std::optional<QByteArray> bytes;
        std::optional<FeedError> error;
    };
    File read(const QString& name) const;

private:
    struct Archive;
    FeedSource() = default;
    File readFromFolder(const QString& name) const;
    File readFromArchive(const QString& name) const;

    QString m_path;
    std::unique_ptr<Archive> m_archive;
};

} // namespace Gtfs
