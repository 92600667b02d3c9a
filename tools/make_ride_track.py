#!/usr/bin/python3
"""Makes a recorded bus ride over a route's stops, as an NMEA 0183 log (RMC and GGA)
or a GPX 1.1 track, for the automatic ride's tests and for trying it by hand.

The bus starts standing at the first stop and drives from stop to stop at a steady
speed. It stands at every stop with the receiver wandering around it (noise up to
--noise metres), except that it drives through --pass stops without stopping, goes
round --miss stops at --miss-offset metres (never inside their circle), and has no fix
for --lost seconds on the way to the stop given by --lost-before. The randomness is
seeded, so the same arguments give the same file.

Usage: tools/make_ride_track.py STOPS_FILE OUTPUT [--gpx] [--rate HZ] ...
The stops file is a route's .hy3.stops (row,arrival,departure,latitude,longitude,km).
"""
import argparse
import csv
import datetime
import math
import random

EARTH = 6371008.8


def read_stops(path):
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = [r for r in csv.DictReader(f) if r.get("latitude") and r.get("longitude")]
    return [(float(r["latitude"]), float(r["longitude"])) for r in sorted(rows, key=lambda r: int(r["row"]))]


def offset(lat, lon, north, east):
    """The place north and east metres away."""
    dlat = north / EARTH * 180 / math.pi
    dlon = east / (EARTH * math.cos(math.radians(lat))) * 180 / math.pi
    return lat + dlat, lon + dlon


def metres(a, b):
    la1, lo1, la2, lo2 = map(math.radians, (a[0], a[1], b[0], b[1]))
    h = math.sin((la2 - la1) / 2) ** 2 + math.cos(la1) * math.cos(la2) * math.sin((lo2 - lo1) / 2) ** 2
    return 2 * EARTH * math.asin(min(1.0, math.sqrt(h)))


def ride(stops, args):
    """(seconds, (lat, lon) or None) at the receiver's rate."""
    rng = random.Random(args.seed)
    step = 1.0 / args.rate
    t = 0.0
    points = []

    def stand(place, seconds):
        nonlocal t
        for _ in range(int(seconds * args.rate)):
            r = rng.uniform(0, args.noise)
            a = rng.uniform(0, 2 * math.pi)
            points.append((t, offset(place[0], place[1], r * math.sin(a), r * math.cos(a))))
            t += step

    def drive(a, b, lost):
        nonlocal t
        length = metres(a, b)
        count = max(1, int(length / args.speed * args.rate))
        lost_from = count // 2 - int(lost * args.rate / 2)
        lost_to = lost_from + int(lost * args.rate)
        for i in range(1, count + 1):
            f = i / count
            lat = a[0] + (b[0] - a[0]) * f
            lon = a[1] + (b[1] - a[1]) * f
            r = rng.uniform(0, args.drive_noise)
            a2 = rng.uniform(0, 2 * math.pi)
            place = offset(lat, lon, r * math.sin(a2), r * math.cos(a2))
            points.append((t, None if lost_from <= i < lost_to else place))
            t += step

    stand(stops[0], args.stand)
    for n in range(1, len(stops)):
        row = n + 1
        target = stops[n]
        if row in args.miss:
            # Round the missed stop: its stretch ends beside it, the next starts there.
            beside = offset(target[0], target[1], args.miss_offset, 0)
            drive(stops[n - 1], beside, args.lost if row == args.lost_before else 0)
            stops = stops[:n] + [beside] + stops[n + 1:]
            continue
        drive(stops[n - 1], target, args.lost if row == args.lost_before else 0)
        if row not in args.passes:
            stand(target, args.stand)
    return points


def nmea_line(body):
    total = 0
    for c in body.encode("ascii"):
        total ^= c
    return "$%s*%02X\r\n" % (body, total)


def angle(value, digits, hemispheres):
    h = hemispheres[0] if value >= 0 else hemispheres[1]
    value = abs(value)
    d = int(value)
    m = (value - d) * 60
    return "%0*d%07.4f" % (digits, d, m), h


def write_nmea(points, start, out):
    for t, place in points:
        when = start + datetime.timedelta(seconds=t)
        hms = when.strftime("%H%M%S") + ".%02d" % (when.microsecond // 10000)
        dmy = when.strftime("%d%m%y")
        if place is None:
            out.write(nmea_line("GPRMC,%s,V,,,,,,,%s,,,N" % (hms, dmy)))
            out.write(nmea_line("GPGGA,%s,,,,,0,00,99.9,,M,,M,," % hms))
            continue
        lat, ns = angle(place[0], 2, "NS")
        lon, ew = angle(place[1], 3, "EW")
        out.write(nmea_line("GPRMC,%s,A,%s,%s,%s,%s,0.0,0.0,%s,,,A" % (hms, lat, ns, lon, ew, dmy)))
        out.write(nmea_line("GPGGA,%s,%s,%s,%s,%s,1,08,1.0,10.0,M,40.0,M,," % (hms, lat, ns, lon, ew)))


def write_gpx(points, start, out):
    out.write('<?xml version="1.0" encoding="UTF-8"?>\n'
              '<gpx version="1.1" creator="make_ride_track" xmlns="http://www.topografix.com/GPX/1/1">\n'
              "<trk><name>ride</name>\n<trkseg>\n")
    gap = False
    for t, place in points:
        if place is None:
            gap = True
            continue
        if gap:
            out.write("</trkseg>\n<trkseg>\n")
            gap = False
        when = start + datetime.timedelta(seconds=t)
        out.write('<trkpt lat="%.7f" lon="%.7f"><time>%s</time></trkpt>\n'
                  % (place[0], place[1], when.strftime("%Y-%m-%dT%H:%M:%S.") + "%03dZ" % (when.microsecond // 1000)))
    out.write("</trkseg>\n</trk>\n</gpx>\n")


def rows(text):
    return [int(x) for x in text.split(",") if x]


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("stops")
    p.add_argument("output")
    p.add_argument("--gpx", action="store_true", help="write GPX 1.1 instead of NMEA")
    p.add_argument("--rate", type=float, default=1.0, help="fixes per second (1)")
    p.add_argument("--speed", type=float, default=10.0, help="metres per second while driving (10)")
    p.add_argument("--stand", type=float, default=20.0, help="seconds standing at a stop (20)")
    p.add_argument("--noise", type=float, default=15.0, help="wander of a standing receiver, metres (15)")
    p.add_argument("--drive-noise", type=float, default=3.0, help="wander while driving, metres (3)")
    p.add_argument("--passes", type=rows, default=[], help="rows driven through without stopping, e.g. 3")
    p.add_argument("--miss", type=rows, default=[], help="rows gone round, never inside their circle")
    p.add_argument("--miss-offset", type=float, default=80.0, help="how far a missed stop is gone round (80 m)")
    p.add_argument("--lost", type=float, default=0.0, help="seconds without a fix")
    p.add_argument("--lost-before", type=int, default=0, help="the row on whose way the fix is lost")
    p.add_argument("--start", default="2026-04-01T07:00:00", help="UTC time of the first fix")
    p.add_argument("--seed", type=int, default=25)
    args = p.parse_args()
    stops = read_stops(args.stops)
    if len(stops) < 2:
        p.error("the stops file needs two stops with latitude and longitude")
    start = datetime.datetime.fromisoformat(args.start)
    points = ride(stops, args)
    with open(args.output, "w", encoding="ascii", newline="") as out:
        (write_gpx if args.gpx else write_nmea)(points, start, out)


if __name__ == "__main__":
    main()
