/*
 * Loads a recorded track and words what went wrong for the user. read fetches the bytes within the
 * size limit and parse picks a reader by content, while append is the gate that keeps stored times
 * strictly rising. Failures come back inside the Track, where message finds them.
 */
#include "ride/Track.h"

#include "base/RegularFile.h"
#include "ride/GpxTrack.h"
#include "ride/NmeaLog.h"

#include <QFileInfo>

QString Track::message() const
{
    if (failure)
        return *failure;
    QString firstProblem;
    if (!problems.empty())
        firstProblem = QStringLiteral("%1行目: %2").arg(problems.front().line).arg(problems.front().what);
    // The count leaves out the problem already named: three problems show the first and 2 more.
    if (problems.size() > 1)
        firstProblem += QStringLiteral("(ほか%1件は除きました)").arg(problems.size() - 1);
    // With nothing to ride on, the first point left out tells why.
    if (fixes.empty() || std::none_of(fixes.begin(), fixes.end(), [](const Fix& f) { return f.valid; }))
        return QStringLiteral("時刻のある位置が一つもありません。") + firstProblem;
    return firstProblem;
}

namespace TrackFile {

void append(Track& track, const Fix& fix, int line)
{
    if (!track.fixes.empty() && fix.time <= track.fixes.back().time) {
        // Receivers send several sentences for one moment; only a time going back is wrong.
        if (fix.time < track.fixes.back().time) {
            DataProblem p;
            p.line = line;
            p.what = QStringLiteral("時刻が前の点より前に戻っています。");
            track.problems.push_back(p);
        }
        return;
    }
    // A lost fix first in the track or right after another is dropped, so valid, lost, lost, valid
    // is stored as three fixes.
    if (!fix.valid && (track.fixes.empty() || !track.fixes.back().valid))
        return;
    track.fixes.push_back(fix);
}

Track parse(QByteArrayView bytes)
{
    // GPX is asked first, so bytes that both tests accept are read as GPX.
    if (GpxTrack::looksLike(bytes))
        return GpxTrack::parse(bytes);
    if (NmeaLog::looksLike(bytes))
        return NmeaLog::parse(bytes);
    Track track;
    track.failure = QStringLiteral("GPXでもNMEAでもありません。");
    return track;
}

Track read(const QString& path)
{
    const RegularFile::Contents contents = RegularFile::readAll(path, MaxBytes);
    if (contents.failure == RegularFile::Contents::Failure::TooLarge) {
        Track track;
        track.failure = QStringLiteral("%1 は大きすぎます(64 MiB まで)。").arg(QFileInfo(path).fileName());
        return track;
    }
    if (!contents.ok()) {
        Track track;
        track.failure = contents.why;
        return track;
    }
    return parse(contents.bytes);
}

} // namespace TrackFile
