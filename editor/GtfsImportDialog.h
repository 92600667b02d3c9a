#pragma once
// "GTFSから読み込む": chooses a GTFS-JP feed (a .zip or a folder), lists its stop
// patterns with a filter box, shows the chosen pattern's stops, and imports one of its
// trips. The feed is read on a worker thread, so the window stays responsive with a
// large feed.
#include "routedata/gtfs/Patterns.h"
#include "routedata/gtfs/TripImport.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QThread;

class GtfsImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit GtfsImportDialog(QWidget* parent = nullptr);
    ~GtfsImportDialog() override;

    // Starts reading the feed; loaded() follows when it is read or refused.
    void openFeed(const QString& path);
    // The chosen pattern's trip imported with the chosen options; nothing without a
    // feed or a choice.
    std::optional<Gtfs::ImportResult> imported() const;

signals:
    void loaded();

private:
    struct Read;
    static std::shared_ptr<Read> readFeed(const QString& path);
    void chooseZip();
    void chooseFolder();
    void showRead();
    void applyFilter();
    void showStops();
    Gtfs::ImportOptions options() const;
    int chosenTrip() const;

    QLineEdit* m_path;
    QLabel* m_status;
    QLineEdit* m_filter;
    QTableWidget* m_patterns;
    QListWidget* m_stops;
    QComboBox* m_tickets;
    QCheckBox* m_child;
    QPushButton* m_ok;
    QThread* m_worker = nullptr;
    std::shared_ptr<Read> m_read; // the feed read last
};
