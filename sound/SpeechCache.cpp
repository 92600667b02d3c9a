#include "sound/SpeechCache.h"

#include "base/PrivateFolder.h"
#include "base/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const QString RunPrefix = QStringLiteral("run-");
const QString LockSuffix = QStringLiteral(".lock");

} // namespace

QString SpeechCache::defaultRoot()
{
    const QString cache = ProgramInfo::cacheDir();
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/speech");
}

SpeechCache::SpeechCache(const QString& root, qint64 limitBytes) : m_limitBytes(limitBytes)
{
    // Owner-only: a root that another user owns or a link in its place is refused, so
    // that nobody else can plant or swap a run folder.
    if (root.isEmpty() || !PrivateFolder::ensure(root))
        return;
    removeStale(root);
    // The lock comes first, so that a cleaner never sees the folder without its lock.
    const QString name = RunPrefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
                         + QString::number(QRandomGenerator::global()->generate(), 16);
    const QString folder = QDir(root).filePath(name);
    auto lock = std::make_unique<FileLock>(folder + LockSuffix);
    if (lock->tryLock() != FileLock::Result::Taken || !PrivateFolder::ensure(folder))
        return;
    m_lock = std::move(lock);
    m_folder = folder;
}

SpeechCache::~SpeechCache()
{
    if (!m_folder.isEmpty())
        PrivateFolder::removeTree(m_folder);
}

QString SpeechCache::use(const QString& key)
{
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return {};
    found->lastUse = ++m_clock;
    return found->file;
}

QString SpeechCache::file(const QString& key) const
{
    return m_entries.value(key).file;
}

void SpeechCache::insert(const QString& key, const QString& file)
{
    remove(key);
    const qint64 bytes = QFileInfo(file).size();
    m_entries.insert(key, {file, bytes, ++m_clock});
    m_totalBytes += bytes;
    shrinkTo(m_limitBytes, key);
}

void SpeechCache::remove(const QString& key)
{
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return;
    QFile::remove(found->file);
    m_totalBytes -= found->bytes;
    m_entries.erase(found);
}

void SpeechCache::shrinkTo(qint64 limitBytes, const QString& keep)
{
    while (m_totalBytes > limitBytes && m_entries.size() > 1) {
        auto oldest = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it.key() != keep && (oldest == m_entries.end() || it->lastUse < oldest->lastUse))
                oldest = it;
        }
        remove(oldest.key());
    }
}

void SpeechCache::removeStale(const QString& root)
{
    const QDir dir(root);
    // Links named like a run are removed as links, never followed.
    const QStringList runs = dir.entryList({RunPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& run : runs) {
        FileLock lock(dir.filePath(run) + LockSuffix);
        // A lock that can be taken has no living owner (or there was none).
        if (lock.tryLock() != FileLock::Result::Taken)
            continue;
        PrivateFolder::removeTree(dir.filePath(run));
    }
}
