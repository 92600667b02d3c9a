/*
 * Shows the controls and state of an automatic ride and keeps its choices in a settings file. The
 * constructor builds the widgets, loads the choices, shows them and hands them to the ride. After
 * that an edit goes through keepSettings(), which reads the widgets with chosen(), passes the
 * result to the ride, saves and redraws. In the other direction the ride's changed signal reaches
 * rideChanged(), and showState() redraws from the ride, with the refresh timer active only while
 * it runs. The ride and the console are held by reference and must outlive the window.
 */
#include "ride/RideWindow.h"

#include "base/Clock.h"
#include "ride/AutoRide.h"
#include "ride/RideConsole.h"
#include "routedata/StopsFile.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Hands back the same pointer in its own type, so a widget can be made, named and stored in one
// expression.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The clock on screen moves four times a second of the ride's clock.
constexpr int RefreshMs = 250;

} // namespace

RideWindow::RideWindow(Clock& clock, AutoRide& ride, RideConsole& console, const QString& settingsPath,
                       QWidget* parent)
    : QWidget(parent, Qt::Tool), m_ride(ride), m_console(console), m_settingsPath(settingsPath),
      m_refresh(new ClockTimer(clock, this))
{
    setObjectName(QStringLiteral("RideWindow"));
    setWindowTitle(QStringLiteral("自動運行"));
    // The order matters: showSettings() needs the widgets from build(), and changed is connected
    // after setSettings(), so handing over the loaded choices does not yet call rideChanged(). The
    // showState() at the end makes the first drawing.
    build();
    const RideSettings settings = RideSettings::load(m_settingsPath);
    showSettings(settings);
    m_ride.setSettings(settings);
    connect(&m_ride, &AutoRide::changed, this, &RideWindow::rideChanged);
    m_refresh->setInterval(RefreshMs);
    connect(m_refresh, &ClockTimer::timeout, this, &RideWindow::showState);
    showState();
}

// Widgets are made without a parent; setting the layouts on sourceBox and on the window gives them
// one, and with it their deletion.
void RideWindow::build()
{
    auto* sourceBox = new QGroupBox(QStringLiteral("運行の元"));
    m_timetable = named(new QRadioButton(QStringLiteral("時刻表(&T)")), "sourceTimetable");
    m_gpsd = named(new QRadioButton(QStringLiteral("位置情報(gpsd)(&G)")), "sourceGpsd");
    m_trackFile = named(new QRadioButton(QStringLiteral("記録ファイル(GPX・NMEA)(&F)")), "sourceFile");
    auto* sources = new QButtonGroup(this);
    for (QRadioButton* b : {m_timetable, m_gpsd, m_trackFile})
        sources->addButton(b);
    m_host = named(new QLineEdit, "gpsdHost");
    m_port = named(new QSpinBox, "gpsdPort");
    m_port->setRange(1, 65535);
    m_file = named(new QLineEdit, "trackFile");
    m_browse = named(new QPushButton(QStringLiteral("参照...")), "browseTrack");
    auto* gpsdRow = new QHBoxLayout;
    gpsdRow->addWidget(new QLabel(QStringLiteral("ホスト:")));
    gpsdRow->addWidget(m_host, 1);
    gpsdRow->addWidget(new QLabel(QStringLiteral("ポート:")));
    gpsdRow->addWidget(m_port);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    auto* sourceLayout = new QVBoxLayout(sourceBox);
    sourceLayout->addWidget(m_timetable);
    sourceLayout->addWidget(m_gpsd);
    sourceLayout->addLayout(gpsdRow);
    sourceLayout->addWidget(m_trackFile);
    sourceLayout->addLayout(fileRow);

    m_speed = named(new QComboBox, "speed");
    // The speed itself is kept as item data: chosen() reads it back and showSettings() finds the
    // entry by it, so the label is never parsed.
    for (int s : RideSettings::Speeds)
        m_speed->addItem(QStringLiteral("%1×").arg(s), s);
    m_radius = named(new QDoubleSpinBox, "radius");
    m_radius->setRange(5, 1000);
    m_radius->setDecimals(0);
    m_radius->setSuffix(QStringLiteral(" m"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("速度(時刻表・記録ファイル)(&S):"), m_speed);
    form->addRow(QStringLiteral("停留所の半径(&R):"), m_radius);

    m_start = named(new QPushButton(QStringLiteral("開始")), "startRide");
    m_stop = named(new QPushButton(QStringLiteral("停止")), "stopRide");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);

    m_state = named(new QLabel, "rideState");
    m_clock = named(new QLabel, "rideClock");
    m_next = named(new QLabel, "nextStop");
    m_message = named(new QLabel, "rideMessage");
    m_message->setWordWrap(true);
    auto* shown = new QFormLayout;
    shown->addRow(QStringLiteral("状態:"), m_state);
    shown->addRow(QStringLiteral("時刻:"), m_clock);
    shown->addRow(QStringLiteral("次の停留所:"), m_next);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sourceBox);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addLayout(shown);
    layout->addWidget(m_message);

    // toggled comes from the button switched on and from the one switched off, so one click runs
    // keepSettings() twice. Once the first run has saved, the comparison in saveSettings() leaves
    // the second nothing to write.
    for (QRadioButton* b : {m_timetable, m_gpsd, m_trackFile})
        connect(b, &QRadioButton::toggled, this, &RideWindow::keepSettings);
    // editingFinished comes on Enter or loss of focus, so a half-typed host name is not passed to
    // the ride.
    connect(m_host, &QLineEdit::editingFinished, this, &RideWindow::keepSettings);
    connect(m_port, &QSpinBox::valueChanged, this, &RideWindow::keepSettings);
    connect(m_file, &QLineEdit::editingFinished, this, &RideWindow::keepSettings);
    connect(m_radius, &QDoubleSpinBox::valueChanged, this, &RideWindow::keepSettings);
    connect(m_speed, &QComboBox::currentIndexChanged, this, &RideWindow::keepSettings);
    connect(m_browse, &QPushButton::clicked, this, &RideWindow::chooseTrackFile);
    // The choices are handed over first, so the ride starts from what the widgets show.
    connect(m_start, &QPushButton::clicked, this, [this] { keepSettings(); m_ride.start(); });
    connect(m_stop, &QPushButton::clicked, &m_ride, &AutoRide::stop);
}

