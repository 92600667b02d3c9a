/*
 * Checks how choosing a backlight state changes the board's picture and the colour of its number
 * labels. Most tests fill an OptionSettings, call Backlight::Option4_Click on a fresh Form1 and
 * read the picture and palette back. State 0 is OFF, 1 is ON1 and 2 is ON2, and the same index
 * selects the picture path and the colour. Message boxes go to a recorder that init installs and
 * cleanup removes, so a test can check both that an error was shown and that none was. The file
 * check, the picture loader and the error texts are also tested directly, without a board.
 */
#include "TestRegistry.h"

#include "base/widgets/MessageBox.h"
#include "settings/OptionSettings.h"
#include "panel/Backlight.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "panel/mdlModel.h"
#include "stopname/ChimeiCtl_A.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads the text colour from the label's palette, so the form need not be shown. k counts from 1,
// like the cells.
QColor labelColour(const Form1& form, int k)
{
    return form.lblSeiriNum(k)->palette().color(QPalette::WindowText);
}

QImage filled(int width, int height, const QColor& colour)
{
    // A new QImage has undefined pixels until it is filled. RGB32 has no alpha, so colours compare
    // as they are.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture with a distinct colour in each quarter, so that its placement shows.
QImage quartered(int width, int height)
{
    // The red fill stays wherever the loop does not paint. At 300 x 200, x from 150 on becomes
    // green for y below 100 and blue from 100 down.
    QImage image = filled(width, height, QColor(200, 30, 30));
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            image.setPixel(x, y, y < height / 2 ? qRgb(30, 200, 30) : qRgb(30, 30, 200));
    return image;
}

} // namespace

