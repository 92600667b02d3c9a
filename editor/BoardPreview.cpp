#include "editor/BoardPreview.h"

#include "panel/Backlight.h"
#include "panel/Form1.h"
#include "panel/mdlModel.h"
#include "routedata/FareRow.h"
#include "panel/RowCells.h"

#include <QVBoxLayout>

BoardPreview::BoardPreview(QWidget* parent) : QWidget(parent), m_board(new Form1)
{
    // The board is a window of its own in the simulator; here it is a child widget
    // with the look the simulator gives it at start.
    m_board->setParent(this, Qt::Widget);
    mdlModel::ResetFareCells(*m_board);
    mdlModel::ApplyModelDefaults(*m_board, m_settings);
    mdlModel::SeirikenNumSet(*m_board, m_settings.labelStyle(), m_settings.labelLeadingZero());
    Backlight::Option4_Click(*m_board, m_settings, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_board);
    setFixedSize(m_board->size());
}

BoardPreview::~BoardPreview() = default;

void BoardPreview::showStop(const FareRow& row, int rowNumber)
{
    const QString noRoute;
    Presentation::WriteCells(*m_board, m_settings, {row, rowNumber, 1, noRoute, false},
                             Presentation::FareOverflow::ShowFullFare);
    m_board->model().strip().SetChimei(row.StopName);
}

void BoardPreview::clear()
{
    Presentation::ClearBoard(*m_board);
}
