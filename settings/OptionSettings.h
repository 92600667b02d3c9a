#pragma once
// Every user setting, each named after the options-dialog control that holds it.
// The options dialog edits this record; every reader reads it at the moment it needs
// a value. The look of the board changes only through the dialog's SetProp.
//
// Kinds: Text (QString), Check (int16 0/1), Index (int16, -1 = none), Colour (OleColor),
// Choice (a member of an exclusive group; read with OptionN(i), set with setOptionN).
#include "base/Colors.h"
#include "base/Records.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class OptionSettings {
public:
    OptionSettings();

    // Page 0: data folders.
    std::array<QString, 2> Text2;              // fare data folder, announcement folder

    // Page 1: panel and ticket-number labels.
    std::int16_t Check1 = 1;                   // labels shown
    std::array<OleColor, 3> Command5 = {RGB(0, 128, 0), RGB(0, 192, 0), RGB(0, 192, 0)};
    std::int16_t Combo2 = 0;                   // label style 0..11
    std::int16_t Check2 = 0;                   // leading zero on one-digit numbers
    std::array<QString, 3> txtSelectPanel;     // user pictures for OFF, ON1, ON2

    // Page 2: digit colours and information digits.
    std::array<OleColor, 3> Command8 = {RGB(128, 128, 128), RGB(150, 150, 150), RGB(248, 210, 114)};
    std::array<std::int16_t, 5> Check3 = {0, 0, 0, 0, 0};
    std::array<std::int16_t, 5> Combo4 = {0, 0, 0, 0, 0}; // 0..3 cells 0..39, 4 column 0..149

    // Page 3: stop-name strip.
    std::array<OleColor, 2> Command9 = {RGB(128, 128, 128), RGB(255, 255, 0)};
    std::int16_t Combo3 = -1;                  // font rule 0..4, -1 none chosen
    std::int16_t Check4 = 0;                   // bold

    // Page 4: sounds. Index 2 exists only to keep the control indexes; it is never used.
    std::array<QString, 11> txtSelectSound;
    std::int16_t Combo1 = 0;                   // fare column 0..149 for Option2(1)

    // Page 5: ticket preview.
    std::int16_t chkUseSeiriPrev = 0;
    QString txtSeiriPlgDir;
    QString Label10;                           // fixed ticket date "yyyy/mm/dd", today at start

    // Custom colours of the colour chooser (stored with the settings).
    CustomColors customColors{};

    // Choices. Groups: Option3 {0,1} {7,6} {3,2} {4,5}; Option6 {0,1}; Option2 {0,1} {2,3};
    // Option7 {0,1}; Option4 {0,1,2}. Setting a member true clears the rest of its group;
    // setting the chosen member false passes the choice to the next member, so exactly one
    // member of every group is always true.
    bool Option3(int i) const { return m_option3.at(i); }
    bool Option6(int i) const { return m_option6.at(i); }
    bool Option2(int i) const { return m_option2.at(i); }
    bool Option7(int i) const { return m_option7.at(i); }
    bool Option4(int i) const { return m_option4.at(i); }
    void setOption3(int i, bool on);
    void setOption6(int i, bool on);
    void setOption2(int i, bool on);
    void setOption7(int i, bool on);
    void setOption4(int i, bool on);

    // Today's date as the dialog shows it in Label10.
    static QString todayText();

    // What the rules read, by meaning. The members above keep the dialog's control
    // names for the dialog and the settings file; everything else asks here.

    const QString& fareFolder() const { return Text2[0]; }
    const QString& announcementFolder() const { return Text2[1]; }

    // The ticket-number labels and the backlight (state 0 OFF, 1 ON1, 2 ON2).
    std::int16_t labelStyle() const { return Combo2; }
    bool labelLeadingZero() const { return Check2 != 0; }
    OleColor labelColor(int backlight) const { return Command5.at(std::size_t(backlight)); }
    // True when the state shows the user's picture file instead of the built-in one.
    bool usesUserPanel(int backlight) const;
    const QString& userPanelFile(int backlight) const { return txtSelectPanel.at(std::size_t(backlight)); }

    // The information digits, each shown in one of the forty cells.
    enum class InformationDigit { Position = 0, TicketNumber = 1, RouteNumber = 2, DataColumn = 3 };
    struct InformationCell {
        bool shown;
        int cell;   // 1..40; 0 (the hidden cell) when the list has nothing chosen
    };
    InformationCell informationDigit(InformationDigit digit) const;
    bool positionCountsFromZero() const { return Check3[4] != 0; }
    // The fare-data column the data digit shows, 1..150 (0 when the list has nothing chosen).
    int informationColumn() const { return Combo4[4] + 1; }

    // Sounds.
    const QString& routeSettingSound() const { return txtSelectSound[0]; }
    const QString& resetSound() const { return txtSelectSound[1]; }
    // Stepping forward or back: one fixed sound, or the sound a fare-data column picks.
    bool stepSoundWaits() const { return Option6(0); }
    // The column whose value (1, 2, 3) picks the stepping sound; nullopt when the fixed
    // sound always plays.
    std::optional<int> stepSoundColumn() const;
    const QString& fixedStepSound() const { return txtSelectSound[7]; }
    // The sound for a column value; empty for any value but 1, 2 and 3.
    QString stepSoundForValue(int value) const;
    // Before an announcement: one fixed sound, or the one the entry's sound flag picks.
    bool announcementSoundWaits() const { return Option7(0); }
    bool announcementSoundFixed() const { return Option2(2); }
    const QString& fixedAnnouncementSound() const { return txtSelectSound[3]; }
    // The sound for a sound flag; empty for any flag but 1, 2 and 3.
    QString announcementSoundForFlag(int flag) const;

    // The ticket preview.
    bool ticketPreviewShown() const { return chkUseSeiriPrev != 0; }
    const QString& ticketPluginFile() const { return txtSeiriPlgDir; }
    enum class TicketDate { Today, RouteSetDay, Fixed };
    TicketDate ticketDate() const;
    const QString& fixedTicketDate() const { return Label10; }

private:
    std::array<bool, 8> m_option3 = {true, false, false, true, true, false, false, true};
    std::array<bool, 2> m_option6 = {false, true};
    std::array<bool, 4> m_option2 = {true, false, true, false};
    std::array<bool, 2> m_option7 = {true, false};
    std::array<bool, 3> m_option4 = {true, false, false};
};
