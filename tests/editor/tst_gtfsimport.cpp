// "GTFSから読み込む" as a user does it: the real dialog on the sample feed, its filter
// box and stops preview, the import into the table and the list as one undo step, and
// the report shown in the window.
#include "EditorFixture.h"
#include "ModalDriver.h"
#include "TestRegistry.h"

#include "editor/EditorWindow.h"
#include "editor/FareColumns.h"
#include "editor/FareTableModel.h"
#include "editor/GtfsImportDialog.h"
#include "editor/TapeModel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString SampleZip = QStringLiteral(RUVANO_TEST_DATA_DIR "/datatool/gtfs-sample.zip");

// Opens the feed in the dialog and waits until it is read.
bool opened(GtfsImportDialog* dialog, const QString& feed)
{
    QSignalSpy loaded(dialog, &GtfsImportDialog::loaded);
    dialog->openFeed(feed);
    return loaded.wait(30000);
}

} // namespace

class TestGtfsImport : public QObject {
    Q_OBJECT
private slots:
    void importThroughTheDialog()
    {
        EditorFixture::Route route(3);
        EditorWindow window;
        QVERIFY(window.openRoute(route.fare));
        window.show();
        QString failure;
        int shownStops = 0;
        QString firstStop;
        int visiblePatterns = 0;
        whenModal([&](QDialog* modal) {
            auto* dialog = qobject_cast<GtfsImportDialog*>(modal);
            if (!dialog || !opened(dialog, SampleZip)) {
                failure = QStringLiteral("the dialog did not read the feed");
                return;
            }
            auto* patterns = child<QTableWidget>(dialog, "patterns", failure);
            auto* filter = child<QLineEdit>(dialog, "patternFilter", failure);
            auto* stops = child<QListWidget>(dialog, "patternStops", failure);
            if (!failure.isEmpty())
                return;
            filter->setText(QStringLiteral("川56"));
            for (int row = 0; row < patterns->rowCount(); ++row)
                visiblePatterns += patterns->isRowHidden(row) ? 0 : 1;
            patterns->selectRow(1);
            shownStops = stops->count();
            firstStop = stops->count() > 0 ? stops->item(0)->text() : QString();
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        window.importGtfs();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(visiblePatterns, 1);
        QCOMPARE(shownStops, 22);
        QCOMPARE(firstStop, QStringLiteral("1  川崎駅西口"));

        QCOMPARE(window.fares().rowCount(), 22);
        QCOMPARE(window.fares().rows()[0].fare.StopName, QStringLiteral("川崎駅西口"));
        const StopsFile::Stop& second = window.fares().rows()[1].stop;
        QCOMPARE(second.km.value_or(-1), 0.5);
        QVERIFY(second.leaves() && second.hasPlace()); // the trip's times and the stops' places come too
        QCOMPARE(window.tape().rowCount(), 21);
        QVERIFY(window.tape().entries().back().text.endsWith(QStringLiteral("次は、終点、かわさきえきにしぐちです。")));
        auto* report = window.findChild<QPlainTextEdit*>("gtfsReport");
        QVERIFY(report && report->isVisible());
        QVERIFY2(report->toPlainText().contains(QStringLiteral("運賃のない組: 231組")), qPrintable(report->toPlainText()));

        // One undo step brings back the route and its list as they were.
        window.undoStack().undo();
        QCOMPARE(window.fares().rowCount(), 3);
        QCOMPARE(window.fares().rows()[0].fare.StopName, QStringLiteral("停留所1"));
        QCOMPARE(window.tape().rowCount(), 2);
    }

    // Return in the filter box imports the chosen pattern, also after a chooser button
    // has had the focus: it never opens the file dialog again.
    void returnInTheFilterImports()
    {
        GtfsImportDialog dialog;
        dialog.show();
        dialog.findChild<QPushButton*>("chooseZip")->setFocus();
        QVERIFY(opened(&dialog, SampleZip));
        auto* filter = dialog.findChild<QLineEdit*>("patternFilter");
        filter->setText(QStringLiteral("57"));
        // A chooser that opens anyway is closed, so that the test cannot hang on it.
        bool chooserOpened = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                chooserOpened = true;
                modal->reject();
            }
        });
        watch.start(10);
        QTest::keyClick(filter, Qt::Key_Return);
        QVERIFY(!chooserOpened);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // A broken feed is named in the dialog, and nothing can be imported from it.
    void brokenFeedIsNamed()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("feed")));
        for (const char* name : {"stops.txt", "routes.txt", "trips.txt", "stop_times.txt"}) {
            QFile file(dir.filePath(QStringLiteral("feed/") + QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(name) == "stops.txt" ? "stop_id,stop_name\nA,\"east\n" : "id\n");
        }
        GtfsImportDialog dialog;
        QVERIFY(opened(&dialog, dir.filePath("feed")));
        const QString status = dialog.findChild<QLabel*>("feedStatus")->text();
        QVERIFY2(status.startsWith(QStringLiteral("stops.txt:2:2:")), qPrintable(status));
        QVERIFY(!dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
        QVERIFY(!dialog.imported());
    }
};

RUVANO_TEST(TestGtfsImport)
#include "tst_gtfsimport.moc"
