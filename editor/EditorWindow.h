#pragma once
// 運賃データエディタ: the fare table of one route, its announcement list beside it and
// the simulator's board showing the selected stop.
#include <QMainWindow>
#include <QUndoStack>
#include <memory>

namespace Gtfs {
struct ImportResult;
}

class BoardPreview;
class FareTableModel;
class FrozenTableView;
class QAction;
class QDockWidget;
class QGroupBox;
class QPlainTextEdit;
class QTableView;
class SpeechEngine;
class TapeModel;

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorWindow(QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Opens a fare file and the announcement list tapePath, or when that is empty the
    // route's list NNtp.csv in the same folder if there is one. On failure it has
    // shown why and keeps what was open.
    bool openRoute(const QString& farePath, const QString& tapePath = {});
    // Saves to the current file, asking for a name when there is none. Refused with
    // the list of problems while the table or the list has any.
    bool save();
    bool saveAs(const QString& farePath);

    QString farePath() const { return m_farePath; }
    QString tapePath() const { return m_tapePath; }
    FareTableModel& fares() { return *m_fares; }
    TapeModel& tape() { return *m_tape; }
    FrozenTableView& table() { return *m_table; }
    QTableView& tapeView() { return *m_tapeView; }
    BoardPreview& preview() { return *m_preview; }
    QUndoStack& undoStack() { return m_undo; }
    // The engine of "試聴", created when first needed.
    SpeechEngine& speech();

    // The edit commands of the menus, on the table's selection.
    void copyCells();
    void pasteCells();
    void pasteIntoTape();
    void fillDown();
    void clearCells();
    void insertStop();
    void removeStops();
    void duplicateStops();
    void moveStops(int by);
    void autoFill();
    // "GTFSから読み込む": a trip of a GTFS-JP feed into the table and the list.
    void importGtfs();
    // The imported route in place of the table and the list, as one edit, and its report
    // shown beside the table.
    void applyImport(const Gtfs::ImportResult& imported);
    void showAllColumns(bool all);
    void listen();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Asks once about every one of paths that exists (empty ones are passed over); true
    // when there is none or the user agrees to replace them.
    bool replacingConfirmed(const QStringList& paths);
    // False, the reason shown, when one of paths (empty ones passed over) cannot be
    // replaced: not a regular file, or read-only.
    bool replaceable(const QStringList& paths);
    void buildMenus();
    QWidget* buildTapePane();
    void newRoute();
    void openWithDialog();
    bool saveWithDialog();
    // True when there is nothing unsaved or the user has decided about it.
    bool settleUnsaved();
    void updateTitle();
    // The preview and the status bar follow the current cell.
    void updateCurrent();
    void selectRows(int first, int last);
    // The selected rows as first..last, or the current row; false when there is none.
    bool selectedRows(int& first, int& last) const;
    QRect selectedBlock() const;
    QString defaultTapePath(const QString& farePath) const;

    QUndoStack m_undo;
    FareTableModel* m_fares;
    TapeModel* m_tape;
    FrozenTableView* m_table;
    QTableView* m_tapeView;
    QGroupBox* m_tapeBox = nullptr;  // disabled while the list could be read only in part
    BoardPreview* m_preview;
    QDockWidget* m_reportDock = nullptr; // the report of the last import
    QPlainTextEdit* m_report = nullptr;
    std::unique_ptr<SpeechEngine> m_speech;
    QString m_farePath;
    QString m_tapePath;
};
