#!/usr/bin/env python3
"""Writes the sample routes, announcement lists and sounds into data/samples/.

Run by hand from anywhere: python3 tools/make_samples.py
Needs only the Python standard library, and the `lame` encoder for the MP3 sound.
The outputs are committed; running the script again rewrites them byte for byte.

Per route <stem>:
  <stem>.hy3     fare data: count, then per stop name, ticket number, 150 columns
  <stem>tp.csv   announcements in code page 932 with CR LF line ends
Sounds: chime.wav, beep.wav, pinpon.mp3, melody.mid.
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "data", "samples")

COLUMNS = 150
FARE_CELLS = 40
SOUND_COLUMN = 41     # stepping-sound code for the "per data column" setting (list entry "41")
NOT_ISSUED = -1       # ticket number that no passenger can hold on this route

# Stepping-sound codes in SOUND_COLUMN.
SOUND_STOP = 1        # an ordinary stop
SOUND_TRANSFER = 2    # a stop with a connection to trains, ferries or other routes
SOUND_TERMINUS = 3    # the last stop

RATE = 22050


class Route:
    def __init__(self, stem, title, stops, base_fare, fare_step, alighting_only=(), transfers=()):
        self.stem = stem
        self.title = title              # spoken in the first announcement
        self.stops = stops
        self.base_fare = base_fare      # fare for boarding and leaving within one section
        self.fare_step = fare_step      # added for every further section
        self.alighting_only = set(alighting_only)   # sections where no ticket is issued
        self.transfers = dict(transfers)            # section -> connection announced


ROUTES = [
    Route("12", "市役所前、中央病院経由、ひばりが丘ニュータウン中央口行き",
          ["駅前バスターミナル", "本町一丁目", "本町・商店街", "市役所前", "県庁前", "中央公園",
           "県立図書館入口", "大手町", "ＪＲ西口", "西口団地", "中央病院", "市民病院（北口）", "旭町",
           "桜ヶ丘小学校前", "原", "新田", "運動公園前", "県営住宅", "上野町", "消防署前", "郵便局前",
           "八幡神社", "中学校前", "森下", "東町", "工業団地入口", "第２工業団地", "川端", "大橋",
           "ショッピングセンター前", "ショッピングセンター東", "緑ヶ丘", "緑ヶ丘二丁目", "西小学校",
           "浄水場前", "北野", "北野車庫", "梅林公園", "ひばりが丘入口", "ひばりが丘一丁目",
           "ひばりが丘センター", "ひばりが丘ニュータウン中央口"],
          base_fare=170, fare_step=20, alighting_only=(30, 31),
          transfers={1: "鉄道線", 9: "ＪＲ線", 37: "北野車庫始発の路線バス"}),
    Route("7", "城址公園、山ノ手経由、湯の川温泉行き",
          ["駅前", "市役所前", "城址公園", "美術館・博物館前", "山ノ手", "峠口", "湯の川", "湯の川温泉"],
          base_fare=200, fare_step=60, transfers={1: "鉄道線"}),
    Route("25", "港町、水族館前経由、岬温泉行き",
          ["ＪＲ東口", "東口商店街", "港町", "魚市場前", "漁港", "フェリーターミナル", "海浜公園",
           "水族館前", "灯台入口", "岬小学校", "岬", "白浜", "白浜海岸", "キャンプ場前", "岬温泉"],
          base_fare=180, fare_step=30, transfers={1: "ＪＲ線", 6: "フェリー"}),
]


# ---------------------------------------------------------------- fare data

def fare(route, ticket, section):
    """Column `ticket` of the row of `section`: the fare, 0 before the ticket exists."""
    if ticket > section:
        return 0                      # not issued yet: the board leaves the cell blank
    if ticket in route.alighting_only:
        return NOT_ISSUED
    sections = section - ticket
    return route.base_fare + route.fare_step * max(0, sections - 1)


def sound_code(route, section):
    if section == len(route.stops):
        return SOUND_TERMINUS
    return SOUND_TRANSFER if section in route.transfers else SOUND_STOP


def columns_of(route, section):
    cols = [0] * COLUMNS
    for k in range(1, FARE_CELLS + 1):
        cols[k - 1] = fare(route, k, section)
    cols[SOUND_COLUMN - 1] = sound_code(route, section)
    return cols


def fare_file(route):
    data = bytearray(struct.pack("<h", len(route.stops)))
    for section, name in enumerate(route.stops, start=1):
        encoded = name.encode("cp932")
        assert 1 <= len(name) <= 14, name
        data += struct.pack("<H", len(encoded)) + encoded
        data += struct.pack("<h", section)            # ticket number of this stop
        data += struct.pack("<%dh" % COLUMNS, *columns_of(route, section))
    return bytes(data)


# ---------------------------------------------------------------- announcements

# Sound flags of the announcement list (chosen by the "per announcement" setting).
FLAG_NONE, FLAG_CHIME, FLAG_PINPON, FLAG_MELODY = 0, 1, 2, 3


def next_stop_text(route, section):
    name = route.stops[section - 1]
    if section == len(route.stops):
        return "次は、終点、%sです。お忘れ物のないようご注意ください。" % name
    text = "次は、%sです。" % name
    if section in route.alighting_only:
        text += "降車専用の停留所です。"
    if section in route.transfers:
        text += "%sはお乗り換えです。" % route.transfers[section]
    return text + "お降りの方はボタンでお知らせください。"


def announcements(route):
    """(text, step flag, sound flag) in the order the driver plays them."""
    lines = [("ご乗車ありがとうございます。このバスは、%sです。" % route.title, 0, FLAG_MELODY),
             ("整理券をお取りください。運賃は降りるときにお支払いください。", 0, FLAG_NONE)]
    last = len(route.stops)
    for section in range(2, last + 1):
        flag = FLAG_PINPON if section in route.transfers or section == last else FLAG_CHIME
        lines.append((next_stop_text(route, section), 1, flag))
        if section == 3:
            lines.append(("走行中は危険ですので、席をお立ちにならないようお願いいたします。", 0, FLAG_NONE))
        if section == last // 2:
            lines.append(("運賃の両替は停車中にお願いします。両替できるのは1,000円札と硬貨です。", 0, FLAG_PINPON))
    lines.append(("本日もご乗車ありがとうございました。", 0, FLAG_MELODY))
    return lines


def csv_field(text):
    return '"%s"' % text if "," in text else text


def tape_file(route):
    rows = ["%s,%d,%d" % (csv_field(text), step, sound) for text, step, sound in announcements(route)]
    return "".join(row + "\r\n" for row in rows).encode("cp932")


# ---------------------------------------------------------------- sounds

def bell(freq, seconds, decay):
    """A struck bell: a few inharmonic partials with an exponential decay."""
    partials = [(1.0, 1.0), (2.0, 0.35), (3.01, 0.15), (4.2, 0.06)]
    samples = []
    for i in range(int(RATE * seconds)):
        t = i / RATE
        attack = min(1.0, t / 0.004)
        value = sum(a * math.sin(2 * math.pi * freq * m * t) for m, a in partials)
        samples.append(attack * math.exp(-t / decay) * value / 1.56)
    return samples


def two_tone(first, second, gap, seconds, decay):
    """Two bell strokes, the second `gap` seconds after the first, ringing into each other
    and faded out over the last 30 ms so that the sound ends without a click."""
    n = int(RATE * seconds)
    start = int(RATE * gap)
    a = bell(first, seconds, decay)
    b = ([0.0] * start + bell(second, seconds - gap, decay * 1.3) + [0.0] * 2)[:n]
    fade = int(RATE * 0.03)
    return [(a[i] * 0.6 + b[i] * 0.7) * min(1.0, (n - 1 - i) / fade) for i in range(n)]


def beep_tone(freq, seconds):
    samples = []
    n = int(RATE * seconds)
    for i in range(n):
        edge = min(1.0, i / 200, (n - 1 - i) / 200)    # short fades, no clicks
        samples.append(edge * 0.8 * math.sin(2 * math.pi * freq * i / RATE))
    return samples


def write_wav(path, samples, gain=0.7):
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * gain)) * 32767)) for s in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def write_mp3(path, samples):
    lame = shutil.which("lame")
    if lame is None:
        sys.exit("make_samples: the lame encoder is needed for %s" % os.path.basename(path))
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "pinpon.wav")
        write_wav(source, samples)
        subprocess.run([lame, "--quiet", "-m", "m", "-b", "32", "--resample", "22.05", source, path],
                       check=True)


def vlq(value):
    """A MIDI variable-length quantity."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def midi_file(notes, division=480, program=10):
    """Format 0, one track: (note, beats) pairs played one after another on channel 0."""
    track = bytearray()
    track += vlq(0) + bytes([0xFF, 0x51, 0x03]) + (500000).to_bytes(3, "big")   # 120 beats a minute
    track += vlq(0) + bytes([0xC0, program])                                   # music box
    for note, beats in notes:
        track += vlq(0) + bytes([0x90, note, 96])
        track += vlq(int(beats * division)) + bytes([0x80, note, 0])
    track += vlq(0) + bytes([0xFF, 0x2F, 0x00])
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, division)
    return header + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


