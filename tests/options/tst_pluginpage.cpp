// The ticket plug-in page: reading a plug-in into the page and the console, choosing
// and clearing it, and the fixed ticket date.
#include "TestRegistry.h"

#include "OptionsFixture.h"

#include "base/widgets/MessageBox.h"
#include "base/ProgramInfo.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

QString sample(const QString& name)
{
    return QStringLiteral(RUVANO_SOURCE_DIR "/data/samples/plugins/") + name;
}

QString fixture(const QString& name)
{
    return QStringLiteral(RUVANO_TEST_DATA_DIR "/options/") + name;
}

// Row texts from top to bottom, so that a whole list can be compared at once and a mismatch in
// order counts too.
QStringList listed(QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The plug-in and date groups take input only while the preview is on.
void previewOn(OptionsFixture& f)
{
    // click() does nothing on a disabled button, so tests that press Command1, Command7 or
    // Command11 call this first.
    f.dialog.chkUseSeiriPrev->setChecked(true);
}

void chooseThroughTheDialog(frmOption& dialog, const QString& path)
{
    // The handler has to be in place before the click, because the click does not return until the
    // chooser is closed.
    whenModal<QFileDialog>([path](QFileDialog* chooser) {
        pickFile(chooser, path);
        // accept is protected in QFileDialog but public in QDialog; the call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(chooser)->accept();
    });
    dialog.Command1->click();
}

} // namespace

