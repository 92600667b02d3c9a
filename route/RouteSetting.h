#pragma once
// The route-setting state that needs no widget: the keypad's entry rules, the two
// entry panes, and the text rules that turn what was entered into a route and a section.
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>

class OptionSettings;

class RouteSetting {
public:
    // What a reset button takes from its pane: the route as entered, the section read
    // from its text, and the file stem of the route.
    struct Entry {
        QString routeNumber;
        std::int16_t section = 1;
        QString fileStem;
    };

    static constexpr int RouteKey = 10;    // "系統"
    static constexpr int SectionKey = 11;  // "区間"
    static constexpr int MaxRouteDigits = 5;
    static constexpr int MaxSectionDigits = 3;

    // Which keypad display the digit keys fill: -1 the route, 0 the section.
    std::int16_t KeypadTarget = 0;
    // The entry pane last sent behind the other by a double-click.
    std::int16_t EntryPaneIndex = 0;
    // The ticket date fixed at the last route setting that got past the load; empty
    // before the first one (nothing reads it until a route has been set).
    QString RouteSetDate;

    // Keypad key k (0..9 digits, RouteKey, SectionKey); other keys change nothing.
    void KeyPress(int k);
    const QString& RouteDisplay() const { return m_routeDisplay; }
    const QString& SectionDisplay() const { return m_sectionDisplay; }

    // Section text read as a number (its leading digits, none gives 0), then 0 -> 1
    // and anything from 301 up -> 300.
    static std::int16_t SectionFromText(const QString& text);
    // The selected item texts of the digit lists joined in order; a list with no
    // selection (an empty entry) adds nothing.
    static QString JoinDigits(const QStringList& selections);
    // A folder with the path separator appended unless it is empty or ends in one.
    static QString WithSeparator(const QString& folder);
    // The ticket date for a route setting on the given day: "MM-dd-yyyy" for the two
    // system-date choices, the fixed date text for the third.
    static QString DateForRouteSetting(const OptionSettings& settings, const QDate& today);

private:
    QString m_routeDisplay;
    QString m_sectionDisplay;
};
