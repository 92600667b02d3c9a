#pragma once
// The simulator's real board, inside the editor: shows one stop as a route setting
// from section 1 would present it (fares, information digits, the stop name).
#include "settings/OptionSettings.h"

#include <QWidget>

class Form1;
struct FareRow;

class BoardPreview : public QWidget {
    Q_OBJECT
public:
    explicit BoardPreview(QWidget* parent = nullptr);
    ~BoardPreview() override;

    // rowNumber is the stop's place on the route, 1..301.
    void showStop(const FareRow& row, int rowNumber);
    // Blank cells and strip, for a table without stops.
    void clear();

    Form1& board() { return *m_board; }

private:
    OptionSettings m_settings;
    Form1* m_board;
};
