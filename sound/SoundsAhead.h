#pragma once
// Sounds decoded ahead of their first play. A ride video has the sounds its settings name
// decoded on worker threads while the program and the encoder start up; a channel that
// then plays one of them takes a copy of the decoded audio instead of decoding the file
// again (or waits for the decoding ahead if it still runs), so the ride's clock does not
// hold for it. A file changed since it was decoded ahead is decoded anew, as always.
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QString>
#include <QStringList>

struct Mix_Chunk;

class SoundsAhead {
public:
    SoundsAhead() = default;
    SoundsAhead(const SoundsAhead&) = delete;
    SoundsAhead& operator=(const SoundsAhead&) = delete;

    // Starts decoding the files that a channel would decode on a worker thread (MIDI
    // renderings on their own thread); the others are left to the channels. Called
    // once, before the sounds are played.
    void decode(const QStringList& files);
    // Whether file is decoded ahead (or being decoded) for mixerRate and unchanged since.
    bool holds(const QString& file, int mixerRate) const;
    // A chunk of its own holding file's decoded audio, waiting for the decoding ahead if
    // it still runs; nullptr when the file could not be decoded or is not held. Safe to
    // call on a worker thread.
    Mix_Chunk* copy(const QString& file) const;

private:
    struct Sound {
        QDateTime stamp;
        qint64 bytes = 0;
        int mixerRate = 0;
        QFuture<QByteArray> audio;   // the decoded samples at the mixer's format
    };
    QHash<QString, Sound> m_sounds;
};
