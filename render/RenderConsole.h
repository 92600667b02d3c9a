#pragma once
// What a ride video needs of the program: the console's route setting and step, carried
// out as the driver's buttons would, where the board is on the route, whether the sound
// code still waits for a decoding or a synthesis (the video's time holds meanwhile), and
// the board's picture.
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

class RenderConsole {
public:
    virtual ~RenderConsole() = default;

    // done runs once the command and everything it set off has finished.
    virtual void setRoute(const QString& route, int section, std::function<void()> done) = 0;
    // One step forward: "送り" when announcements are loaded, else "データ送り".
    virtual void step(std::function<void()> done) = 0;

    virtual bool routeIsSet() const = 0;
    // The text of the last message the program gave (a route that cannot be loaded).
    virtual QString lastMessage() const = 0;
    virtual int currentRow() const = 0;   // 1-based, the row on the board
    virtual int rowCount() const = 0;     // rows of the route
    virtual QString fareFile() const = 0; // the set route's .hy3
    virtual QString stopName(int row) const = 0;  // row 1-based

    virtual bool soundPending() const = 0;
    // Any sound or speech is heard.
    virtual bool soundPlaying() const = 0;

    // The board drawn at scale (device pixels per board pixel) as the window draws it;
    // the same image for as long as the board has not changed. redrawn: the picture's
    // pixels that may differ from the picture the last call gave (all of them for a
    // picture of another size), empty when it is the same picture.
    virtual QImage boardPicture(qreal scale, QRect* redrawn) = 0;
};
