#pragma once
// The fare table as the editor shows it: one row per stop with the stop name, the
// ticket number, the distance and the 150 data columns. Every change goes through the
// undo stack, so that each edit can be undone and redone.
#include "editor/EditRow.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <optional>

class QUndoStack;

class FareTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The reason a cell cannot be stored, or an empty variant.
    static constexpr int ProblemRole = Qt::UserRole + 1;

    FareTableModel(QUndoStack& undo, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // A new table, not an edit: the undo history starts again.
    void reset(EditRows rows);
    const EditRows& rows() const { return m_rows; }
    std::vector<FareRow> fareRows() const;

    // Texts into a block of cells from (row, column) on, as one edit. Rows beyond the
    // last stop are added, up to the most a fare file holds; texts right of the last
    // column are dropped. False when the block would need more stops than that.
    bool setTexts(int row, int column, const QList<QStringList>& block, const QString& what);
    // The text a cell shows, which is also what copying it gives.
    QString textAt(int row, int column) const;

    // Stops: insert count empty stops before row, remove, duplicate or move rows
    // first..last (by one place, up or down). False when nothing can be done.
    bool insertStops(int row, int count);
    bool removeStops(int first, int last);
    bool duplicateStops(int first, int last);
    bool moveStops(int first, int last, int by);

    // Replaces rows first .. first+count-1 by rows, as one edit of the undo stack.
    void replace(int first, int count, EditRows rows, const QString& what);
    // Carries out a replacement; the undo stack's commands call it.
    void applyReplace(int first, int count, const EditRows& rows);

    // Every reason the table cannot be saved, one line each, in table order.
    QStringList problems() const;

private:
    std::optional<QString> problemAt(int row, int column) const;
    void storeText(EditRow& row, int column, const QString& text) const;

    QUndoStack& m_undo;
    EditRows m_rows;
};
