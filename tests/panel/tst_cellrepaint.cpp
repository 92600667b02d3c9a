// What reaches the screen when fares change on the board: a cell repaints only what
// changes, and after a change the window shows exactly what a board given the new
// fares from the start shows, directly and at a zoom.
#include "TestRegistry.h"

#include "settings/OptionSettings.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "panel/mdlModel.h"

#include <QScreen>
#include <QTest>

namespace {

// The pixels the window holds on the screen, not drawn again for the look.
QImage onScreen(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// What the window draws of itself when asked for a picture of it.
QImage drawn(QWidget& window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A board with the model's defaults at a zoom, its cells showing before, and after in
// every third cell from the first.
struct FareBoard {
    Form1 form;
    OptionSettings settings;
    FareBoard(int zoom, const Variant& before, const Variant& after)
    {
        mdlModel::ResetFareCells(form);
        mdlModel::ApplyModelDefaults(form, settings);
        form.setZoom(zoom);
        setFares(before, after);
        form.show();
    }
    void setFares(const Variant& before, const Variant& after)
    {
        for (int k = 1; k <= 40; ++k)
            form.Degit(k)->setValue(k % 3 == 1 ? after : before);
    }
};

} // namespace

class TestCellRepaint : public QObject {
    Q_OBJECT
private slots:
    void screenMatchesFreshDrawing_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        for (int zoom : {1, 4}) {
            const auto row = [zoom](const char* name) {
                return &QTest::addRow("zoom %d, %s", zoom, name);
            };
            *row("last digit") << zoom << QVariant(150) << QVariant(160);
            *row("three digits") << zoom << QVariant(190) << QVariant(200);
            *row("one digit more") << zoom << QVariant(990) << QVariant(1000);
            *row("value to nothing") << zoom << QVariant(150) << QVariant(QString());
            *row("nothing to value") << zoom << QVariant(QString()) << QVariant(150);
            *row("same characters") << zoom << QVariant(150) << QVariant(QStringLiteral("150"));
        }
    }
    void screenMatchesFreshDrawing()
    {
        QFETCH(int, zoom);
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        const auto toVariant = [](const QVariant& v) {
            return v.typeId() == QMetaType::Int ? Variant(v.toInt()) : Variant(v.toString());
        };
        FareBoard stepped(zoom, toVariant(before), toVariant(before));
        FareBoard fresh(zoom, toVariant(before), toVariant(after));
        QVERIFY(QTest::qWaitForWindowExposed(&stepped.form));
        QVERIFY(QTest::qWaitForWindowExposed(&fresh.form));
        // Shown once whole: what the window draws of itself is on the screen.
        QTRY_COMPARE(onScreen(stepped.form), drawn(stepped.form));
        const QImage first = onScreen(stepped.form);

        stepped.setFares(toVariant(before), toVariant(after));
        QTRY_COMPARE(onScreen(stepped.form), onScreen(fresh.form));
        if (before.toString() != after.toString())
            QVERIFY(onScreen(stepped.form) != first);
    }
};

RUVANO_TEST(TestCellRepaint)
#include "tst_cellrepaint.moc"
