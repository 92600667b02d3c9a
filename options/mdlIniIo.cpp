#include "options/mdlIniIo.h"

#include "base/MessageBox.h"
#include "base/RegularFile.h"
#include "options/ConsoleLink.h"
#include "options/SettingsChecks.h"
#include "options/SettingsFile.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "stopname/ChimeiCtl_A.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>

namespace mdlIniIo {

namespace {

QString errorText(const SettingsError& error)
{
    return QStringLiteral("エラー Code:%1\r\n内容:%2").arg(error.code).arg(error.text);
}

SettingsError accessError(const QFileDevice& file)
{
    return {SettingsErrors::FileAccess,
            QStringLiteral("設定ファイルにアクセスできません。（%1: %2）").arg(file.fileName(), file.errorString())};
}

SettingsError refusedTarget(const QString& path, const QString& reason)
{
    return {SettingsErrors::FileAccess, QStringLiteral("設定ファイルを保存しません。%1（%2）").arg(reason, path)};
}

// A device node, FIFO or folder in the file's place (also behind a symbolic link) and a
// file whose mode forbids writing are left exactly as they are.
void checkTarget(const QString& path)
{
    switch (RegularFile::checkTarget(path)) {
    case RegularFile::Target::NotRegular:
        throw refusedTarget(path, QStringLiteral("通常のファイルではありません。"));
    case RegularFile::Target::ReadOnly:
        throw refusedTarget(path, QStringLiteral("読み取り専用のファイルです。"));
    case RegularFile::Target::Absent:
    case RegularFile::Target::Writable:
        break;
    }
}

// The new file takes the old one's permission bits (the temporary file starts with the
// creator's umask).
void keepMode(QSaveFile& file, int mode)
{
    if (mode >= 0 && file.handle() >= 0)
        ::fchmod(file.handle(), mode_t(mode));
}

// The file is replaced only once every byte has reached the new file. The file is
// written unbuffered and every short write is followed up, so that a write the file
// system cuts short is seen as the failure it is instead of passing as success.
void writeFile(const SettingsFile& settings, const QString& path)
{
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    settings.write(content);
    const QByteArray& bytes = content.data();

    checkTarget(path);
    const int mode = RegularFile::modeOf(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw accessError(file);
    keepMode(file, mode);
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            throw SettingsError{SettingsErrors::DeviceIo,
                                QStringLiteral("設定ファイルを最後まで書き込めませんでした。（%1）").arg(file.errorString())};
        done += written;
    }
    if (!file.commit())
        throw accessError(file);
}

SettingsFile readFile(const QString& path)
{
    QFile file(path);
    QString why;
    if (!RegularFile::openForReading(file, {}, &why))
        throw SettingsError{SettingsErrors::FileAccess,
                            QStringLiteral("設定ファイルにアクセスできません。（%1: %2）").arg(path, why)};
    SettingsFile settings;
    settings.read(file);
    return settings;
}

// Restores the cells' display rules and colours, all blanked, the clock's colours and
// the strip's colours.
void applyToBoard(Form1& board, const SettingsFile& f)
{
    for (int i = 1; i <= 40; ++i) {
        Q_Degit* cell = board.Degit[i];
        const DegitFormat& format = f.formats[i - 1];
        cell->setZeroMode(format.ZeroMode);
        cell->setShift(format.Shift);
        cell->setFillZero(format.FillZero);
        cell->setBackColor(f.Command8[0]);
        cell->setBaseForeColor(f.Command8[1]);
        cell->setDegitForeColor(f.Command8[2]);
        cell->setValue(Variant(QStringLiteral(" ")));
    }
    for (Q_Degit* clock : board.TimeDegit) {
        clock->setBackColor(f.Command8[0]);
        clock->setBaseForeColor(f.Command8[1]);
        clock->setDegitForeColor(f.Command8[2]);
    }
    board.ChimeiCtl->setBackColor(f.Command9[0]);
    board.ChimeiCtl->setForeColor(f.Command9[1]);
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
        const Q_Degit* cell = board.Degit[i];
        file.formats[i - 1] = {cell->Shift(), cell->ZeroMode(), cell->FillZero()};
    }
    options.GetOptionInfo(file);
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
        writeFile(settings, path);
    } catch (const SettingsError& error) {
        MessageBox::show(&options.board(), errorText(error));
    }
}

void LoadIni(frmOption& options, const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    try {
        applySettings(options, readFile(path));
    } catch (const SettingsError& error) {
        MessageBox::show(&options.board(), errorText(error) + QStringLiteral("\r\nモジュール:mdlIniIo.LoadIni()"));
    }
}

} // namespace mdlIniIo
