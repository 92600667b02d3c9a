/*
 * Carries the settings between the live windows and a SettingsFile record. Saving gathers the
 * record from the cells, the options, the console and the board form and hands it to
 * SettingsFileIo; loading applies a read record in a fixed order and ends with SetProp. The
 * console may be absent, and its part is then skipped both ways. SaveIni and LoadIni show a
 * CodedError from the file step in a message box.
 */
#include "options/mdlIniIo.h"

#include "base/widgets/MessageBox.h"
#include "options/ConsoleLink.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "panel/DegitCell.h"
#include "settings/SettingsChecks.h"
#include "settings/SettingsFileIo.h"

#include <QFileInfo>

namespace mdlIniIo {

namespace {

// The numeric code is filled in first, so it cannot bring in a place marker; the free text comes
// last.
QString errorText(const CodedError& error)
{
    return QStringLiteral("エラー Code:%1\r\n内容:%2").arg(error.code).arg(error.text);
}

// Restores the cells' display rules and colours, all blanked, the clock's colours and
// the strip's colours.
void applyToBoard(Form1& board, const SettingsFile& f)
{
    // Cells count from 1 and the stored formats from 0: cell 40 takes formats[39]. The spare cell
    // 0 is left alone.
    for (int i = 1; i <= 40; ++i) {
        DegitCell* cell = &board.model().cell(i);
        const DegitFormat& format = f.formats[i - 1];
        cell->setZeroMode(format.ZeroMode);
        cell->setShift(format.Shift);
        cell->setFillZero(format.FillZero);
        cell->setBackColor(f.Command8[0]);
        cell->setBaseForeColor(f.Command8[1]);
        cell->setDegitForeColor(f.Command8[2]);
        cell->setValue(Variant(QStringLiteral(" ")));
    }
    // The clock cells share the fare cells' three colours but have no stored display rule.
    for (DegitCell* clock : {&board.model().clock(0), &board.model().clock(1)}) {
        clock->setBackColor(f.Command8[0]);
        clock->setBaseForeColor(f.Command8[1]);
        clock->setDegitForeColor(f.Command8[2]);
    }
    board.model().strip().setBackColor(f.Command9[0]);
    board.model().strip().setForeColor(f.Command9[1]);
}

// The console's sliders run from 2000 to 1 and from 3000 to 0; there are two panes.
void checkCtrlDataInfo(const CtrlDataInfo& info)
{
    using namespace SettingsChecks;
    range("frmCtl.HScroll1(0)", info.HScroll1_0, 1, 2000);
    range("frmCtl.HScroll1(1)", info.HScroll1_1, 0, 3000);
    range("EntryPaneIndex", info.EntryPaneIndex, 0, 1);
    flag("frmCtl.Check4", info.Check4);
    flag("frmCtl.Check2", info.Check2);
}

} // namespace

void gatherSettings(frmOption& options, SettingsFile& file)
{
    Form1& board = options.board();
    for (int i = 1; i <= 40; ++i) {
        const DegitCell* cell = &board.model().cell(i);
        // The values are placed by position, so their order must match the member order of
        // DegitFormat.
        file.formats[i - 1] = {cell->Shift(), cell->ZeroMode(), cell->FillZero()};
    }
    options.GetOptionInfo(file);
    // Without a console, file.ctrl keeps what the caller's record already held.
    if (options.console())
        options.console()->GetCtrlDataInfo(file.ctrl);
    board.GetFormInfo(file.form);
    file.formatCount = 40;
}

void applySettings(frmOption& options, const SettingsFile& file)
{
    applyToBoard(options.board(), file);
    options.SetOptionInfo(file);
    if (options.console()) {
        // Checked just before use, so a value outside the ranges does not reach the console. The
        // cells and options are already set by then and stay so.
        checkCtrlDataInfo(file.ctrl);
        options.console()->SetCtrlDataInfo(file.ctrl);
    }
    options.board().SetFormInfo(file.form);
    options.SetProp();
}

void SaveIni(frmOption& options, const QString& path)
{
    SettingsFile settings;
    gatherSettings(options, settings);
    try {
        SettingsFileIo::save(settings, path);
    } catch (const CodedError& error) {
        MessageBox::show(&options.board(), errorText(error));
    }
}

void LoadIni(frmOption& options, const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    try {
        // The load finishes before applySettings starts, so a file that cannot be read changes
        // nothing on the board.
        applySettings(options, SettingsFileIo::load(path));
    } catch (const CodedError& error) {
        MessageBox::show(&options.board(), errorText(error) + QStringLiteral("\r\nモジュール:mdlIniIo.LoadIni()"));
    }
}

} // namespace mdlIniIo
