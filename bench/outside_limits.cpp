// What the limits on files from outside leave of the worst input within them:
// - a ticket drawing of the worst plug-in within the file's limits (500 elements: texts
//   of {stop} 42 times with a 32 767-character stop name, code128 barcodes, boxes and
//   thick lines over the largest preview), against clearing that preview, which every
//   drawing does first;
// - the user-interface thread's part of a request for a large sound within the limits
//   (58 seconds of 8 kHz audio, decoded on a worker), against a request for a short tone
//   decoded at once;
// - ending the sounds after 40 presses of a key with a ten-minute MIDI piece, against
//   one rendering of a 10 ms note (the least a rendering costs).
#include "BenchRatio.h"

#include "base/Cp932.h"
#include "base/widgets/Fonts.h"
#include "companion/LVP4Res.h"
#include "sound/AudioDevice.h"
#include "sound/ChunkLoader.h"
#include "sound/MediaLimits.h"
#include "sound/MidiRenderer.h"
#include "sound/mdlSndAPI.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// Side of the square preview in pixels. The sizes in the plug-in text and the 2000s in the layout
// elements repeat this number as literals, so all of them have to change together.
constexpr int Preview = 2000;

// Cycles through the four element kinds, 125 of each. One text element holds 42 placeholders,
// which with the 32 767-character stop name expand to 1 376 214 characters.
QByteArray worstLayout()
{
    QByteArray layout;
    const QByteArray stops = QByteArray("{stop}").repeated(42);
    for (int i = 0; i < 500; ++i) {
        // The last element, i = 499, gets y = 1996, so the modulo never wraps for 500 elements. It
        // keeps y inside the preview if the count grows.
        const QByteArray y = QByteArray::number(i * 4 % Preview);
        switch (i % 4) {
        case 0: layout += "text x=0 y=" + y + " w=2000 h=40 size=36 text=\"" + stops + "\"\n"; break;
        case 1: layout += "barcode x=0 y=" + y + " w=2000 h=40 type=code128 data=\"{ticket:9}{row:9}{route:9}\"\n"; break;
        case 2: layout += "box x=0 y=0 w=2000 h=2000 width=100 radius=300 fill=#202020\n"; break;
        default: layout += "line x1=0 y1=0 x2=2000 y2=2000 width=100 dashed=1\n"; break;
        }
    }
    return layout;
}

// Returns the file's path in CP932, the form in which the LVP4Res calls take it here, or an empty
// array when the file could not be opened or the write came up short. The file lives only as long
// as dir.
QByteArray writePlugin(const QTemporaryDir& dir, const QByteArray& layout)
{
    const QString path = dir.filePath(QStringLiteral("worst.4SP"));
    QFile file(path);
    const QByteArray text = "ticket-plugin 1\n[info]\nPreviewWidth = 2000\nPreviewHeight = 2000\n[layout]\n" + layout;
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    return Cp932::fromUnicode(path);
}

// Writes a mono PCM file: a 44-byte header, then dataBytes zero bytes. The sizes are stored in 32
// bits, so dataBytes + 36 has to fit there. A failed open leaves no file and is not reported.
void writeWave(const QString& path, int rate, int bits, qint64 dataBytes)
{
    QByteArray h("RIFF");
    auto u32 = [&h](quint32 v) { char b[4]; qToLittleEndian(v, b); h.append(b, 4); };
    auto u16 = [&h](quint16 v) { char b[2]; qToLittleEndian(v, b); h.append(b, 2); };
    // The RIFF size leaves out its own 8-byte chunk head: 44 + dataBytes - 8.
    u32(quint32(dataBytes + 36));
    h += "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(quint32(rate)); u32(quint32(rate * bits / 8)); u16(quint16(bits / 8)); u16(quint16(bits));
    h += "data";
    u32(quint32(dataBytes));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(h);
        // Growing the file supplies the sample data without building it in memory.
        file.resize(44 + dataBytes);
    }
}

// Writes a one-track MIDI file with a single note held for about ms milliseconds.
void writeMidiNote(const QString& path, int ms)
{
    auto be32 = [](quint32 v) { char b[4]; qToBigEndian(v, b); return QByteArray(b, 4); };
    QByteArray ticks;
    // The header sets 480 ticks a quarter note, and without a tempo event MIDI plays 120 quarters
    // a minute, hence 960 ticks a second. Ten minutes give 576 000 ticks; 10 ms give 9, the
    // fraction being cut. The product is computed in int, so ms has to stay below about 2.2
    // million.
    quint32 value = quint32(ms * 960 / 1000);
    // MIDI's variable-length number: seven bits a byte, highest group first, the top bit set on
    // every byte but the last. 576 000 becomes A3 94 00.
    ticks.prepend(char(value & 0x7F));
    while (value >>= 7)
        ticks.prepend(char((value & 0x7F) | 0x80));
    const QByteArray track = QByteArray::fromHex("00c00000903c64") + ticks + QByteArray::fromHex("803c4000ff2f00");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("MThd" + be32(6) + QByteArray::fromHex("0000000101e0") + "MTrk" + be32(quint32(track.size())) + track);
}

