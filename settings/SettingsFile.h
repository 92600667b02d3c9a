#pragma once
// The settings file (.in4) as a plain record: every item in the order it is stored,
// with the width it is stored with. No widget is involved; the options dialog, the
// console and the board copy their state into it and back (mdlIniIo).
//
// Layout: 16-bit and 32-bit little-endian signed integers; option buttons -1/0;
// check boxes 0/1; list indexes -1 for none; colours 32-bit with red in the low byte;
// strings as a 16-bit byte count followed by that many code-page-932 bytes.
#include "base/CodedError.h"
#include "base/Colors.h"
#include "base/Records.h"

#include <QString>
#include <array>
#include <cstdint>

class QIODevice;

// The codes of the failures (CodedError) while reading, writing or applying the file.
namespace SettingsErrors {
inline constexpr int FileAccess = 75;   // the file cannot be opened or replaced
inline constexpr int DeviceIo = 57;     // a write failed
inline constexpr int PastEnd = 62;      // the file ends before its last item
inline constexpr int BadValue = 380;    // an item holds a value its control refuses
} // namespace SettingsErrors

struct SettingsFile {
    // Record 1, folders.
    std::array<QString, 2> Text2;

    // Record 2, panel and ticket-number labels. Option3 is indexed by control index
    // and stored in the order 0, 1, 7, 6, 3, 2, 4, 5.
    std::int16_t Check1 = 0;
    std::array<OleColor, 3> Command5{};
    std::int16_t Combo2 = 0;
    std::int16_t Check2 = 0;
    std::array<std::int16_t, 8> Option3{};
    std::array<QString, 3> txtSelectPanel;

    // Record 3, digit colours and information digits (stored Check3(0), Combo4(0),
    // Check3(4), Check3(1), Combo4(1), Check3(2), Combo4(2), Check3(3), Combo4(4), Combo4(3)).
    std::array<OleColor, 3> Command8{};
    std::array<std::int16_t, 5> Check3{};
    std::array<std::int16_t, 5> Combo4{};

    // Record 4, stop-name strip.
    std::array<OleColor, 2> Command9{};
    std::int16_t Combo3 = -1;
    std::int16_t Check4 = 0;

    // Record 5, sounds. txtSelectSound(2) does not exist and is never stored.
    std::array<QString, 11> txtSelectSound;
    std::array<std::int16_t, 4> Option2{};
    std::array<std::int16_t, 2> Option6{};
    std::int16_t Combo1 = 0;
    std::array<std::int16_t, 2> Option7{};

    // Record 6, ticket preview.
    std::int16_t chkUseSeiriPrev = 0;
    QString txtSeiriPlgDir;
    std::array<std::int16_t, 3> Option4{};
    QString Label10;

    // Records 7 and 8, the console and the board.
    CtrlDataInfo ctrl;
    FormInfo form;

    // Block 9, the colour chooser's custom colours; item 10, the count of formats
    // (written as 40, read and not used); block 11, the formats of Degit(1..40).
    CustomColors customColors{};
    std::int16_t formatCount = 40;
    std::array<DegitFormat, 40> formats{};

    // The bytes of every integer and every string count together.
    static constexpr qint64 FixedBytes = 478;

    // Writes every item in order. Throws CodedError when the device refuses a write.
    void write(QIODevice& device) const;
    // Reads every item in order. Throws CodedError when the data ends early;
    // bytes after the last item are ignored.
    void read(QIODevice& device);

    // Calls visit(name, item) for every item in file order, where item is a QString,
    // std::int16_t, std::int32_t or OleColor reference; names are the control names.
    template <class File, class Visitor>
    static void forEachItem(File& file, Visitor&& visit);
};

#include "settings/SettingsFileItems.h"
