#pragma once
// A ride rendered to a video file. The ride runs on a driven clock that moves one frame
// at a time: each frame the clock is advanced to the frame's moment (the lamp test, the
// strip, the ride's steps and the sounds all run on it), the board's picture is taken,
// and the sound of that frame's stretch is mixed; all of it goes to the encoder. While
// the sound code waits for a decoding or a synthesis the clock holds, so every sound
// starts at its moment however fast the machine is, and the same ride gives the same
// frames. The ride starts with the route setting and ends a few seconds after the last
// row (or the row asked for) is on the board and its sounds have ended.
#include "render/FrameLayout.h"
#include "render/RenderOptions.h"
#include "render/SoundMix.h"
#include "render/PipelinedEncoder.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class RenderConsole;
class RideStepper;

struct RenderProgress {
    int row = 0;                // on the board
    int lastRow = 0;            // where the ride ends
    double videoSeconds = 0;
    double speed = 0;           // video seconds per real second
    std::optional<double> secondsLeft;  // real seconds, once a row has been stepped
};

class RideRender : public QObject {
    Q_OBJECT
public:
    // How long the last row stays in the video after its sounds have ended.
    static constexpr qint64 TailMs = 3000;
    // At most this long is waited for the last row's sounds to end.
    static constexpr qint64 MaxTailMs = 60000;

    // board: the board's size at zoom 1.
    RideRender(Clock& clock, RenderConsole& console, std::unique_ptr<RideStepper> stepper,
               const RenderOptions& options, QSize board);
    ~RideRender() override;

    // Opens the file and starts the ride; false with error() when the file cannot be
    // made. finished() follows later.
    bool start();
    // Ends the video at the frame reached: the file holds the ride up to there.
    void cancel();

    QString error() const { return m_error; }
    QSize frameSize() const { return m_layout.frameSize(); }
    // The frames at which the board showed a new row, and when each sound started (in
    // samples), for checking that they match.
    const std::vector<std::int64_t>& rowFrames() const { return m_rowFrames; }
    const std::vector<std::int64_t>& soundStarts() const { return m_mix.starts(); }

signals:
    void progress(const RenderProgress& progress);
    // ok: the file is complete (cancelled: up to where it was cancelled); else error().
    void finished(bool ok, bool cancelled);

private:
    void routeSet();
    void tick();
    bool rideIsOver() const;
    void takePicture();
    bool encodePending();
    void finish();
    void fail(const QString& why);
    void report(bool now);
    std::int64_t frameTime(std::int64_t frame) const;
    int targetRow() const;

    Clock& m_clock;
    RenderConsole& m_console;
    std::unique_ptr<RideStepper> m_stepper;
    RenderOptions m_options;
    FrameLayout m_layout;
    SoundMix m_mix;
    PipelinedEncoder m_encoder;
    QTimer m_ticker;
    QElapsedTimer m_real;
    QElapsedTimer m_sinceReport;
    bool m_riding = false;       // the route is set and the stepper runs
    bool m_cancelled = false;
    bool m_done = false;
    bool m_inTick = false;
    std::int64_t m_frame = 0;     // pictures taken
    std::int64_t m_encoded = 0;   // frames encoded with their sound
    QRect m_pendingChange;        // where the last picture taken differs from the one before
    int m_row = 0;
    qint64 m_rowShownAt = 0;
    QImage m_pendingFrame;        // the last picture taken in its frame, drawn into again
    std::vector<std::int64_t> m_rowFrames;
    QString m_error;
};
