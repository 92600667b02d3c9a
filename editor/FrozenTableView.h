#pragma once
// A table view whose first columns stay in view while the others scroll sideways: a
// second view over its left edge shows them, sharing the model and the selection.
#include <QTableView>

class FrozenTableView : public QTableView {
    Q_OBJECT
public:
    FrozenTableView(int frozenColumns, QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The view over the left edge, for tests and for focus.
    QTableView* frozenView() const { return m_frozen; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;

private:
    void updateFrozenColumns();
    void updateFrozenGeometry();
    int frozenWidth() const;

    int m_frozenColumns;
    QTableView* m_frozen;
};