// The plug-in can arrive by four ways: SetPlgin directly, the chooser, the typed path and キャンセル.
// The tests compare what each of them leaves in the settings, on the page and in the console,
// since these three do not change together in every case.
class tst_PluginPage : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test and each data row, even when a check has returned early. The recorders
    // here refer to local variables, so one left behind would write into a list that is gone.
    void cleanup() { MessageBox::setRecorder({}); }

    // Each row gives the exact lines in order. The company switch comes last in both layouts; the
    // four barcode details are put before it only when barcodes are possible, which turns six
    // lines into ten.
    void propertyLines_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QSize>("preview");
        QTest::addColumn<int>("companies");
        QTest::newRow("no barcode: six lines")
            << sample("simple.4SP")
            << QStringList{"日付の印字 ---> 可能", "時刻の印字 ---> 不可", "系統番号の印字 ---> 不可", "停名の印字 ---> 可能",
                           "バーコード印字 ---> 不可", "社名切り替え:---> 不可"}
            << QSize(200, 88) << 0;
        QTest::newRow("barcode: ten lines")
            << sample("barcode.4SP")
            << QStringList{"日付の印字 ---> 可能", "時刻の印字 ---> 可能", "系統番号の印字 ---> 可能", "停名の印字 ---> 可能",
                           "バーコード印字 ---> 可能", "バーコード本数 ---> 1", "バーコード系統方式 ---> 系統番号＋往復フラグ",
                           "設定可能な系統範囲 ---> 1 ～ 999", "停留所認識範囲 ---> 1 ～ 99", "社名切り替え:---> 可能"}
            << QSize(220, 93) << 3;
        QTest::newRow("flags other than 0 and 1")
            << fixture("oddflags.4SP")
            << QStringList{"日付の印字 ---> 不可", "時刻の印字 ---> 不可", "系統番号の印字 ---> 可能", "停名の印字 ---> 不可",
                           "バーコード印字 ---> 可能", "バーコード本数 ---> 2", "バーコード系統方式 ---> 連番式",
                           "設定可能な系統範囲 ---> 1 ～ 500", "停留所認識範囲 ---> 3 ～ 42", "社名切り替え:---> 可能"}
            << QSize(240, 120) << 2;
        // Here the barcode line says 不可, so the details are left out as in the first row.
        QTest::newRow("barcode flag 2, negative company switch")
            << fixture("barcodetwo.4SP")
            << QStringList{"日付の印字 ---> 可能", "時刻の印字 ---> 可能", "系統番号の印字 ---> 不可", "停名の印字 ---> 可能",
                           "バーコード印字 ---> 不可", "社名切り替え:---> 不可"}
            << QSize(150, 60) << 0;
    }
    void propertyLines()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, lines);
        QFETCH(QSize, preview);
        QFETCH(int, companies);
        OptionsFixture f;
        // Anything but 0 means that the plug-in was read.
        QVERIFY(f.dialog.SetPlgin(path) != 0);
        QCOMPARE(listed(f.dialog.List1), lines);
        QCOMPARE(f.console.previewSize, preview);
        QCOMPARE(f.console.companies.count(), companies);
        QVERIFY(!f.dialog.txtPlginComment->toPlainText().isEmpty());
    }

    // A good plug-in is read first, so that there is something to lose: an empty, malformed or
    // missing path returns 0 and leaves the lines, the comment and the preview size of simple.4SP.
    void nothingForAnEmptyOrRefusedPath()
    {
        OptionsFixture f;
        QVERIFY(f.dialog.SetPlgin(sample("simple.4SP")) != 0);
        const QString comment = f.dialog.txtPlginComment->toPlainText();
        QCOMPARE(f.dialog.SetPlgin(QString()), 0);
        QCOMPARE(f.dialog.SetPlgin(fixture("malformed.4SP")), 0);
        QCOMPARE(f.dialog.SetPlgin(fixture("missing.4SP")), 0);
        QCOMPARE(f.dialog.List1->count(), 6);
        QCOMPARE(f.dialog.txtPlginComment->toPlainText(), comment);
        QCOMPARE(f.console.previewSize, QSize(200, 88));
    }

    // At start-up the settings read the plug-in before the dialog has pages: the
    // console has its companies and size at once, the page shows it when first shown,
    // and nothing reaches the console twice.
    void pluginReadBeforeThePagesShowsOnceShown()
    {
        OptionSettings settings;
        Form1 board;
        TestConsole console;
        // Built by hand rather than by the fixture, because the dialog must not have its pages
        // yet. It refers to the settings, board and console, so it is declared after them and
        // destroyed first.
        frmOption dialog(settings, board);
        dialog.setConsole(&console);
        settings.txtSeiriPlgDir = sample("barcode.4SP");
        QVERIFY(dialog.SetPlgin(settings.txtSeiriPlgDir) != 0);
        // The console is served before show(), while the list and the comment can be looked at
        // only after it.
        QCOMPARE(console.previewSize, QSize(220, 93));
        QCOMPARE(console.companies.count(), 3);
        QVERIFY(!dialog.pagesBuilt());
        dialog.show();
        QCOMPARE(listed(dialog.List1).size(), 10);
        QVERIFY(!dialog.txtPlginComment->toPlainText().isEmpty());
        QCOMPARE(dialog.txtSeiriPlgDir->text(), settings.txtSeiriPlgDir);
        // Still 3: companies added a second time on showing would make 6.
        QCOMPARE(console.companies.count(), 3);
        dialog.hide();
    }

    void commentBoxIsReadOnlyAndGrey()
    {
        OptionsFixture f;
        QVERIFY(f.dialog.txtPlginComment->isReadOnly());
        QCOMPARE(f.dialog.txtPlginComment->palette().color(QPalette::Base), QColor(192, 192, 192));
        QCOMPARE(f.dialog.txtPlginComment->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void choosingReplacesTheCompanies()
    {
        OptionsFixture f;
        previewOn(f);
        chooseThroughTheDialog(f.dialog, sample("barcode.4SP"));
        QCOMPARE(f.console.companies.count(), 3);
        QCOMPARE(f.settings.txtSeiriPlgDir, sample("barcode.4SP"));
        QCOMPARE(f.dialog.txtSeiriPlgDir->text(), sample("barcode.4SP"));

        chooseThroughTheDialog(f.dialog, fixture("oddflags.4SP"));
        // 2 and not 5: the new companies take the place of the old ones.
        QCOMPARE(f.console.companies.count(), 2);
        QCOMPARE(f.console.companies.itemText(0), QStringLiteral("試験交通"));

        chooseThroughTheDialog(f.dialog, sample("simple.4SP"));
        // A plug-in without a company switch empties the list as well.
        QCOMPARE(f.console.companies.count(), 0);
        QCOMPARE(f.settings.txtSeiriPlgDir, sample("simple.4SP"));
    }

    void refusedChoiceShowsTheMessage()
    {
        OptionsFixture f;
        previewOn(f);
        chooseThroughTheDialog(f.dialog, sample("barcode.4SP"));
        const QStringList lines = listed(f.dialog.List1);
        const QString comment = f.dialog.txtPlginComment->toPlainText();

        QList<MessageBox::Shown> boxes;
        MessageBox::setRecorder([&](const MessageBox::Shown& box) {
            boxes << box;
            return MessageBox::Answer::Ok;
        });
        chooseThroughTheDialog(f.dialog, fixture("malformed.4SP"));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"));
        QCOMPARE(boxes[0].title, QStringLiteral("プラグインロードエラー"));
        QCOMPARE(boxes[0].icon, MessageBox::Icon::Error);
        QCOMPARE(boxes[0].buttons, MessageBox::Buttons::Ok);
        QCOMPARE(f.settings.txtSeiriPlgDir, sample("barcode.4SP"));
        QCOMPARE(listed(f.dialog.List1), lines);
        QCOMPARE(f.dialog.txtPlginComment->toPlainText(), comment);
        // The one thing a refused choice does change: the console's companies are gone, although
        // the path, lines and comment are still those of barcode.4SP.
        QCOMPARE(f.console.companies.count(), 0);
    }

    void cancelledChoiceChangesNothing()
    {
        OptionsFixture f;
        previewOn(f);
        chooseThroughTheDialog(f.dialog, sample("barcode.4SP"));
        // Cancelling differs from a refused file: the companies stay as well.
        whenModal<QFileDialog>([](QFileDialog* chooser) { chooser->reject(); });
        f.dialog.Command1->click();
        QCOMPARE(f.console.companies.count(), 3);
        QCOMPARE(f.settings.txtSeiriPlgDir, sample("barcode.4SP"));
    }

    // A path typed into its box is read on Enter (the dialog stays open) and on OK,
    // with the chooser's message when it is no plug-in.
    void typedPathIsRead_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("Enter") << true;
        QTest::newRow("OK") << false;
    }

    void typedPathIsRead()
    {
        QFETCH(bool, byEnter);
        OptionsFixture f;
        // The dialog has to be open, because the test tells Enter from OK by whether it is still
        // visible at the end.
        f.dialog.show();
        previewOn(f);
        QList<MessageBox::Shown> boxes;
        MessageBox::setRecorder([&](const MessageBox::Shown& box) {
            boxes << box;
            return MessageBox::Answer::Ok;
        });
        // setText alone does not finish the entry; the key or the OK button does, and that is when
        // the path is read.
        const auto typeAndFinish = [&](const QString& path) {
            f.dialog.txtSeiriPlgDir->setText(path);
            f.dialog.txtSeiriPlgDir->setFocus();
            if (byEnter)
                QTest::keyClick(f.dialog.txtSeiriPlgDir, Qt::Key_Return);
            else
                f.dialog.Command4->click();
        };
        typeAndFinish(fixture("malformed.4SP"));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("プラグインロードエラー"));
        // A refused path keeps the dialog open for OK too, and OK does not get as far as the
        // backlight.
        QVERIFY(f.dialog.isVisible());
        QVERIFY(f.console.option4Clicks.empty());

        typeAndFinish(sample("barcode.4SP"));
        MessageBox::setRecorder({});
        // Still the one box from the malformed path; the good one adds none.
        QCOMPARE(boxes.size(), 1);
        QVERIFY(f.dialog.List1->count() > 0);
        QCOMPARE(f.console.companies.count(), 3);
        // Enter leaves the dialog open, OK closes it.
        QCOMPARE(f.dialog.isVisible(), byEnter);
        f.dialog.hide();
    }

    // キャンセル reads the plug-in the dialog opened with again, for the console too.
    void cancelPutsThePluginBack()
    {
        OptionsFixture f;
        previewOn(f);
        chooseThroughTheDialog(f.dialog, fixture("oddflags.4SP"));
        const QStringList lines = listed(f.dialog.List1);
        // OK accepts oddflags.4SP and show() opens the dialog again, so this is the plug-in that
        // キャンセル has to bring back after barcode.4SP was chosen.
        f.dialog.Command4->click();
        f.dialog.show();
        chooseThroughTheDialog(f.dialog, sample("barcode.4SP"));
        QCOMPARE(f.console.companies.count(), 3);
        f.dialog.cmdCancel->click();
        QVERIFY(!f.dialog.isVisible());
        QCOMPARE(f.settings.txtSeiriPlgDir, fixture("oddflags.4SP"));
        QCOMPARE(listed(f.dialog.List1), lines);
        // Back from 3 to 2: the console is served again along with the page.
        QCOMPARE(f.console.companies.count(), 2);
    }

    void chooserTitleAndFilter()
    {
        OptionsFixture f;
        previewOn(f);
        QString title;
        QStringList filters;
        // The handler notes what it sees and rejects, so nothing is chosen. Its references stay
        // valid because the click below waits for it.
        whenModal<QFileDialog>([&](QFileDialog* chooser) {
            title = chooser->windowTitle();
            filters = chooser->nameFilters();
            chooser->reject();
        });
        f.dialog.Command1->click();
        QCOMPARE(title, QStringLiteral("プラグインの選択"));
        QCOMPARE(filters.size(), 1);
        QVERIFY2(filters[0].startsWith(QStringLiteral("整理券プラグイン(*.4SP)")), qPrintable(filters[0]));
    }

    void clearing()
    {
        OptionsFixture f;
        previewOn(f);
        chooseThroughTheDialog(f.dialog, sample("barcode.4SP"));
        QCOMPARE(f.dialog.Command11->text(), QStringLiteral("×"));
        f.dialog.Command11->click();
        QVERIFY(f.settings.txtSeiriPlgDir.isEmpty());
        QVERIFY(f.dialog.txtSeiriPlgDir->text().isEmpty());
        QVERIFY(f.dialog.txtPlginComment->toPlainText().isEmpty());
        QCOMPARE(f.dialog.List1->count(), 0);
        // Clearing empties the setting and the page but leaves the console alone: it keeps the
        // companies and the preview size of the plug-in last read.
        QCOMPARE(f.console.companies.count(), 3);
        QCOMPARE(f.console.previewSize, QSize(220, 93));
    }

    void previewSwitchKeepsThePath()
    {
        OptionsFixture f;
        // The text reaches the settings without Enter or OK, as the last check shows; the file
        // itself is not needed.
        f.dialog.txtSeiriPlgDir->setText(QStringLiteral("/x/y.4SP"));
        f.dialog.chkUseSeiriPrev->click();
        QVERIFY(!f.dialog.Frame10->isHidden() && f.dialog.Frame10->isEnabled());
        f.dialog.chkUseSeiriPrev->click();
        // Switching off hides and disables the group but leaves the path inside it untouched.
        QVERIFY(f.dialog.Frame10->isHidden() && !f.dialog.Frame10->isEnabled());
        QCOMPARE(f.settings.txtSeiriPlgDir, QStringLiteral("/x/y.4SP"));
    }

    // The first date shows the padding: month 2 and day 5 become "02" and "05".
    void fixedDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("February the 5th") << QDate(2024, 2, 5) << "2024/02/05";
        QTest::newRow("New Year's Eve") << QDate(1999, 12, 31) << "1999/12/31";
    }
    void fixedDate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        OptionsFixture f;
        previewOn(f);
        // The date chooser is found by its calendar, whose selected day is what accepting takes
        // over.
        whenModal<QDialog>([date](QDialog* chooser) {
            chooser->findChild<QCalendarWidget*>()->setSelectedDate(date);
            static_cast<QDialog*>(chooser)->accept();
        });
        f.dialog.Command7->click();
        QCOMPARE(f.dialog.Label10->text(), shown);
        QCOMPARE(f.settings.Label10, shown);

        // A rejected chooser leaves the date from the first round in place.
        whenModal<QDialog>([](QDialog* chooser) { chooser->reject(); });
        f.dialog.Command7->click();
        QCOMPARE(f.settings.Label10, shown);
    }

    void fixedDateLabelLooks()
    {
        OptionsFixture f;
        QCOMPARE(f.dialog.Label10->alignment(), Qt::AlignCenter);
        QCOMPARE(f.dialog.Label10->frameShape(), QFrame::Box);
    }
};

RUVANO_TEST(tst_PluginPage)
#include "tst_pluginpage.moc"