bool ticketDrawing(const QTemporaryDir& dir, int rounds)
{
    const QByteArray plugin = writePlugin(dir, worstLayout());
    LVP4Res::PlgInfo info;
    if (!LVP4Res::LV4_GetPlgInfo(plugin, info)) {
        std::printf("outside_limits: the worst plug-in was refused\n");
        return false;
    }
    const QByteArray stop = Cp932::fromUnicode(QString(32767, QChar(0x5E02)));
    QImage image(Preview, Preview, QImage::Format_RGB32);
    int step = 0;
    const Bench::Series series = Bench::alternate(
        rounds,
        [&] {
            return Bench::timeMs([&] {
                image.fill(Qt::white);
                QPainter painter(&image);
                // The two numbers derived from step change with every drawing, and the pair
                // repeats only after 120 steps, so consecutive drawings are not of the same
                // ticket.
                ++step;
                LVP4Res::LV4_DrawSeiriken(plugin, &painter, stop, "12-20-2026", "08:05:09", 12,
                                          std::int16_t(step % 40 + 1), std::int16_t(step % 30 + 1), 0);
            });
        },
        [&] { return Bench::timeMs([&] { image.fill(Qt::white); }); });
    const Bench::Stats work = Bench::statsOf(series.work);
    const Bench::Stats limit = Bench::statsOf(series.limit);
    std::printf("  one drawing: median %.2f ms (a frame is 16.7 ms)\n", work.median);
    return Bench::reportRatio("outside_limits: ticket drawing of the worst plug-in", "drawing one ticket", work,
                              "clearing the preview", limit, work.median / limit.median, 12.0);
}

bool largeSoundRequest(const QTemporaryDir& dir, int rounds)
{
    const QString large = dir.filePath(QStringLiteral("large.wav"));
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    // One byte under a twenty-fourth of the limit, so 24 times the data still stays below
    // MaxDecodedBytes.
    writeWave(large, 8000, 8, MediaLimits::MaxDecodedBytes / 24 - 1);
    writeWave(tone, 48000, 16, 9600);
    const Bench::Series series = Bench::alternate(
        rounds,
        [&] {
            const double ms = Bench::timeMs([&] { mdlSndAPI::PlaySoundFile(large, QStringLiteral("S1"), 0, 0); });
            // The clean-up stays outside the timed part. Waiting for the decoding worker and
            // delivering what it posted keeps one round's leftovers from running during the next
            // measurement.
            mdlSndAPI::CloseAllSounds();
            ChunkLoader::waitForWorkers(-1);
            QCoreApplication::sendPostedEvents();
            return ms;
        },
        [&] {
            const double ms = Bench::timeMs([&] { mdlSndAPI::PlaySoundFile(tone, QStringLiteral("S1"), 0, 0); });
            mdlSndAPI::CloseAllSounds();
            return ms;
        });
    return Bench::reportRatio("outside_limits: a large sound on the user-interface thread",
                              "request, 58 s of 8 kHz audio", Bench::statsOf(series.work),
                              "request, 50 ms tone", Bench::statsOf(series.limit),
                              Bench::statsOf(series.work).median / Bench::statsOf(series.limit).median, 3.0);
}

bool endAfterMidiPresses(const QTemporaryDir& dir, int rounds)
{
    const QString piece = dir.filePath(QStringLiteral("ten-minutes.mid"));
    const QString note = dir.filePath(QStringLiteral("note.mid"));
    writeMidiNote(piece, 10 * 60 * 1000);
    writeMidiNote(note, 10);
    // Needs the device open, which main ensures before it calls this.
    const int rate = AudioDevice::sampleRate();
    const Bench::Series series = Bench::alternate(
        rounds,
        [&] {
            // The presses are preparation and are not timed; only closing the sounds and waiting
            // for the workers counts. Events are processed after each press, so posted work runs
            // between presses as it would in the program.
            for (int press = 0; press < 40; ++press) {
                mdlSndAPI::PlaySoundFile(piece, QStringLiteral("S2"), 0, 0);
                QCoreApplication::processEvents();
            }
            return Bench::timeMs([] {
                mdlSndAPI::CloseAllSounds();
                ChunkLoader::waitForWorkers(-1);
            });
        },
        [&] { return Bench::timeMs([&] { MidiRenderer::renderToWav(note, rate); }); });
    // Delivers what the last round's workers posted, as no later press does it.
    QCoreApplication::sendPostedEvents();
    return Bench::reportRatio("outside_limits: ending the sounds after 40 MIDI presses", "close and wait",
                              Bench::statsOf(series.work), "rendering a 10 ms note", Bench::statsOf(series.limit),
                              Bench::statsOf(series.work).median / Bench::statsOf(series.limit).median, 2.0);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();
    const bool quick = Bench::quick(argc, argv);
    QTemporaryDir dir;
    bool met = ticketDrawing(dir, quick ? 5 : 40);
    if (AudioDevice::ensureOpen()) {
        // The measurement stands before && met so that it still runs and reports after an earlier
        // miss.
        met = largeSoundRequest(dir, quick ? 10 : 100) && met;
        met = endAfterMidiPresses(dir, quick ? 3 : 15) && met;
    } else {
        // Without a device the exit code rests on the ticket drawing alone.
        std::printf("outside_limits: no audio device, sound figures skipped\n");
    }
    return met ? 0 : 1;
}
