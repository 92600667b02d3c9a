#pragma once
// The companion library: modal dialogs, byte-wise string functions on code page 932,
// the operating system's name and the only access to ticket plug-ins (*.4SP).
// Texts go in and come out as code-page-932 byte strings.
#include <QByteArray>
#include <array>
#include <cstdint>

class QWidget;
class QPainter;
class QPlainTextEdit;
class QComboBox;

#if defined(LVP4RES_BUILD)
#define LVP4RES_API __attribute__((visibility("default")))
#else
#define LVP4RES_API
#endif

namespace LVP4Res {

// The 16-byte date record of the date chooser.
struct SYSTEMTIME {
    std::uint16_t wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0;
    std::uint16_t wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
};
static_assert(sizeof(SYSTEMTIME) == 16);

// The plug-in information record: 14 signed 32-bit fields.
struct PlgInfo {
    std::int32_t Reserved = 0;
    std::int32_t PreviewWidth = 0;
    std::int32_t PreviewHeight = 0;
    std::int32_t CanDate = 0;
    std::int32_t CanTime = 0;
    std::int32_t CanRouteNumber = 0;
    std::int32_t CanStopName = 0;
    std::int32_t CanBarcode = 0;
    std::int32_t BarcodeCount = 0;
    std::int32_t RouteMax = 0;
    std::int32_t BarcodeMode = 0;
    std::int32_t StopRangeFrom = 0;
    std::int32_t StopRangeTo = 0;
    std::int32_t CorpSwitch = 0;
};
static_assert(sizeof(PlgInfo) == 56);

// Digit settings dialog for a cell of Keta positions; 1 = accepted (values changed),
// anything else = cancelled (values unchanged).
LVP4RES_API std::int32_t Call_dlg100(QWidget* owner, std::int16_t Keta, std::int16_t& ZeroMode,
                                     std::int16_t& Shift, std::int16_t& FillZero);
// Text box; returns when it is closed.
LVP4RES_API std::int32_t Call_dlg110(QWidget* owner, std::int32_t kind, const QByteArray& text);
// Date chooser; non-zero = chosen, year, month and day filled.
LVP4RES_API std::int32_t Call_dlg111(QWidget* owner, SYSTEMTIME& date);
// File chooser. filter: NUL-separated (description, pattern) pairs ending in one more NUL.
// Returns the chosen path or empty when cancelled.
LVP4RES_API QByteArray Lv3FileDlg(QWidget* owner, std::int32_t flags, const QByteArray& filter,
                                  const QByteArray& initial, const QByteArray& title);
// Folder chooser; the chosen folder or empty.
LVP4RES_API QByteArray Lv3FolderDlg(QWidget* owner, const QByteArray& prompt);
// Colour chooser; non-zero = chosen (colour holds it); customColors may change either way.
LVP4RES_API std::int32_t Lv3ChooseColor(QWidget* owner, std::uint32_t& colour,
                                        std::array<std::uint32_t, 17>& customColors);
// The operating system's name (never "Windows Vista" here).
LVP4RES_API QByteArray GetOsInfo();
// Byte-wise string functions on code-page-932 bytes. start is 1-based.
LVP4RES_API std::int32_t LenB_ASCII(const QByteArray& text);
LVP4RES_API QByteArray MidB_ASCII(const QByteArray& text, std::int32_t start, std::int32_t length);

// Ticket plug-ins. A path that names no readable, valid plug-in gives 0 ("no plug-in").
LVP4RES_API std::int32_t LV4_GetPlgInfo(const QByteArray& path, PlgInfo& info);
LVP4RES_API std::int32_t LV4_SetPlgComment(const QByteArray& path, QPlainTextEdit* box);
LVP4RES_API std::int32_t LV4_SetCorpAddList(const QByteArray& path, QComboBox* list);
LVP4RES_API std::int32_t LV4_DrawSeiriken(const QByteArray& path, QPainter* dc,
                                          const QByteArray& stopName, const QByteArray& date,
                                          const QByteArray& time, std::int32_t route,
                                          std::int16_t ticket, std::int16_t row,
                                          std::int16_t company);

} // namespace LVP4Res
