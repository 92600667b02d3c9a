// The board's pictures in several states: the window at zoom 1 is the picture kept in
// tests/data, and the renderer draws what the window shows at every zoom.
#include "TestRegistry.h"

#include "PanelTestSupport.h"

#include "settings/OptionSettings.h"
#include "panel/Backlight.h"
#include "panel/BoardRenderer.h"
#include "panel/Form1.h"
#include "panel/mdlModel.h"

#include <QPainter>
#include <QTest>

namespace {

// A board with the model's defaults in a named state, its strip on a clock of its own.
struct StateBoard {
    Form1 form;
    OptionSettings settings;
    Clock clock{Clock::Mode::Driven};

    // Every state starts from the same base, and the branches then change part of it. Two of three
    // cells hold 100 + 37 * k, so cell 1 holds 137 and cell 40 holds 1580; every third cell holds
    // 0. A name that no branch knows, such as "fares", keeps the base.
    explicit StateBoard(const QString& state)
    {
        BoardModel& board = form.model();
        mdlModel::ResetFareCells(form);
        mdlModel::ApplyModelDefaults(form, settings);
        // The strip gets the driven clock before it gets a name, so a scroll follows the time the
        // test adds and not the time the machine takes.
        board.strip().setClock(clock);
        for (int k = 1; k <= 40; ++k)
            board.cell(k).setValue(Variant(k % 3 == 0 ? 0 : 100 + 37 * k));
        QString name = QStringLiteral("駅前");
        if (state == QLatin1String("late")) {
            // All forty cells are written again, also those that held 0: cell 2 goes from 174 to
            // 348, cell 3 from 0 to 422 and cell 5 to -1.
            for (int k = 1; k <= 40; ++k)
                board.cell(k).setValue(Variant(k % 5 == 0 ? -1 : 2 * (100 + 37 * k)));
            board.cell(1).setValue(Variant(QStringLiteral("0012")));
            name = QStringLiteral("市民病院前");
        } else if (state == QLatin1String("on1")) {
            // The picture is in the model before the click is run, so the lit state has it to
            // draw.
            board.setBuiltInPicture(1, QImage(Form1::builtInLitPanelPath(1)));
            Backlight::Option4_Click(form, settings, 1);
        } else if (state == QLatin1String("led")) {
            for (int k = 1; k <= 40; ++k) {
                board.cell(k).setBackColor(RGB(0, 0, 0));
                board.cell(k).setBaseForeColor(RGB(42, 28, 10));
                board.cell(k).setDegitForeColor(RGB(255, 168, 0));
            }
            board.strip().setBackColor(RGB(0, 0, 0));
            board.strip().setForeColor(RGB(255, 255, 255));
            board.setLabelColor(RGB(255, 255, 255));
            name = QStringLiteral("Ａ駅");
        } else if (state == QLatin1String("scroll")) {
            name = QStringLiteral("市立中央総合病院前停留所");
        }
        board.strip().SetChimei(name);
        if (state == QLatin1String("scroll")) {
            // The time passes in one jump of 3845 with a single advanceScroll after it, so the
            // position must come from the time passed, not from the number of calls.
            clock.advance(1500 + 2345); // the start wait and 2345 steps up
            board.strip().advanceScroll();
        } else if (state == QLatin1String("blank")) {
            // This runs after the fares and the name are set, so it clears a board that was in use
            // and not a new one.
            for (int k = 1; k <= 40; ++k)
                board.cell(k).ResetDegit(false);
            board.strip().SetChimei(QString());
        }
    }
};

// QImage's comparison also compares the pixel format, so both sides of a comparison are brought to
// RGB32.
QImage shot(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

const QStringList States = {QStringLiteral("fares"), QStringLiteral("late"), QStringLiteral("on1"),
                            QStringLiteral("led"), QStringLiteral("scroll"), QStringLiteral("blank")};

} // namespace

class TestBoardPictures : public QObject {
    Q_OBJECT
private slots:
    void windowIsTheKeptPicture_data()
    {
        QTest::addColumn<QString>("state");
        for (const QString& state : States)
            QTest::newRow(qPrintable(state)) << state;
    }
    void windowIsTheKeptPicture()
    {
        QFETCH(QString, state);
        StateBoard board(state);
        const QImage kept(QStringLiteral(RUVANO_TEST_DATA_DIR "/panel/board-%1.png").arg(state));
        // A picture that can't be loaded is null; stopping here tells that apart from a board
        // drawn differently.
        QVERIFY(!kept.isNull());
        QCOMPARE(shot(board.form), kept.convertToFormat(QImage::Format_RGB32));
    }

