#pragma once
// A running console beside its board for the route tests, and small writers for the
// fare data and sound files those tests read.
#include "base/Cp932.h"
#include "base/widgets/MessageBox.h"
#include "settings/OptionSettings.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "route/RouteState.h"
#include "route/frmCtl.h"
#include "sound/Tape.h"
#include "sound/mdlSndAPI.h"
#include "stopname/ChimeiCtl_A.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace ConsoleFixture {

struct Stop {
    QString name;
    qint16 ticket = 0;
    std::array<qint16, 151> columns{}; // 1..150
};

// Stop r of a plain route: ticket r, fare 100 * r + k in column k.
inline Stop numberedStop(int r)
{
    Stop stop;
    stop.name = QStringLiteral("停留所%1").arg(r);
    stop.ticket = qint16(r);
    for (int k = 1; k <= 150; ++k)
        stop.columns[std::size_t(k)] = qint16(100 * r + k);
    return stop;
}

inline std::vector<Stop> numberedRoute(int count)
{
    std::vector<Stop> stops;
    for (int r = 1; r <= count; ++r)
        stops.push_back(numberedStop(r));
    return stops;
}

inline void appendInt16(QByteArray& bytes, qint16 value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

// Writes <folder>/<stem>.hy3.
inline void writeRoute(const QString& folder, const QString& stem, const std::vector<Stop>& stops)
{
    QByteArray bytes;
    appendInt16(bytes, qint16(stops.size()));
    for (const Stop& stop : stops) {
        const QByteArray name = Cp932::fromUnicode(stop.name);
        appendInt16(bytes, qint16(name.size()));
        bytes.append(name);
        appendInt16(bytes, stop.ticket);
        for (int k = 1; k <= 150; ++k)
            appendInt16(bytes, stop.columns[std::size_t(k)]);
    }
    QFile file(folder + QLatin1Char('/') + stem + QStringLiteral(".hy3"));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A short silent 8 kHz mono WAV file.
inline QString writeSound(const QString& folder, const QString& name, int ms = 50)
{
    const int samples = 8 * ms;
    QByteArray bytes("RIFF");
    auto u32 = [&](quint32 v) { char le[4]; qToLittleEndian(v, le); bytes.append(le, 4); };
    auto u16 = [&](quint16 v) { char le[2]; qToLittleEndian(v, le); bytes.append(le, 2); };
    u32(36 + samples * 2);
    bytes.append("WAVEfmt ");
    u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
    bytes.append("data");
    u32(samples * 2);
    bytes.append(QByteArray(samples * 2, '\0'));
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// What the strip's canvas is when it shows text with the strip's present look.
inline QImage stripShowing(const ChimeiCtl_A& strip, const QString& text)
{
    ChimeiCtl_A reference;
    reference.resize(strip.size());
    reference.setAppearance(strip.Appearance());
    reference.setBackColor(strip.BackColor());
    reference.setForeColor(strip.ForeColor());
    reference.setFontMode(strip.FontMode());
    reference.setFontBold(strip.FontBold());
    reference.SetChimei(text);
    return reference.canvas();
}

// The two windows as the program brings them up, with the fare folder in a
// temporary directory. Every message box is recorded and answered.
// The lamp test, waited sounds and the strip run on a driven clock that a wait moves
// on at once.
struct Console {
    QTemporaryDir dir;
    Clock clock{Clock::Mode::Driven};
    std::vector<std::unique_ptr<ClockTimer>> clockTimers;
    OptionSettings settings;
    RouteState route;
    mdlQ_Tape::Tape tape{settings, clock};
    Form1 board;
    frmOption options{settings, board};
    frmCtl console{board, settings, route, tape, clock};
    std::vector<MessageBox::Shown> boxes;
    MessageBox::Answer answer = MessageBox::Answer::No;

    // Runs what once the clock has moved on by ms, as it moves through a wait.
    void onClock(qint64 ms, std::function<void()> what)
    {
        auto timer = std::make_unique<ClockTimer>(clock);
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &ClockTimer::timeout, timer.get(), std::move(what));
        timer->start(ms);
        clockTimers.push_back(std::move(timer));
    }

    Console()
    {
        clock.setAdvancesOnWait(true);
        board.ChimeiCtl()->setClock(clock);
        mdlSndAPI::CloseAllSounds();
        MessageBox::setRecorder([this](const MessageBox::Shown& shown) {
            boxes.push_back(shown);
            return shown.buttons == MessageBox::Buttons::Ok ? MessageBox::Answer::Ok : answer;
        });
        settings.Text2[0] = dir.path();
        settings.Text2[1] = dir.path();
        options.setConsole(&console);
        console.setOptionsDialog(&options);
        console.setSettingsFilePath(dir.filePath(QStringLiteral("test.in4")));
        board.setControlPanel(&console);
        console.Form_Load();
        board.show();
        console.show();
    }
    ~Console() { MessageBox::setRecorder({}); }

    template <class T = QAbstractButton>
    T* control(const QString& name) { return console.findChild<T*>(name); }

    void press(const QString& name) { control(name)->click(); }

    // The keypad keys for a route and a section, then the keypad's reset.
    void keypadRouteSetting(const QString& route, const QString& section)
    {
        press(QStringLiteral("CommandButton1(10)"));
        for (QChar c : route)
            press(QStringLiteral("CommandButton1(%1)").arg(c.digitValue()));
        press(QStringLiteral("CommandButton1(11)"));
        for (QChar c : section)
            press(QStringLiteral("CommandButton1(%1)").arg(c.digitValue()));
        press(QStringLiteral("Command1(1)"));
    }

    Variant cell(int k) const { return board.Degit(std::size_t(k))->Value(); }
};

} // namespace ConsoleFixture