def write_sounds():
    chime = two_tone(880.0, 698.46, 0.3, 0.6, 0.12)                   # A5 then F5, 0.6 s
    write_wav(os.path.join(OUT, "chime.wav"), chime)
    write_wav(os.path.join(OUT, "beep.wav"), beep_tone(1000.0, 0.15))
    pinpon = two_tone(783.99, 659.25, 0.35, 1.0, 0.2)                 # G5 then E5, 1 s
    write_mp3(os.path.join(OUT, "pinpon.mp3"), pinpon)
    melody = [(72, 0.5), (76, 0.5), (79, 0.5), (84, 1.0), (79, 0.5), (84, 1.5)]   # C E G C' G C'
    with open(os.path.join(OUT, "melody.mid"), "wb") as out:
        out.write(midi_file(melody))


# ---------------------------------------------------------------- main

def main():
    os.makedirs(OUT, exist_ok=True)
    for route in ROUTES:
        with open(os.path.join(OUT, route.stem + ".hy3"), "wb") as out:
            out.write(fare_file(route))
        with open(os.path.join(OUT, route.stem + "tp.csv"), "wb") as out:
            out.write(tape_file(route))
    write_sounds()
    total = sum(os.path.getsize(os.path.join(OUT, f)) for f in os.listdir(OUT)
                if os.path.isfile(os.path.join(OUT, f)))
    print("make_samples: %d routes and 4 sounds in %s (%d bytes)" % (len(ROUTES), os.path.normpath(OUT), total))


if __name__ == "__main__":
    main()