    void rendererDrawsTheWindow_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("zoom");
        for (const QString& state : States)
            for (int zoom = 1; zoom <= Form1::MaxZoom; ++zoom)
                QTest::addRow("%s at %d", qPrintable(state), zoom) << state << zoom;
    }
    void rendererDrawsTheWindow()
    {
        QFETCH(QString, state);
        QFETCH(int, zoom);
        StateBoard board(state);
        board.form.setZoom(zoom);
        BoardRenderer renderer(board.form.model());
        QVERIFY(PanelTest::sameWithin(renderer.image(zoom), shot(board.form), 0));
    }

    // A picture brought up to date only where the board reported changes is the
    // picture drawn whole, also at a scale that cuts board pixels, and nothing changed
    // beyond the pixels it says it drew.
    void partRedrawnIsTheWholePicture_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<qreal>("scale");
        // At 1.5 a board edge at an odd coordinate falls inside a picture pixel (13 becomes 19.5),
        // and 1920 / 596 is about 3.22, so edges seldom meet whole pixels.
        for (const char* change : {"fares", "strip", "labels"})
            for (const qreal scale : {1.0, 1.5, 1920.0 / 596})
                QTest::addRow("%s at %.2f", change, scale) << QString::fromLatin1(change) << scale;
    }
    void partRedrawnIsTheWholePicture()
    {
        QFETCH(QString, change);
        QFETCH(qreal, scale);
        StateBoard board(QStringLiteral("fares"));
        BoardModel& model = board.form.model();
        BoardRenderer renderer(model);
        QImage picture;
        // The first drawing is whole and comes before the connection, so the area gathered below
        // holds just what the change reports.
        renderer.paintInto(picture, scale, QRect(QPoint(0, 0), BoardModel::Size));
        QRect changed;
        QObject::connect(&model, &BoardModel::changed, [&changed](const QRect& area) { changed |= area; });
        if (change == QLatin1String("fares")) {
            // Cell 7 held 359 and cell 23 held 951, so both really change. They lie apart, and the
            // united rectangle also covers what is between them.
            model.cell(7).setValue(Variant(990));
            model.cell(23).setValue(Variant(-1));
        } else if (change == QLatin1String("strip")) {
            model.strip().SetChimei(QStringLiteral("市立中央総合病院前停留所"));
            board.clock.advance(1500 + 777);
            model.strip().advanceScroll();
        } else {
            model.setLabelColor(RGB(255, 255, 255));
        }
        QVERIFY(!changed.isEmpty());
        // If the whole board were reported, the partial drawing below would prove nothing.
        QVERIFY(changed != QRect(QPoint(0, 0), BoardModel::Size));
        const QImage before = picture;
        const QRect drawn = renderer.paintInto(picture, scale, changed);
        QCOMPARE(picture, renderer.image(scale));
        // The old picture with just the drawn rectangle copied over it must equal the new one. A
        // pixel changed outside that rectangle would still have its old colour here.
        QImage beyond = before;
        QPainter(&beyond).drawImage(drawn.topLeft(), picture, drawn);
        QCOMPARE(beyond, picture);
    }
};

RUVANO_TEST(TestBoardPictures)
#include "tst_boardpictures.moc"
