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
            const auto next = (at + 1 == group.end()) ? group.begin() : at + 1;
            members.at(*next) = true;
        }
        return;
    }
    members.at(i); // out of range: throws like the other accessors
}

const std::vector<int> kOption3[] = {{0, 1}, {7, 6}, {3, 2}, {4, 5}};
const std::vector<int> kPair[] = {{0, 1}};
const std::vector<int> kOption2[] = {{0, 1}, {2, 3}};
const std::vector<int> kOption4[] = {{0, 1, 2}};

} // namespace

OptionSettings::OptionSettings()
    : Label10(todayText())
{
}

QString OptionSettings::todayText()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
}

void OptionSettings::setOption3(int i, bool on) { choose(m_option3, kOption3, i, on); }
void OptionSettings::setOption6(int i, bool on) { choose(m_option6, kPair, i, on); }
void OptionSettings::setOption2(int i, bool on) { choose(m_option2, kOption2, i, on); }
void OptionSettings::setOption7(int i, bool on) { choose(m_option7, kPair, i, on); }
void OptionSettings::setOption4(int i, bool on) { choose(m_option4, kOption4, i, on); }
