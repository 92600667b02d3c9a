/*
 * Switches the board between its three backlight states. Option4_Click picks the built-in picture
 * or the user's file, which is looked up, read whole with a size limit and decoded from memory.
 * Helpers signal trouble by throwing a CodedError, and Option4_Click turns it into a message box.
 * The backlight state changes only after the picture step has succeeded, whereas the label colour
 * follows either way.
 */
#include "panel/Backlight.h"

#include "base/RegularFile.h"
#include "base/widgets/MessageBox.h"
#include "settings/OptionSettings.h"
#include "panel/Form1.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <new>

namespace Backlight {

namespace {

// Plain enum, so the values pass as int to CodedError and report(). failureText repeats them as
// bare numbers, so a change here must be made there too.
enum Code {
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    FileNotFound = 53,
    DeviceIoError = 57,
    PathFileAccessError = 75,
    PathNotFound = 76,
    InvalidPicture = 481,
};

bool hasWildcards(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

bool isOrdinaryFile(const QFileInfo& info)
{
    return info.isFile() && !info.isHidden();
}

// A board picture is a few hundred kilobytes; a larger file than this is refused before
// any of it is read.
constexpr qint64 MaxPictureBytes = 64 * 1024 * 1024;

// Maps each kind of read failure to a code. For a missing file the folder decides: "a/b.bmp" gives
// 53 if "a" is a folder, otherwise 76.
QByteArray readWhole(const QString& path)
{
    RegularFile::Contents contents = RegularFile::readAll(path, MaxPictureBytes);
    using Read = RegularFile::Contents::Failure;
    switch (contents.failure) {
    case Read::None: return std::move(contents.bytes);
    case Read::Missing:
        throw CodedError(QFileInfo(QFileInfo(path).path()).isDir() ? FileNotFound : PathNotFound);
    case Read::NotRegular: throw CodedError(PathFileAccessError);
    case Read::TooLarge: throw CodedError(InvalidPicture);
    case Read::Unreadable: break;
    }
    throw CodedError(contents.size > 0 ? DeviceIoError : PathFileAccessError);
}

QImage decode(QByteArray& bytes)
{
    // The buffer works on the caller's bytes without copying them, so they must outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // Size is checked before decoding, at four bytes a pixel, so an oversized picture is reported
    // as 7 and not as invalid content. With a limit of 256, 8192 x 8192 just passes and 8193 x
    // 8192 is refused. The qint64 keeps the product from overflowing int.
    if (size.isValid() && qint64(size.width()) * size.height() * 4
                              > qint64(QImageReader::allocationLimit()) * 1024 * 1024)
        throw CodedError(OutOfMemory);
    QImage image = reader.read();
    if (image.isNull())
        throw CodedError(InvalidPicture);
    return image;
}

void showPicture(Form1& form, const OptionSettings& settings, int index)
{
    if (!settings.usesUserPanel(index)) {
        form.model().showBuiltInPicture(index);
        return;
    }
    const QString& path = settings.userPanelFile(index);
    // When the user's file is not found, the board keeps the picture it has and no message
    // appears.
    if (FileExists(path))
        form.setPicture(LoadPicture(path));
}

void report(Form1& form, int code)
{
    MessageBox::show(&form, failureText(code), MessageBox::Buttons::Ok, MessageBox::Icon::Error,
                     QStringLiteral("エラー"));
}

} // namespace

QString failureText(int code)
{
    QString text = QStringLiteral("エラーです。\n\nエラーコード：%1").arg(code);
    switch (code) {
    case 7: case 28: case 51:
        return text + QStringLiteral("　内部的なエラーです。ミナモへ報告してください。エラー場所：frmCtl.Option4_Click()");
    case 53: case 75: case 76:
        return text + QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
    case 57: case 68:
        return text + QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
    case 481:
        return text + QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
    default:
        return text;
    }
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QFileInfo folder(info.path());
    if (!folder.isDir())
        return false;
    // Listing a folder needs read permission and reaching files in it needs execute permission;
    // lacking either is an error, not a plain "no".
    if (!folder.isReadable() || !folder.isExecutable())
        throw CodedError(PathFileAccessError);
    if (!hasWildcards(info.fileName()))
        return isOrdinaryFile(info);
    // QDir::Files without QDir::Hidden leaves hidden files out, matching isOrdinaryFile.
    return !QDir(info.path()).entryList({info.fileName()}, QDir::Files).isEmpty();
}

QImage LoadPicture(const QString& path)
{
    QByteArray bytes = readWhole(path);
    return decode(bytes);
}

void Option4_Click(Form1& form, const OptionSettings& settings, int index)
{
    // Checked first because the model's at() would throw std::out_of_range, which the handlers
    // below do not catch.
    if (index < 0 || index > 2) {
        report(form, SubscriptOutOfRange);
        return;
    }
    try {
        showPicture(form, settings, index);
        // Skipped when showPicture throws, so the model keeps its previous state.
        form.model().setBacklight(index);
    } catch (const CodedError& failure) {
        report(form, failure.code);
    } catch (const std::bad_alloc&) {
        report(form, OutOfMemory);
    }
    form.setLabelsForeColor(settings.labelColor(index));
}

} // namespace Backlight
