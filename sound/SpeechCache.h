#pragma once
// The synthesised speech of one run, in a folder of its own below the user's cache
// folder ($XDG_CACHE_HOME/ruvano/speech/run-...), bounded in size: past the limit the
// files used longest ago go first. The folder goes when the run ends; one left by a
// run that was killed is recognised by its lock (whose owner is gone) and removed when
// the next cache is made.
#include "base/FileLock.h"

#include <QHash>
#include <QString>
#include <memory>

class SpeechCache {
public:
    static constexpr qint64 DefaultLimitBytes = 64 * 1024 * 1024;
    // $XDG_CACHE_HOME/ruvano/speech.
    static QString defaultRoot();

    explicit SpeechCache(const QString& root = defaultRoot(), qint64 limitBytes = DefaultLimitBytes);
    ~SpeechCache();
    SpeechCache(const SpeechCache&) = delete;
    SpeechCache& operator=(const SpeechCache&) = delete;

    // False when the folder could not be made; nothing can be synthesised then.
    bool isValid() const { return !m_folder.isEmpty(); }
    // Where this run writes its files.
    QString folder() const { return m_folder; }

    bool contains(const QString& key) const { return m_entries.contains(key); }
    // The file kept under key (empty when none); counts as a use.
    QString use(const QString& key);
    QString file(const QString& key) const;
    // Keeps a new file under key, then drops the least recently used others until the
    // whole fits the limit again.
    void insert(const QString& key, const QString& file);
    // Forgets key and deletes its file.
    void remove(const QString& key);
    qint64 totalBytes() const { return m_totalBytes; }

    // Removes the run folders below root whose run has ended without removing them.
    static void removeStale(const QString& root);

private:
    struct Entry {
        QString file;
        qint64 bytes = 0;
        quint64 lastUse = 0;
    };
    void shrinkTo(qint64 limitBytes, const QString& keep);

    qint64 m_limitBytes;
    std::unique_ptr<FileLock> m_lock;
    QString m_folder;
    QHash<QString, Entry> m_entries;
    qint64 m_totalBytes = 0;
    quint64 m_clock = 0;
};