// The tests share only m_shown; forms, settings and temporary folders are local to each test.
class TestBacklight : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and each data row, so boxes recorded by one row never
    // count in the next.
    void init()
    {
        m_shown.clear();
        MessageBox::setRecorder([this](const MessageBox::Shown& s) {
            m_shown << s;
            return MessageBox::Answer::Ok;
        });
    }
    // Runs after a failed check too. The recorder holds this object's pointer and must not outlive
    // it.
    void cleanup() { MessageBox::setRecorder({}); }

    void defaults_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("OFF") << 0 << QColor(0, 128, 0);
        QTest::newRow("ON1") << 1 << QColor(0, 192, 0);
        QTest::newRow("ON2") << 2 << QColor(0, 192, 0);
    }
    void defaults()
    {
        QFETCH(int, index);
        QFETCH(QColor, colour);
        Form1 form;
        OptionSettings settings;
        mdlModel::ApplyModelDefaults(form, settings);
        // A picture that is surely not the built-in one, so the comparison below cannot pass just
        // because nothing happened.
        form.setPicture(filled(10, 10, Qt::black));
        Backlight::Option4_Click(form, settings, index);
        QCOMPARE(form.picture(), QImage(Form1::builtInPanelPath()));
        for (int k = 1; k <= 40; ++k)
            QCOMPARE(labelColour(form, k), colour);
        QVERIFY(m_shown.isEmpty());
    }

    void builtInStateAmongUserStates()
    {
        Form1 form;
        OptionSettings settings;
        settings.setOption3(1, true); // each state set on its own
        // Only state 1 gets the yellow picture, so a match shows that the chosen state's own
        // picture was used.
        form.model().setBuiltInPicture(1, filled(596, 244, Qt::yellow));
        Backlight::Option4_Click(form, settings, 1);
        QCOMPARE(form.picture(), form.model().builtInPicture(1));
    }

    void missingUserPictureIsSilent()
    {
        Form1 form;
        OptionSettings settings;
        settings.setOption3(1, true);
        settings.setOption3(2, true); // ON1: user picture
        settings.txtSelectPanel[1] = QStringLiteral("/nonexistent/folder/panel.bmp");
        // Serves as a marker: if the failed load touched the board, the cyan would be gone.
        const QImage before = filled(596, 244, Qt::cyan);
        form.setPicture(before);
        Backlight::Option4_Click(form, settings, 1);
        QVERIFY(m_shown.isEmpty());
        QCOMPARE(form.picture(), before);
        // The missing picture does not hold back the colour. The labels start as (0, 128, 0), so
        // this value shows that ON1 was applied.
        QCOMPARE(labelColour(form, 1), QColor(0, 192, 0));
    }

    void invalidPictureReports481()
    {
        Form1 form;
        OptionSettings settings;
        settings.setOption3(1, true);
        settings.setOption3(5, true); // ON2: user picture
        settings.Command5[2] = RGB(10, 20, 30);
        // The file exists but does not decode, so the failure comes from loading it. That is
        // reported, unlike the missing file above.
        settings.txtSelectPanel[2] = QStringLiteral(RUVANO_TEST_DATA_DIR "/panel/not_a_picture.jpg");
        const QImage before = filled(596, 244, Qt::cyan);
        form.setPicture(before);
        Backlight::Option4_Click(form, settings, 2);
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].title, QStringLiteral("エラー"));
        QCOMPARE(m_shown[0].icon, MessageBox::Icon::Error);
        QCOMPARE(m_shown[0].buttons, MessageBox::Buttons::Ok);
        QCOMPARE(m_shown[0].text, QStringLiteral("エラーです。\n\nエラーコード：481"
                                               "　指定した画像の内容が不正です。この部分では扱えません。"));
        QCOMPARE(form.picture(), before);
        // A colour that is no default, checked on the last label: the labels are recoloured even
        // when the picture is refused.
        QCOMPARE(labelColour(form, 40), QColor(10, 20, 30));
    }

    void userPicturesFromTheTopLeft_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("file"); // a fixture, or written here when empty
        QTest::addColumn<QString>("suffix");
        // One picture is larger than the 596 x 244 board and the others are smaller, which covers
        // both cutting off and filling up.
        QTest::newRow("800 x 600 bmp") << QSize(800, 600) << "" << "bmp";
        QTest::newRow("300 x 200 jpg") << QSize(300, 200) << "" << "jpg";
        // Qt reads GIF but cannot write it, so this row needs a ready-made file. It must show the
        // same drawing as quartered(300, 200).
        QTest::newRow("300 x 200 gif") << QSize(300, 200)
                                       << RUVANO_TEST_DATA_DIR "/panel/quartered_300x200.gif" << "gif";
    }
    void userPicturesFromTheTopLeft()
    {
        QFETCH(QSize, size);
        QFETCH(QString, file);
        QFETCH(QString, suffix);
        QTemporaryDir dir;
        // QImage::save picks the format from the suffix.
        const QString path = file.isEmpty() ? dir.filePath("panel." + suffix) : file;
        const QImage picture = quartered(size.width(), size.height());
        if (file.isEmpty())
            QVERIFY(picture.save(path));

        Form1 form;
        OptionSettings settings;
        settings.setOption3(1, true);
        settings.setOption3(6, true); // OFF: user picture
        settings.txtSelectPanel[0] = path;
        Backlight::Option4_Click(form, settings, 0);
        QVERIFY(m_shown.isEmpty());
        QCOMPARE(form.picture().size(), size);

        // grab paints the form with its children without showing it.
        const QImage screen = form.grab().toImage();
        // Allows for JPEG loss. Different quarters are 170 apart in at least one channel, so a
        // tolerance below 24 cannot confuse them.
        const auto near = [](QRgb a, QRgb b) {
            return qAbs(qRed(a) - qRed(b)) < 24 && qAbs(qGreen(a) - qGreen(b)) < 24
                   && qAbs(qBlue(a) - qBlue(b)) < 24;
        };
        // Points that no cell, label or the strip covers.
        for (const QPoint p : {QPoint(100, 10), QPoint(100, 150), QPoint(250, 235), QPoint(590, 10),
                               QPoint(590, 235), QPoint(450, 235)}) {
            // For 300 x 200, (100, 10) lies in the picture, while (250, 235) is below it and (590,
            // 10) to its right, so those two expect the filler colour. For 800 x 600 all six
            // points lie inside.
            const QRgb expected = QRect(QPoint(0, 0), size).contains(p)
                                      ? picture.pixel(p)
                                      : toQColor(Form1::BeyondPictureColor).rgb();
            QVERIFY2(near(screen.pixel(p), expected),
                     qPrintable(QStringLiteral("at %1,%2").arg(p.x()).arg(p.y())));
        }
        // Cells and strip keep their places whatever the picture's size.
        QCOMPARE(form.Degit(1)->pos(), QPoint(129, 47));
        QCOMPARE(form.ChimeiCtl()->pos(), QPoint(32, 25));
    }

    void fileExists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("file") << "dir/panel.bmp" << true;
        QTest::newRow("missing file") << "dir/other.bmp" << false;
        // The file is created below, yet it has to count as missing.
        QTest::newRow("hidden file") << "dir/.hidden.bmp" << false;
        QTest::newRow("folder") << "dir" << false;
        QTest::newRow("missing folder") << "none/panel.bmp" << false;
        QTest::newRow("wildcard") << "dir/*.bmp" << true;
        QTest::newRow("wildcard, one character") << "dir/pane?.bmp" << true;
        QTest::newRow("wildcard, no match") << "dir/*.gif" << false;
    }
    void fileExists()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir("dir"));
        for (const char* file : {"dir/panel.bmp", "dir/.hidden.bmp"}) {
            QFile f(root.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // filePath with an empty name would give the root folder, and the row would no longer test
        // an empty path.
        const QString path = name.isEmpty() ? QString() : root.filePath(name);
        QCOMPARE(Backlight::FileExists(path), exists);
    }

    void loadFailureCodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("file vanished") << "gone.bmp" << 53;
        QTest::newRow("folder vanished") << "gone/panel.bmp" << 76;
        // Resolves to the temporary folder itself, which exists but cannot be read as a file.
        QTest::newRow("a folder") << "." << 75;
        QTest::newRow("not a picture") << "text.jpg" << 481;
        QTest::newRow("empty file") << "empty.gif" << 481;
    }
    void loadFailureCodes()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QTemporaryDir dir;
        QVERIFY(QFile::copy(QStringLiteral(RUVANO_TEST_DATA_DIR "/panel/not_a_picture.jpg"),
                            dir.filePath("text.jpg")));
        QFile empty(dir.filePath("empty.gif"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // Stays 0 if nothing is thrown, which matches no row. Only CodedError is caught here.
        int thrown = 0;
        try {
            Backlight::LoadPicture(dir.filePath(name));
        } catch (const CodedError& failure) {
            thrown = failure.code;
        }
        QCOMPARE(thrown, code);
    }

    void failureTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("further");
        // The codes fall into three groups with one shared text each. A code outside them, such as
        // 9, gets only the common first part.
        const QString internal = QStringLiteral("　内部的なエラーです。ミナモへ報告してください。エラー場所：frmCtl.Option4_Click()");
        const QString missing = QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
        const QString device = QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
        QTest::newRow("7") << 7 << internal;
        QTest::newRow("28") << 28 << internal;
        QTest::newRow("51") << 51 << internal;
        QTest::newRow("53") << 53 << missing;
        QTest::newRow("75") << 75 << missing;
        QTest::newRow("76") << 76 << missing;
        QTest::newRow("57") << 57 << device;
        QTest::newRow("68") << 68 << device;
        QTest::newRow("other") << 9 << QString();
    }
    void failureTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, further);
        // arg fills in the code before the further text is joined, so for 53 the expected text is
        // the common part ending in 53, followed directly by the missing-file sentence.
        QCOMPARE(Backlight::failureText(code),
                 QStringLiteral("エラーです。\n\nエラーコード：%1").arg(code) + further);
    }

private:
    // The boxes in the order shown, added by the recorder that init installs.
    QList<MessageBox::Shown> m_shown;
};

RUVANO_TEST(TestBacklight)
#include "tst_backlight.moc"
