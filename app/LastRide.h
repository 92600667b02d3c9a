#pragma once
// Where the ride was: the route and section of the last route setting and the row
// shown, kept in the view file while the board's "前回の系統と区間で始める" is on, and
// taken up again by the next start.
#include <QObject>
#include <QString>
#include <optional>

class BoardView;
class frmCtl;

class LastRide : public QObject {
    Q_OBJECT
public:
    struct Place {
        QString route;    // as entered, 1..5 digits
        int section = 1;  // 1..300
        int row = 1;      // 1..301
        bool operator==(const Place&) const = default;
    };

    // The place kept in viewFile; nothing when there is none, or a value is missing or
    // out of its range.
    static std::optional<Place> load(const QString& viewFile);
    // False when the file could not be written.
    static bool save(const QString& viewFile, const Place& place);

    // Keeps the console's route, section and row in viewFile as they change, while
    // view's setting is on (from the moment it is turned on).
    LastRide(frmCtl& console, BoardView& view, const QString& viewFile);

    // With the setting on and a place kept: that route and section set, and its row
    // shown. Nothing otherwise.
    void resume();

private:
    void keep();

    frmCtl& m_console;
    BoardView& m_view;
    QString m_file;
    std::optional<Place> m_kept;   // what the file holds, once read
};
