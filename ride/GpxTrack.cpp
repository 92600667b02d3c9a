/*
 * Reads GPX into a track in one pass over the XML. parse() notes each new segment in gapBefore,
 * pointAt() reads a point with its time, and take() appends it or names what is wrong with it.
 * Faulty points become problems and reading goes on, while a failure ends it.
 */
#include "ride/GpxTrack.h"

#include <QDateTime>
#include <QXmlStreamReader>

namespace GpxTrack {

namespace {

DataProblem problemOn(qint64 line, const QString& what)
{
    DataProblem p;
    p.line = int(line);
    p.what = what;
    return p;
}

struct Point {
    double latitude = 0;
    double longitude = 0;
    bool placed = false;
    qint64 time = -1;
    qint64 line = 0;
};

qint64 timeOf(const QString& text)
{
    QDateTime t = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!t.isValid())
        return -1;
    // Only the zone is changed; the hour and minute stay as written.
    if (t.timeSpec() == Qt::LocalTime)
        t.setTimeSpec(Qt::UTC);  // a time without a zone is taken as UTC, as GPX says
    return t.toMSecsSinceEpoch();
}

Point pointAt(QXmlStreamReader& xml)
{
    Point p;
    p.line = xml.lineNumber();
    bool okLat = false, okLon = false;
    p.latitude = xml.attributes().value(QLatin1StringView("lat")).toDouble(&okLat);
    p.longitude = xml.attributes().value(QLatin1StringView("lon")).toDouble(&okLon);
    p.placed = okLat && okLon && Geo::isPlace(p.latitude, p.longitude);
    // Reads up to the point's end tag, so parse() goes on behind it. Other children are skipped
    // whole, and a time nested inside them is not taken for the point's own.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1StringView("time"))
            p.time = timeOf(xml.readElementText());
        else
            xml.skipCurrentElement();
    }
    return p;
}

void take(Track& track, const Point& p, bool& gapBefore)
{
    if (!p.placed) {
        track.problems.push_back(problemOn(p.line, QStringLiteral("位置(lat, lon)が読めないか範囲外です。")));
        return;
    }
    if (p.time < 0) {
        track.problems.push_back(problemOn(p.line, QStringLiteral("時刻(<time>)がありません。")));
        return;
    }
    // With the last fix at 10000 and this point at 15000, a lost fix goes in at 10001. A point at
    // 10001 or earlier leaves no room for one between them.
    if (gapBefore && !track.fixes.empty() && track.fixes.back().valid && p.time > track.fixes.back().time + 1)
        TrackFile::append(track, Fix::lost(track.fixes.back().time + 1), int(p.line));
    // Cleared only by a point that is used, so a faulty first point does not swallow the segment's
    // gap.
    gapBefore = false;
    TrackFile::append(track, Fix{p.time, p.latitude, p.longitude, true}, int(p.line));
}

} // namespace

bool looksLike(QByteArrayView bytes)
{
    const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 4096));
    return head.indexOf("<gpx") >= 0;
}

Track parse(QByteArrayView bytes)
{
    Track track;
    QXmlStreamReader xml(bytes.toByteArray());
    bool gapBefore = false;
    bool sawGpx = false;
    while (!xml.atEnd() && !track.failure) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1StringView("gpx"))
            sawGpx = true;
        else if (name == QLatin1StringView("trkseg"))
            gapBefore = true;
        else if (name == QLatin1StringView("trkpt"))
            take(track, pointAt(xml), gapBefore);
        // Setting the failure also ends the loop.
        if (track.fixes.size() >= TrackFile::MaxFixes)
            track.failure = QStringLiteral("点が多すぎます(%1点まで)。").arg(TrackFile::MaxFixes);
    }
    // Broken XML is only a problem if the gpx element was seen: the points before the break are
    // kept.
    if (xml.hasError() && !track.failure)
        track.problems.push_back(problemOn(xml.lineNumber(),
            QStringLiteral("GPXとして読めません(%1)。").arg(xml.errorString())
                + (track.fixes.empty() ? QString() : QStringLiteral("ここまでの点で走ります。"))));
    if (!sawGpx && !track.failure)
        track.failure = QStringLiteral("GPXファイルではありません。");
    return track;
}

} // namespace GpxTrack