void RideWindow::showOrRaise()
{
    show();
    raise();
    activateWindow();
}

void RideWindow::showSettings(const RideSettings& s)
{
    // Filling the widgets must not count as editing: a signal would run keepSettings() while some
    // widgets still hold old values, and that mixture would be saved. The line edits need no
    // blocker, since setText() does not emit editingFinished.
    const QSignalBlocker blockers[] = {QSignalBlocker(m_timetable), QSignalBlocker(m_gpsd), QSignalBlocker(m_trackFile),
                                       QSignalBlocker(m_port),      QSignalBlocker(m_speed), QSignalBlocker(m_radius)};
    (s.source == RideSettings::Source::Timetable ? m_timetable
     : s.source == RideSettings::Source::Gpsd    ? m_gpsd
                                                 : m_trackFile)
        ->setChecked(true);
    m_host->setText(s.gpsdHost);
    m_port->setValue(s.gpsdPort);
    m_file->setText(s.trackFile);
    // findData() gives -1 for a speed that is not listed; max() turns that into the first entry.
    m_speed->setCurrentIndex(std::max(0, m_speed->findData(s.speed)));
    m_radius->setValue(s.radius);
}

RideSettings RideWindow::chosen() const
{
    RideSettings s;
    s.source = m_gpsd->isChecked()        ? RideSettings::Source::Gpsd
             : m_trackFile->isChecked()   ? RideSettings::Source::TrackFile
                                          : RideSettings::Source::Timetable;
    const QString host = m_host->text().trimmed();
    // An empty host field leaves the default host of RideSettings in place.
    if (!host.isEmpty())
        s.gpsdHost = host;
    s.gpsdPort = m_port->value();
    s.trackFile = m_file->text().trimmed();
    s.speed = m_speed->currentData().toInt();
    s.radius = m_radius->value();
    return s;
}

void RideWindow::keepSettings()
{
    // The ride must have the new choices before showState() runs, because that sets the speed box
    // back to the ride's speed wherever the two differ.
    m_ride.setSettings(chosen());
    saveSettings();
    showState();
}

