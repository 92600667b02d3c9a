/*
 * Keeps the option groups exclusive and turns raw control values into answers for readers. Every
 * setter goes through one shared routine with a table of its groups, and the reading methods rely
 * on exactly one member of each group being set.
 */
#include "settings/OptionSettings.h"

#include <QDate>
#include <span>
#include <vector>

namespace {

// Applies one choice to the exclusive group (given by its member indexes) that holds i.
template <std::size_t N>
void choose(std::array<bool, N>& members, std::span<const std::vector<int>> groups, int i, bool on)
{
    for (const std::vector<int>& group : groups) {
        const auto at = std::find(group.begin(), group.end(), i);
        if (at == group.end())
            continue;
        if (on) {
            for (int m : group)
                members.at(m) = (m == i);
        } else if (members.at(i)) {
            members.at(i) = false;
            // The choice moves to the next listed member and wraps at the end: in {0, 1, 2},
            // clearing 2 selects 0. Clearing a member that is not chosen changes nothing.
            const auto next = (at + 1 == group.end()) ? group.begin() : at + 1;
            members.at(*next) = true;
        }
        return;
    }
    members.at(i); // out of range: throws like the other accessors
}

// The listed order decides which member takes over, though in a pair it is simply the other one.
const std::vector<int> Option3Groups[] = {{0, 1}, {7, 6}, {3, 2}, {4, 5}};
const std::vector<int> PairGroups[] = {{0, 1}};
const std::vector<int> Option2Groups[] = {{0, 1}, {2, 3}};
const std::vector<int> Option4Groups[] = {{0, 1, 2}};

} // namespace

OptionSettings::OptionSettings()
    : Label10(todayText())
{
}

QString OptionSettings::todayText()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
}

void OptionSettings::setOption3(int i, bool on) { choose(m_option3, Option3Groups, i, on); }
void OptionSettings::setOption6(int i, bool on) { choose(m_option6, PairGroups, i, on); }
void OptionSettings::setOption2(int i, bool on) { choose(m_option2, Option2Groups, i, on); }
void OptionSettings::setOption7(int i, bool on) { choose(m_option7, PairGroups, i, on); }
void OptionSettings::setOption4(int i, bool on) { choose(m_option4, Option4Groups, i, on); }

bool OptionSettings::usesUserPanel(int backlight) const
{
    // The "ユーザーパネル" member of each state's pair: OFF 6, ON1 2, ON2 5.
    static constexpr std::array<int, 3> UserPanelMember = {6, 2, 5};
    // The state's own choice counts only while Option3(1) is set; otherwise the state is not even
    // looked up, and a bad one does not throw.
    return Option3(1) && Option3(UserPanelMember.at(std::size_t(backlight)));
}

OptionSettings::InformationCell OptionSettings::informationDigit(InformationDigit digit) const
{
    const auto k = std::size_t(digit);
    return {Check3[k] != 0, Combo4[k] + 1};
}

std::optional<int> OptionSettings::stepSoundColumn() const
{
    if (Option2(0))
        return std::nullopt;
    return Combo1 + 1;
}

QString OptionSettings::stepSoundForValue(int value) const
{
    // Values 1 to 3 pick entries 8 to 10; entry 7 is the fixed sound.
    return value >= 1 && value <= 3 ? txtSelectSound[std::size_t(7 + value)] : QString();
}

QString OptionSettings::announcementSoundForFlag(int flag) const
{
    // Flags 1 to 3 pick entries 4 to 6; entry 3 is the fixed sound.
    return flag >= 1 && flag <= 3 ? txtSelectSound[std::size_t(3 + flag)] : QString();
}

OptionSettings::TicketDate OptionSettings::ticketDate() const
{
    if (Option4(1))
        return TicketDate::RouteSetDay;
    if (Option4(2))
        return TicketDate::Fixed;
    // One member of the group is always set, so this is Option4(0).
    return TicketDate::Today;
}
