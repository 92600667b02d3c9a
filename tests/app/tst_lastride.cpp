// "前回の系統と区間で始める": the route, section and row of one run taken up by the next
// start, on the program's driven clock; what the view file keeps and what a kept place
// that no longer fits leaves.
#include "TestRegistry.h"

#include "app/BoardMenu.h"
#include "app/LastRide.h"
#include "app/Startup.h"
#include "app/ViewSettings.h"
#include "base/Clock.h"
#include "base/widgets/MessageBox.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "route/ConsoleButton.h"
#include "route/frmCtl.h"
#include "stopname/ChimeiCtl_A.h"

#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Samples = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples");
const QString MenuEntry = QStringLiteral("前回の系統と区間で始める");

// What the board shows: the forty cells and the strip.
struct Shown {
    QList<Variant> cells;
    QImage strip;
    bool operator==(const Shown&) const = default;
};

Shown shownOn(Form1& board)
{
    Shown shown;
    for (std::size_t k = 1; k <= 40; ++k)
        shown.cells << board.Degit(k)->Value();
    shown.strip = board.ChimeiCtl()->canvas();
    return shown;
}

QAction* menuEntry(Startup& program)
{
    for (QAction* action : program.boardMenu().menu().actions())
        if (action->text() == MenuEntry)
            return action;
    return nullptr;
}

// The keypad's keys for route and section, then its "リセット", as the driver presses them.
void keyIn(frmCtl& console, const QString& route, const QString& section)
{
    console.CommandButton1[10]->click();
    for (const QChar digit : route)
        console.CommandButton1[std::size_t(digit.digitValue())]->click();
    console.CommandButton1[11]->click();
    for (const QChar digit : section)
        console.CommandButton1[std::size_t(digit.digitValue())]->click();
    console.Command1[1]->click();
}

} // namespace

class tst_lastride : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QFile::remove(viewPath());
        QFile::remove(settingsPath());
        m_boxes.clear();
        MessageBox::setRecorder([this](const MessageBox::Shown& box) {
            m_boxes << box.text;
            return MessageBox::Answer::Ok;
        });
        m_clock.setAdvancesOnWait(true);
    }
    void cleanup() { MessageBox::setRecorder({}); }

    void nextStartTakesUpTheRide_data();
    void nextStartTakesUpTheRide();
    void keptPlaceThatNoLongerFits_data();
    void keptPlaceThatNoLongerFits();

private:
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("ruvano.in4")); }
    QString viewPath() const { return m_dir.filePath(QStringLiteral("ruvano.view.ini")); }
    std::unique_ptr<Startup> start()
    {
        auto program = std::make_unique<Startup>(settingsPath(), CommandLine{}, viewPath(),
                                                 [](OptionSettings& s) { s.Text2 = {Samples, Samples}; }, &m_clock);
        program->settings().Text2 = {Samples, Samples};
        return program;
    }

    QTemporaryDir m_dir;
    Clock m_clock{Clock::Mode::Driven};
    QStringList m_boxes;
};

void tst_lastride::nextStartTakesUpTheRide_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("steps");    // forward; a negative number steps back
    QTest::addColumn<int>("row");      // shown at the next start; 0: no route set
    QTest::newRow("on, two stops on") << true << "12" << "2" << 2 << 4;
    QTest::newRow("on, at the section") << true << "7" << "3" << 0 << 3;
    QTest::newRow("on, back one") << true << "25" << "4" << -1 << 3;
    QTest::newRow("on, route with leading zeros") << true << "012" << "1" << 1 << 2;
    QTest::newRow("off: the start as always") << false << "12" << "2" << 2 << 0;
}

