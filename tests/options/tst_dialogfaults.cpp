// The options dialog used from outside: disabled controls stay readable, a typed path
// the settings file cannot hold is refused at OK, and a folder that cannot be opened
// says so.
#include "TestRegistry.h"

#include "GreyLevels.h"

#include "OptionsFixture.h"

#include "base/widgets/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QUrl>

namespace {

using GreyLevels::darkest;

// Where a control draws its text.
QRect textArea(QWidget* control)
{
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        return list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    }
    return control->rect();
}

// Records the message boxes shown while it lives.
struct Boxes {
    QStringList texts;
    Boxes()
    {
        MessageBox::setRecorder([this](const MessageBox::Shown& shown) {
            texts << shown.text;
            return MessageBox::Answer::Ok;
        });
    }
    ~Boxes() { MessageBox::setRecorder({}); }
};

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace

class tst_dialogfaults : public QObject {
    Q_OBJECT
private slots:
    void disabledTextReadable_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("labelsOff");
        QTest::newRow("0から数える at first start") << 2 << "Check3(4)" << false;
        QTest::newRow("a cell list at first start") << 2 << "Combo4(1)" << false;
        QTest::newRow("page 1 captions with Check1 off") << 1 << "Frame3" << true;
    }
    void disabledTextReadable()
    {
        // On the grey face (192) the text of a disabled control is dark grey, as on the
        // platform the dialog imitates, not a grey that vanishes into the face.
        QFETCH(int, page);
        QFETCH(QString, name);
        QFETCH(bool, labelsOff);
        OptionsFixture f;
        if (labelsOff)
            control<QCheckBox>(&f.dialog, "Check1")->setChecked(false);
        control<QPushButton>(&f.dialog, QStringLiteral("Option1(%1)").arg(page))->click();
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));
        auto* target = control<QWidget>(&f.dialog, name);
        QVERIFY(!target->isEnabled());
        QList<QWidget*> texts{target};
        if (qobject_cast<QGroupBox*>(target)) {
            texts.clear();
            for (QLabel* label : target->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    texts << label;
            QVERIFY(!texts.isEmpty());
        }
        for (QWidget* text : texts) {
            const QImage shot = text->grab().toImage();
            const int level = darkest(shot, textArea(text) & shot.rect());
            QVERIFY2(level <= 150, qPrintable(QStringLiteral("%1: darkest grey %2").arg(text->objectName()).arg(level)));
        }
        f.dialog.hide();
    }

    void typedPathOutsideCodePage_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("page");
        QTest::newRow("fare folder") << "Text2(0)" << "運賃データ(*.hy3)のあるフォルダー" << 0;
        QTest::newRow("reset sound") << "txtSelectSound(1)" << "リセット時のサウンド" << 4;
        QTest::newRow("stepping sound") << "txtSelectSound(9)" << "送り・戻し時のサウンド（「2」の場合）" << 4;
    }
    void typedPathOutsideCodePage()
    {
        // A path with a character code page 932 has no form for (here a Hangul one and
        // an emoji) is refused at OK, naming the box; the dialog stays open on its page.
        QFETCH(QString, box);
        QFETCH(QString, field);
        QFETCH(int, page);
        OptionsFixture f;
        const QString path = QStringLiteral("/home/user/\uD55C\uAE00/\U0001F68C");
        f.dialog.show();
        auto* edit = control<QLineEdit>(&f.dialog, box);
        edit->setText(path);
        Boxes boxes;
        control<QPushButton>(&f.dialog, "Command4")->click();
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].contains(field), qPrintable(boxes.texts[0]));
        QVERIFY(f.dialog.isVisible());
        QVERIFY(control<QPushButton>(&f.dialog, QStringLiteral("Option1(%1)").arg(page))->isChecked());
        QVERIFY(edit->isVisibleTo(&f.dialog));
        // A path it can hold goes through.
        edit->setText(QStringLiteral("/home/user/データ"));
        control<QPushButton>(&f.dialog, "Command4")->click();
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(!f.dialog.isVisible());
    }

    void openFolderWithoutFileManager()
    {
        OptionsFixture f;
        f.settings.Text2[0] = QStringLiteral("/tmp");
        {
            // The offscreen window system has no file manager to hand the folder to.
            Boxes boxes;
            control<QPushButton>(&f.dialog, "Command10(0)")->click();
            QCOMPARE(boxes.texts.size(), 1);
            QVERIFY(boxes.texts[0].contains(QStringLiteral("ファイルマネージャー")));
            QVERIFY(boxes.texts[0].contains(QStringLiteral("/tmp")));
        }
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        Boxes boxes;
        control<QPushButton>(&f.dialog, "Command10(0)")->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp"))});
    }
};

RUVANO_TEST(tst_dialogfaults)
#include "tst_dialogfaults.moc"
