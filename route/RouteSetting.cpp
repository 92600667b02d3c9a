/*
 * Turns keypad keys and digit-list choices into route and section text, and derives the section
 * number, folder path and ticket date from text and settings. KeyPress depends on earlier calls: a
 * route or section key empties its display and directs the digits that follow to it.
 */
#include "route/RouteSetting.h"

#include "settings/OptionSettings.h"

namespace {
constexpr int MinSection = 1;
constexpr int MaxSection = 300;
} // namespace

void RouteSetting::KeyPress(int k)
{
    if (k == RouteKey) {
        KeypadTarget = -1;
        m_routeDisplay.clear();
        return;
    }
    if (k == SectionKey) {
        KeypadTarget = 0;
        m_sectionDisplay.clear();
        return;
    }
    if (k < 0 || k > 9)
        return;
    // KeypadTarget starts at 0, so digits typed before either selector key go to the section.
    const bool route = KeypadTarget == -1;
    QString& display = route ? m_routeDisplay : m_sectionDisplay;
    if (display.size() >= (route ? MaxRouteDigits : MaxSectionDigits))
        return;
    display += QChar(u'0' + k);
}

std::int16_t RouteSetting::SectionFromText(const QString& text)
{
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        // Capping at 301 on each digit prevents overflow: "9999" runs 9, 99, 301, 301 and is
        // clamped to 300.
        value = std::min(value * 10 + (c.unicode() - u'0'), MaxSection + 1);
    }
    return std::int16_t(std::clamp(value, MinSection, MaxSection));
}

QString RouteSetting::JoinDigits(const QStringList& selections)
{
    return selections.join(QString());
}

QString RouteSetting::WithSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

QString RouteSetting::DateForRouteSetting(const OptionSettings& settings, const QDate& today)
{
    if (settings.ticketDate() == OptionSettings::TicketDate::Fixed)
        return settings.fixedTicketDate();
    return today.toString(QStringLiteral("MM-dd-yyyy"));
}