void RideWindow::saveSettings()
{
    const RideSettings s = chosen();
    // The file is read afresh for the comparison. A missing file reads as the defaults, so none is
    // written until a choice differs from them.
    if (s != RideSettings::load(m_settingsPath))
        s.save(m_settingsPath);
}

void RideWindow::chooseTrackFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("記録ファイルを開く"), m_file->text(),
                                                      QStringLiteral("記録ファイル (*.gpx *.nmea *.log *.txt);;すべてのファイル (*)"));
    // Cancelling the dialog gives an empty path and changes nothing.
    if (path.isEmpty())
        return;
    m_file->setText(path);
    // If another source was checked, this already runs keepSettings(), which is why the path is
    // set first. The call below is for when this button was checked before and nothing toggles.
    m_trackFile->setChecked(true);
    keepSettings();
}

QString RideWindow::clockText() const
{
    // The timetable's clock comes first, then the recorded time in the local time zone; a negative
    // track time means there is none and gives the dash. Rounding down keeps a second on screen
    // until it has fully passed.
    if (const auto seconds = m_ride.timetableSeconds())
        return StopsFile::timeText(int(std::floor(*seconds)));
    if (const qint64 t = m_ride.trackTime(); t >= 0)
        return QDateTime::fromMSecsSinceEpoch(t).toString(QStringLiteral("HH:mm:ss"));
    return QStringLiteral("—");
}

// Positions change the ride ten times a second: its clock and the distance wait for the
// next refresh; what the ride does and says shows at once.
void RideWindow::rideChanged()
{
    // With the timer idle no tick would follow, so the change is drawn at once; that is also how
    // the start of a ride gets the timer going.
    if (m_refresh->isActive() && shownNow() == m_shown)
        return;
    showState();
}

RideWindow::Shown RideWindow::shownNow() const
{
    // Clock and distance are left out on purpose: they change as the ride moves, and with them the
    // comparison in rideChanged() would hardly ever match.
    return {int(m_ride.state()), m_ride.message(), m_ride.nextStop()};
}

void RideWindow::showState()
{
    m_shown = shownNow();
    const bool running = m_ride.isRunning();
    m_start->setEnabled(!running);
    m_stop->setEnabled(running);
    // The source and the radius are fixed while a ride runs. The speed stays open during a ride,
    // but not with gpsd, where the real vehicle sets the pace.
    for (QWidget* w : std::initializer_list<QWidget*>{m_timetable, m_gpsd, m_trackFile, m_host, m_port, m_file,
                                                      m_browse, m_radius})
        w->setEnabled(!running);
    m_speed->setEnabled(!m_gpsd->isChecked());
    // A speed set from outside (--send auto speed N) is shown and kept as if chosen here.
    if (m_speed->currentData().toInt() != m_ride.settings().speed) {
        // Without the blocker the new index would call keepSettings(), and through it showState()
        // again from within this call. The file is therefore saved directly.
        const QSignalBlocker quiet(m_speed);
        m_speed->setCurrentIndex(m_speed->findData(m_ride.settings().speed));
        saveSettings();
    }
    // Indexed by the state's int value, so the order must follow the ride's states, as StateNames
    // in RideRemote.cpp does.
    static const char* const States[] = {"停止中", "運行中", "一時停止中(位置待ち)", "終了"};
    m_state->setText(QString::fromUtf8(States[int(m_ride.state())]));
    m_clock->setText(clockText());
    m_next->setText(nextStopText());
    m_message->setText(m_ride.message());
    if (!running)
        m_refresh->stop();
    else if (!m_refresh->isActive())
        m_refresh->start();
}

QString RideWindow::nextStopText() const
{
    const auto row = m_ride.nextStop();
    // The stop's name is asked of the console only while a route is set.
    if (!row || !m_console.routeIsSet())
        return QStringLiteral("—");
    QString next = QStringLiteral("%1(%2行目)").arg(m_console.stopName(*row)).arg(*row + 1);
    // 640.4 shows as 640 m and 1340 as 1.3 km; without a distance the name and row stand alone.
    if (const auto d = m_ride.distanceToNext())
        next += *d < 1000 ? QStringLiteral(" あと%1 m").arg(std::lround(*d))
                          : QStringLiteral(" あと%1 km").arg(*d / 1000, 0, 'f', 1);
    return next;
}
