#pragma once
// The route's announcement list beside the fare table: text, step flag and sound
// flag of each announcement. Edits go through the same undo stack as the table.
#include "routedata/TapeEntry.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

class QUndoStack;

using TapeEntries = std::vector<TapeEntry>;

class TapeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Text = 0, StepFlag = 1, SoundFlag = 2 };
    static constexpr int ProblemRole = Qt::UserRole + 1;

    TapeModel(QUndoStack& undo, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // A new list, not an edit.
    void reset(TapeEntries entries);
    const TapeEntries& entries() const { return m_entries; }

    // A block of texts from row and column on, as one edit: rows past the end become
    // new entries; a flag that is not a 16-bit number refuses the whole block.
    bool setTexts(int row, int column, const QList<QStringList>& cells);

    bool insertEntry(int row);
    bool removeEntry(int row);
    // Replaces the whole list as one edit; the undo stack's commands call apply().
    void change(TapeEntries entries, const QString& what);
    void apply(const TapeEntries& entries);

    // Every reason the list cannot be saved in code page 932, one line each.
    QStringList problems() const;

private:
    std::optional<QString> problemAt(int row) const;

    QUndoStack& m_undo;
    TapeEntries m_entries;
};
