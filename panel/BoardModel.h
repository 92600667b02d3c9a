#pragma once
// The board's state, free of any widget: the forty fare cells (and a spare), the two
// clock cells, the ticket-number labels, the board picture with the built-in pictures
// of the backlight states, and the stop-name strip, each at its place on the board.
// Every change is announced with the part of the board it touches.
#include "base/Colors.h"
#include "panel/DegitCell.h"
#include "stopname/ChimeiStrip.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <array>

class BoardModel : public QObject {
    Q_OBJECT
public:
    static constexpr int CellCount = 40;
    static constexpr QSize Size{596, 244};
    // The colour beyond a picture smaller than the board.
    static constexpr OleColor BeyondPictureColor = RGB(192, 192, 192);

    explicit BoardModel(QObject* parent = nullptr);

    // Fare cell k, 1..40; cell 0 is a hidden spare.
    DegitCell& cell(int k) { return *m_cells.at(std::size_t(k)); }
    const DegitCell& cell(int k) const { return *m_cells.at(std::size_t(k)); }
    // The clock's hours (0) and minutes (1).
    DegitCell& clock(int i) { return *m_clock.at(std::size_t(i)); }
    const DegitCell& clock(int i) const { return *m_clock.at(std::size_t(i)); }
    bool clockShown() const { return m_clockShown; }
    void setClockShown(bool shown);
    ChimeiStrip& strip() { return *m_strip; }
    const ChimeiStrip& strip() const { return *m_strip; }

    // The ticket-number label above cell k (1..40; label 0 is a hidden spare).
    struct Label {
        QString text;
        QFont font;
        bool visible = true;
    };
    const Label& label(int k) const { return m_labels.at(std::size_t(k)); }
    void setLabelText(int k, const QString& text);
    void setLabelFace(int k, const QString& face);
    void setLabelVisible(int k, bool visible);
    // The text colour of labels 1..40.
    OleColor labelColor() const { return m_labelColor; }
    void setLabelColor(OleColor color);

    // The picture behind the cells, drawn at the top-left without scaling, and for a
    // built-in picture the file it was read from, beside which it is drawn at larger
    // scales (empty for a picture of the user's own).
    const QImage& picture() const { return m_picture; }
    const QString& pictureFile() const { return m_pictureFile; }
    void setPicture(const QImage& picture, const QString& file = QString());
    // The built-in pictures for backlight OFF, ON1 and ON2, each with its file.
    const QImage& builtInPicture(int state) const { return m_builtIn.at(std::size_t(state)).picture; }
    const QString& builtInPictureFile(int state) const { return m_builtIn.at(std::size_t(state)).file; }
    void setBuiltInPicture(int state, const QImage& picture, const QString& file = QString());
    // Shows the built-in picture of a backlight state.
    void showBuiltInPicture(int state);
    // The backlight state last chosen: 0 OFF, 1 ON1, 2 ON2.
    int backlight() const { return m_backlight; }
    void setBacklight(int state);

    // Where everything lies on the board, in board pixels.
    static QRect cellRect(int k);
    static QRect labelRect(int k);
    static QRect clockRect(int i);
    static QPoint stripAt();
    QRect stripRect() const { return QRect(stripAt(), m_strip->frameSize()); }

signals:
    void changed(const QRect& area);
    // Label k's text, face or visibility changed.
    void labelChanged(int k);
    void labelColorChanged();
    void backlightChanged(int state);

private:
    void watchCell(DegitCell& cell, QPoint at, bool isClock);

    std::array<DegitCell*, CellCount + 1> m_cells{};
    std::array<DegitCell*, 2> m_clock{};
    bool m_clockShown = false;
    ChimeiStrip* m_strip = nullptr;
    std::array<Label, CellCount + 1> m_labels;
    OleColor m_labelColor = RGB(0, 128, 0);
    QImage m_picture;
    QString m_pictureFile;
    struct BuiltIn {
        QImage picture;
        QString file;
    };
    std::array<BuiltIn, 3> m_builtIn;
    int m_backlight = 0;
};