// The switch from the board's menu is kept; with it on, the next start sets the same
// route and section and shows the row that was shown, as the board showed it.
void tst_lastride::nextStartTakesUpTheRide()
{
    QFETCH(bool, on);
    QFETCH(QString, route);
    QFETCH(QString, section);
    QFETCH(int, steps);
    QFETCH(int, row);
    Shown before;
    {
        const auto program = start();
        QAction* entry = menuEntry(*program);
        QVERIFY(entry);
        QVERIFY(entry->isCheckable() && !entry->isChecked());
        if (on)
            entry->trigger();
        QCOMPARE(entry->isChecked(), on);
        keyIn(program->console(), route, section);
        for (int n = 0; n < std::abs(steps); ++n)
            program->console().Command2[steps > 0 ? 1 : 0]->click();
        before = shownOn(program->board());
    }
    QCOMPARE(ViewSettings::load(viewPath()).resumeLastRide, on);
    const auto program = start();
    QCOMPARE(menuEntry(*program)->isChecked(), on);
    const Shown blank = shownOn(program->board());
    program->lastRide().resume();
    const RouteState& state = program->route();
    QCOMPARE(m_boxes, QStringList());
    if (row == 0) {
        QCOMPARE(state.RouteNumber, QString());
        QCOMPARE(shownOn(program->board()), blank);
        QCOMPARE(LastRide::load(viewPath()), std::nullopt);
        return;
    }
    QCOMPARE(state.RouteNumber, route);
    QCOMPARE(state.SectionNumber, section.toInt());
    QCOMPARE(state.CurrentRow + 1, row);
    QCOMPARE(shownOn(program->board()), before);
    QVERIFY(program->console().Command2[1]->isEnabled());
    // Stepping goes on from there.
    program->console().Command2[1]->click();
    QCOMPARE(state.CurrentRow + 1, row + 1);
    QCOMPARE(LastRide::load(viewPath())->row, row + 1);
}

void tst_lastride::keptPlaceThatNoLongerFits_data()
{
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("route");   // set at the start; empty: none
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("box");     // the refusal shown, if any
    QTest::newRow("fits") << "Route=12\nSection=5\nRow=9" << "12" << 9 << "";
    QTest::newRow("row beyond the route's stops") << "Route=12\nSection=5\nRow=300" << "12" << 5 << "";
    QTest::newRow("route gone") << "Route=99\nSection=1\nRow=1" << "" << 0 << "指定した系統のデータがありません...";
    QTest::newRow("section beyond the route") << "Route=12\nSection=250\nRow=250" << "" << 0
                                              << "指定した区間はデータの数よりも多いです...";
    QTest::newRow("route not a number") << "Route=12a\nSection=1\nRow=2" << "" << 0 << "";
    QTest::newRow("route of six digits") << "Route=123456\nSection=1\nRow=2" << "" << 0 << "";
    QTest::newRow("section 0") << "Route=12\nSection=0\nRow=2" << "" << 0 << "";
    QTest::newRow("section 301") << "Route=12\nSection=301\nRow=2" << "" << 0 << "";
    QTest::newRow("row 302") << "Route=12\nSection=1\nRow=302" << "" << 0 << "";
    QTest::newRow("row 2.5") << "Route=12\nSection=1\nRow=2.5" << "" << 0 << "";
    QTest::newRow("row missing") << "Route=12\nSection=1" << "" << 0 << "";
    QTest::newRow("nothing kept") << "" << "" << 0 << "";
}

// A hand-edited or stale place: one that reads is set as a route setting sets it (with
// its refusal when the route is gone); one that does not read is left alone.
void tst_lastride::keptPlaceThatNoLongerFits()
{
    QFETCH(QString, kept);
    QFETCH(QString, route);
    QFETCH(int, row);
    QFETCH(QString, box);
    QFile file(viewPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[Board]\nResumeLastRide=true\n[LastRide]\n%1\n").arg(kept).toUtf8());
    file.close();
    const auto program = start();
    program->lastRide().resume();
    QCOMPARE(program->route().RouteNumber, route);
    if (!route.isEmpty())
        QCOMPARE(program->route().CurrentRow + 1, row);
    QCOMPARE(m_boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QVERIFY2(m_boxes.front().startsWith(box), qPrintable(m_boxes.front()));
}

RUVANO_TEST(tst_lastride)
#include "tst_lastride.moc"
