// Route entry (digit lists and keypad), pane switching and the route setting.
#include "route/frmCtl.h"

#include "base/widgets/MessageBox.h"
#include "base/Wait.h"
#include "settings/OptionSettings.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "route/RouteState.h"
#include "route/DigitWheel.h"
#include "route/ConsoleButton.h"
#include "sound/Tape.h"
#include "sound/mdlSndAPI.h"

#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <exception>
#include <system_error>

namespace {

constexpr int FareCells = 40;
constexpr int LampTestMs = 3000;
const QString Channel = QStringLiteral("S1");

// A failure inside a route setting: a missing file gets the missing-data text, any
// other failure its own description.
QString failureText(const std::exception& failure)
{
    const auto* system = dynamic_cast<const std::system_error*>(&failure);
    if (system && system->code() == std::errc::no_such_file_or_directory)
        return QStringLiteral("指定した系統のデータがありません...");
    return QString::fromUtf8(failure.what());
}

void playOnS1(const QString& file)
{
    mdlSndAPI::PlaySoundFile(file, Channel, 0, 0);
}

QStringList selections(const auto& lists)
{
    QStringList texts;
    for (const DigitWheel* list : lists)
        texts << list->SelectedText();
    return texts;
}

} // namespace

void frmCtl::CommandButton1_Click(int k)
{
    playOnS1(m_settings.resetSound());
    m_route.KeyPress(k);
    Label2[0]->setText(m_route.RouteDisplay());
    Label2[2]->setText(m_route.SectionDisplay());
}

void frmCtl::List2_Click()
{
    playOnS1(m_settings.resetSound());
}

void frmCtl::List3_Click()
{
    playOnS1(m_settings.routeSettingSound());
}

void frmCtl::Frame1_DblClick(int i)
{
    if (i != 0 && i != 1)
        return;
    m_route.EntryPaneIndex = std::int16_t(i);
    // The pane goes behind the other; hidden as well, so that keys cannot reach it.
    Frame1[i]->lower();
    Frame1[i]->hide();
    Frame1[1 - i]->show();
}

int frmCtl::FrontPane() const
{
    return Frame1[0]->isHidden() ? 1 : 0;
}

void frmCtl::Command1_Click(int i)
{
    m_commands.run([this, i] { runRouteSetting(i); });
}

void frmCtl::ResumeRide(const QString& routeNumber, int section, int row)
{
    keyInRoute(routeNumber, section);
    Command1_Click(1);
    m_commands.run([this, routeNumber, row] {
        // A refused setting leaves the route as it was, none at the start.
        if (m_routeState.RouteNumber != routeNumber || row < 1 || row > m_routeState.RowCount)
            return;
        m_routeState.CurrentRow = std::int16_t(row - 1);
        DispData(row);
    });
}

// The keypad's displays as the keys "系統", the route's digits, "区間" and the
// section's digits leave them.
void frmCtl::keyInRoute(const QString& routeNumber, int section)
{
    m_route.KeyPress(RouteSetting::RouteKey);
    for (const QChar digit : routeNumber)
        m_route.KeyPress(digit.digitValue());
    m_route.KeyPress(RouteSetting::SectionKey);
    for (const QChar digit : QString::number(section))
        m_route.KeyPress(digit.digitValue());
    Label2[0]->setText(m_route.RouteDisplay());
    Label2[2]->setText(m_route.SectionDisplay());
}

RouteSetting::Entry frmCtl::takeEntry(int i) const
{
    RouteSetting::Entry entry;
    QString sectionText;
    if (i != 0) {
        entry.routeNumber = Label2[0]->text();
        sectionText = Label2[2]->text();
    } else {
        entry.routeNumber = RouteSetting::JoinDigits(selections(List2));
        sectionText = RouteSetting::JoinDigits(selections(List3));
    }
    entry.section = RouteSetting::SectionFromText(sectionText);
    entry.fileStem = RouteState::FileStemOf(entry.routeNumber);
    return entry;
}

// The route, its section and its announcement list change only once its fare file has
// been read: a refused file leaves the board, the route it shows and that route's list
// as they were.
void frmCtl::runRouteSetting(int i)
{
    const QString fareFolder = RouteSetting::WithSeparator(m_settings.fareFolder());
    const QString tapeFolder = RouteSetting::WithSeparator(m_settings.announcementFolder());
    playOnS1(m_settings.routeSettingSound());
    const RouteSetting::Entry entry = takeEntry(i);
    try {
        const RouteState::FareLoad load = m_routeState.LoadFareFile(fareFolder, entry.fileStem, entry.section);
        if (!load) {
            MessageBox::show(this, load.refusal);
            return;
        }
        m_routeState.RouteNumber = entry.routeNumber;
        m_routeState.SectionNumber = entry.section;
        m_routeState.RouteFileStem = entry.fileStem;
        m_tape.LoadTape(tapeFolder, entry.fileStem);
        emit routeSet();
        finishRouteSetting();
    } catch (const std::exception& failure) {
        MessageBox::show(this, failureText(failure));
    }
}

void frmCtl::finishRouteSetting()
{
    m_board.model().strip().SetChimei(QStringLiteral("系統設定"));
    for (int k = 1; k <= FareCells; ++k)
        m_board.model().cell(k).ResetDegit(true);
    Wait::processPendingEvents();
    Wait::pause(m_clock, LampTestMs);
    for (int k = 1; k <= FareCells; ++k)
        m_board.model().cell(k).setValue(Variant(0));
    Command2[0]->setEnabled(true);
    Command2[1]->setEnabled(true);
    Check1->setEnabled(true);
    m_route.RouteSetDate = RouteSetting::DateForRouteSetting(m_settings, QDate::currentDate());
    DispData(m_routeState.CurrentRow + 1, Presentation::FareOverflow::Report);
}
