#pragma once
// Where the board goes in a video frame: at its zoom, the frame is the board's size
// (rounded up to even sides); fitted into a given size, the board is drawn at the
// largest scale that fits and centred. Beyond the board the frame is black, or
// transparent for a video to lay over another.
#include <QImage>
#include <QSize>
#include <optional>

class FrameLayout {
public:
    // board: the board's size at zoom 1.
    FrameLayout(QSize board, std::optional<int> zoom, std::optional<QSize> size, bool alpha);

    QSize frameSize() const { return m_frame; }
    // The scale the board is drawn at (device pixels per board pixel): the zoom, or the
    // scale that fits.
    qreal drawingScale() const { return m_scale; }
    // Puts picture (the board drawn at drawingScale()) in its place in frame. A frame
    // of this layout is reused as it is: only the picture's pixels redrawn since it was
    // placed last are drawn again. Any other is made anew, black or transparent. Gives
    // the frame's pixels drawn.
    QRect placeInto(QImage& frame, const QImage& picture, const QRect& redrawn) const;

private:
    QSize m_frame;
    QRect m_target;
    qreal m_scale = 1;
    bool m_alpha = false;
};
