#include "TestRegistry.h"

#include "base/widgets/Fonts.h"
#include "base/widgets/MessageBox.h"
#include "panel/Form1.h"
#include "panel/mdlModel.h"

#include <QLabel>
#include <QTest>

class TestLabels : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { MessageBox::setRecorder({}); }

    void styles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("zeroFill");
        QTest::addColumn<QString>("label1");
        QTest::addColumn<QString>("face1");
        QTest::addColumn<QStringList>("others"); // labels 2, 9, 10, 40
        const QString digits = Fonts::LabelDigits;
        const QString words = Fonts::PGothic;
        QTest::newRow("0") << 0 << 0 << "１" << digits << QStringList{"２", "９", "１０", "４０"};
        QTest::newRow("0 zero fill") << 0 << 1 << "０１" << digits
                                     << QStringList{"０２", "０９", "１０", "４０"};
        QTest::newRow("1") << 1 << 0 << "０" << digits << QStringList{"１", "８", "９", "３９"};
        QTest::newRow("1 zero fill") << 1 << 1 << "００" << digits
                                     << QStringList{"０１", "０８", "０９", "３９"};
        const QStringList fromOne{"１", "８", "９", "３９"};
        const QStringList fromTwo{"２", "９", "１０", "４０"};
        QTest::newRow("2") << 2 << 0 << "な し" << words << fromOne;
        QTest::newRow("3") << 3 << 0 << "な し" << words << fromTwo;
        QTest::newRow("4") << 4 << 0 << "無 券" << words << fromOne;
        QTest::newRow("5") << 5 << 0 << "無 券" << words << fromTwo;
        QTest::newRow("6") << 6 << 0 << "券なし" << words << fromOne;
        QTest::newRow("7") << 7 << 0 << "券なし" << words << fromTwo;
        QTest::newRow("8") << 8 << 0 << "券無し" << words << fromOne;
        QTest::newRow("9") << 9 << 0 << "券無し" << words << fromTwo;
        QTest::newRow("10") << 10 << 0 << "" << words << fromOne;
        QTest::newRow("11") << 11 << 0 << "" << words << fromTwo;
        QTest::newRow("10 zero fill") << 10 << 1 << "" << words
                                      << QStringList{"０１", "０８", "０９", "３９"};
    }
    void styles()
    {
        QFETCH(int, style);
        QFETCH(int, zeroFill);
        QFETCH(QString, label1);
        QFETCH(QString, face1);
        QFETCH(QStringList, others);
        Form1 form;
        mdlModel::SeirikenNumSet(form, std::int16_t(style), std::int16_t(zeroFill));
        QCOMPARE(form.lblSeiriNum(1)->text(), label1);
        QCOMPARE(form.lblSeiriNum(1)->font().family(), face1);
        const int at[] = {2, 9, 10, 40};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(form.lblSeiriNum(at[i])->text(), others[i]);
        for (int k = 1; k <= 40; ++k) {
            const QFont font = form.lblSeiriNum(k)->font();
            QCOMPARE(font.pointSizeF(), 12.75);
            QVERIFY(font.bold());
            if (k > 1)
                QCOMPARE(font.family(), Fonts::LabelDigits);
            QCOMPARE(form.lblSeiriNum(k)->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        }
    }

    void backToStyle0RestoresTheDigitFont()
    {
        Form1 form;
        mdlModel::SeirikenNumSet(form, 4, 0);
        mdlModel::SeirikenNumSet(form, 0, 0);
        QCOMPARE(form.lblSeiriNum(1)->text(), QStringLiteral("１"));
        QCOMPARE(form.lblSeiriNum(1)->font().family(), Fonts::LabelDigits);
    }

    void noStyleKeepsTheTexts()
    {
        Form1 form;
        mdlModel::SeirikenNumSet(form, 4, 0);
        mdlModel::SeirikenNumSet(form, -1, 1);
        QCOMPARE(form.lblSeiriNum(1)->text(), QStringLiteral("無 券"));
        QCOMPARE(form.lblSeiriNum(1)->font().family(), Fonts::LabelDigits);
        QCOMPARE(form.lblSeiriNum(2)->text(), QStringLiteral("１"));
        QCOMPARE(form.lblSeiriNum(40)->text(), QStringLiteral("３９"));
    }
};

RUVANO_TEST(TestLabels)
#include "tst_labels.moc"
