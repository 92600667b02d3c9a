/*
 * Keeps loaded plug-ins by path and reuses them while the file's modification time and size stay
 * the same. Refused files are remembered too, as null, so they are not parsed again until they
 * change.
 */
#include "companion/PluginCache.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace LVP4Res {

namespace {

// A handful of plug-ins is all a session uses; the table never grows beyond this.
constexpr qsizetype MaxEntries = 16;

struct Entry {
    QDateTime modified;
    qint64 size = -1;
    std::shared_ptr<const TicketPlugin> plugin; // null: the file was refused
};

QHash<QString, Entry>& entries()
{
    static QHash<QString, Entry> table;
    return table;
}

Entry read(const QFileInfo& file)
{
    Entry entry{file.lastModified(), file.size(), nullptr};
    if (std::optional<TicketPlugin> plugin = TicketPlugin::load(file.filePath()))
        entry.plugin = std::make_shared<const TicketPlugin>(std::move(*plugin));
    return entry;
}

} // namespace

std::shared_ptr<const TicketPlugin> cachedPlugin(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile() || !file.isReadable()) {
        // Forgetting the entry makes the file load afresh if it comes back.
        entries().remove(path);
        return nullptr;
    }
    QHash<QString, Entry>& table = entries();
    const auto found = table.constFind(path);
    if (found != table.constEnd() && found->modified == file.lastModified()
        && found->size == file.size())
        return found->plugin;
    // Only a new path can make the table grow, so a changed file just replaces its entry. Plug-ins
    // still held by callers outlive the clearing through their shared pointers.
    if (!table.contains(path) && table.size() >= MaxEntries)
        table.clear();
    Entry entry = read(file);
    table.insert(path, entry);
    return entry.plugin;
}

} // namespace LVP4Res
