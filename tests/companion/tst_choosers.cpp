/*
 * Drives the file, folder and colour choosers through their real dialogs and checks what comes
 * back to the caller. Each chooser blocks while its dialog is open, so a test first hands
 * whenModal a handler that inspects the dialog, fills it in and closes it, then makes the call.
 * Values seen in the handler are kept in locals and compared after the call returns. Texts and
 * paths cross the interface as code-page-932 bytes, and the filter list is a byte block with NUL
 * separators.
 */
#include "TestRegistry.h"

#include "ModalDriver.h"

#include "companion/FileFilter.h"
#include "companion/LVP4Res.h"

#include "base/widgets/ColorConversion.h"
#include "base/Cp932.h"
#include "base/widgets/MessageBox.h"

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

class TestChoosers : public QObject {
    Q_OBJECT

    static QByteArray filter(const QStringList& texts)
    {
        QByteArray bytes;
        for (const QString& t : texts)
            bytes += Cp932::fromUnicode(t) + '\0';
        // Every text is closed by a NUL and one more NUL ends the list, so "Wave" and "*.wav"
        // become Wave, NUL, *.wav, NUL, NUL.
        return bytes + '\0';
    }

    static void touch(const QString& path)
    {
        QFile file(path);
        // Opening for writing is enough to create the empty file. On failure QVERIFY marks the
        // test as failed but returns from this helper only.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // The names the dialog lists in its current folder under its current filter.
    static QStringList listed(QFileDialog* dialog)
    {
        // Qt's own file dialog lists its files through this model; without it the list is empty
        // and the comparison in the test fails.
        auto* model = dialog->findChild<QFileSystemModel*>();
        if (!model)
            return {};
        const QModelIndex folder = model->index(dialog->directory().absolutePath());
        // The model reads the folder in the background, so its rows appear some time after the
        // folder is set. After five seconds without a row the result is an empty list.
        if (!QTest::qWaitFor([&] { return model->rowCount(folder) > 0; }, 5000))
            return {};
        QStringList names;
        for (int i = 0; i < model->rowCount(folder); ++i)
            names << model->index(i, 0, folder).data().toString();
        // Sorting makes the result independent of the view's order. It goes by character code, so
        // "B.WAV" comes before "a.wav".
        names.sort();
        return names;
    }

    // Types the path into the dialog's name box, as a user would.
    static void type(QFileDialog* dialog, const QString& path)
    {
        // The box is found by the object name it has inside Qt's dialog.
        if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
            edit->setText(path);
    }

private slots:
    void nameFilters_data()
    {
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<QStringList>("expected");
        // The block holds pairs of description and pattern. A description that already ends in its
        // own pattern is kept as it is, without a second pair of brackets.
        QTest::newRow("sounds")
            << filter({QStringLiteral("Waveサウンド(*.wav)"), "*.wav",
                       QStringLiteral("MP3サウンド(*.mp3)"), "*.mp3",
                       QStringLiteral("MIDIシーケンス(*.mid)"), "*.mid"})
            << QStringList{QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("MP3サウンド(*.mp3)"),
                           QStringLiteral("MIDIシーケンス(*.mid)")};
        QTest::newRow("plug-ins") << filter({QStringLiteral("整理券プラグイン(*.4SP)"), "*.4SP"})
                                  << QStringList{QStringLiteral("整理券プラグイン(*.4SP)")};
        // The pattern is added in brackets, with the semicolons turned into the spaces that Qt
        // expects between patterns.
        QTest::newRow("description without patterns")
            << filter({QStringLiteral("画像"), "*.bmp;*.gif"})
            << QStringList{QStringLiteral("画像(*.bmp *.gif)")};
        // The pattern that really filters wins over the one in the description, so *.jpeg is not
        // lost.
        QTest::newRow("pattern differs from the description")
            << filter({QStringLiteral("JPEG画像(*.jpg)"), "*.jpg;*.jpeg"})
            << QStringList{QStringLiteral("JPEG画像(*.jpg *.jpeg)")};
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("only the closing NUL") << QByteArray(1, '\0') << QStringList();
        // The length of 12 covers the 11 characters and the NUL after them. A description whose
        // pattern is missing is dropped.
        QTest::newRow("description without a pattern")
            << QByteArray("Wave(*.wav)\0", 12) << QStringList();
        // These 10 bytes stop right after the pattern, so the end of the data has to close the
        // last text as a NUL would.
        QTest::newRow("no closing NUL") << QByteArray("Wave\0*.wav", 10)
                                        << QStringList{"Wave(*.wav)"};
    }
    void nameFilters()
    {
        QFETCH(QByteArray, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(LVP4Res::toNameFilters(filter), expected);
    }

    void fileChooser_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void fileChooser()
    {
        QFETCH(bool, accept);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        touch(dir.filePath("a.wav"));
        touch(dir.filePath("B.WAV"));
        touch(dir.filePath("c.mp3"));

        QString title;
        QStringList filters, names;
        whenModal([&](QDialog* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            if (!dialog)
                return;
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            // The folder has to be set before the listing, which looks up the dialog's current
            // folder in the model.
            dialog->setDirectory(dir.path());
            names = listed(dialog);
            // The name is typed in both rows, so the cancelled one shows that a name already
            // entered is not returned.
            type(dialog, dir.filePath("B.WAV"));
            accept ? d->accept() : d->reject();
        });
        const QByteArray chosen = LVP4Res::Lv3FileDlg(
            nullptr, 0,
            filter({QStringLiteral("Waveサウンド(*.wav)"), "*.wav",
                    QStringLiteral("MP3サウンド(*.mp3)"), "*.mp3"}),
            QByteArray(), Cp932::fromUnicode(QStringLiteral("サウンドの選択")));
        QCOMPARE(title, QStringLiteral("サウンドの選択"));
        QCOMPARE(filters.size(), 2);
        QCOMPARE(names, (QStringList{"B.WAV", "a.wav"})); // the pattern ignores case
        QCOMPARE(chosen, accept ? Cp932::fromUnicode(dir.filePath("B.WAV")) : QByteArray());
    }

    void fileNameWithoutCodePageFormIsRefused()
    {
        QTemporaryDir dir;
        // The name contains U+0101, which code page 932 cannot express, so the path could not be
        // handed back as bytes that still name this file.
        const QString path = dir.filePath(QStringLiteral("caf\u00e9\u0101.wav"));
        touch(path);
        QList<MessageBox::Shown> shown;
        // The recorder notes the message and answers it with Ok, so the test can check the warning
        // afterwards.
        MessageBox::setRecorder([&](const MessageBox::Shown& s) {
            shown << s;
            return MessageBox::Answer::Ok;
        });
        whenModal([&](QDialog* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            type(dialog, path);
            d->accept();
        });
        const QByteArray chosen = LVP4Res::Lv3FileDlg(nullptr, 0, filter({"Wave", "*.wav"}), {},
                                                      "Wave");
        // The recorder refers to the local list, so it is removed before the comparisons, where a
        // failure leaves the function early.
        MessageBox::setRecorder({});
        QCOMPARE(chosen, QByteArray());
        // This has to come before shown[0] is read; a failed comparison returns, so an empty list
        // is not indexed.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, MessageBox::Icon::Warning);
    }

    void folderChooser_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void folderChooser()
    {
        QFETCH(bool, accept);
        QTemporaryDir dir;
        QString title;
        bool dirsOnly = false;
        whenModal([&](QDialog* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            if (!dialog)
                return;
            title = dialog->windowTitle();
            // The mode is noted here and checked after the call, as the dialog may no longer exist
            // then.
            dirsOnly = dialog->fileMode() == QFileDialog::Directory;
            type(dialog, dir.path());
            accept ? d->accept() : d->reject();
        });
        const QByteArray chosen = LVP4Res::Lv3FolderDlg(
            nullptr, Cp932::fromUnicode(QStringLiteral("フォルダーを選択してください")));
        QCOMPARE(title, QStringLiteral("フォルダーを選択してください"));
        QVERIFY(dirsOnly);
        QCOMPARE(chosen, accept ? Cp932::fromUnicode(dir.path()) : QByteArray());
    }

    void colourChooser_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("result");
        QTest::addColumn<quint32>("colour");
        QTest::newRow("chosen") << true << 1 << quint32(RGB(10, 20, 30));
        // Cancelling leaves the colour that was passed in, 1, 2, 3.
        QTest::newRow("cancelled") << false << 0 << quint32(RGB(1, 2, 3));
    }
    void colourChooser()
    {
        QFETCH(bool, accept);
        QFETCH(int, result);
        QFETCH(quint32, colour);
        std::array<std::uint32_t, 17> custom{};
        // Each slot gets a colour of its own, (i, 2i, 3i), so a shifted or swapped entry shows:
        // slot 2 is (2, 4, 6) and slot 16 is (16, 32, 48).
        for (std::size_t i = 0; i < custom.size(); ++i)
            custom[i] = RGB(int(i), int(i) * 2, int(i) * 3);
        QColor shownFirst, shownCurrent;
        whenModal([&](QDialog* d) {
            auto* dialog = qobject_cast<QColorDialog*>(d);
            if (!dialog)
                return;
            // Qt keeps custom colours for the whole application, not for one dialog. Slot 0 read
            // here shows that the caller's array was loaded before the dialog opened.
            shownFirst = QColorDialog::customColor(0);
            shownCurrent = dialog->currentColor();
            // This takes effect at once, whether the dialog is then accepted or rejected.
            QColorDialog::setCustomColor(1, QColor(200, 100, 50));
            dialog->setCurrentColor(QColor(10, 20, 30));
            accept ? dialog->accept() : dialog->reject();
        });
        // The variable goes in as the colour shown first and comes out as the chosen one.
        std::uint32_t chosen = RGB(1, 2, 3);
        const int answer = LVP4Res::Lv3ChooseColor(nullptr, chosen, custom);
        QCOMPARE(shownCurrent, QColor(1, 2, 3));
        QCOMPARE(shownFirst, QColor(0, 0, 0));
        // Just zero or not zero is compared, so the exact value of a positive answer is left open.
        QCOMPARE(answer != 0, result != 0);
        QCOMPARE(chosen, colour);
        // The custom colours change either way; the 17th stays as it was.
        QCOMPARE(custom[1], RGB(200, 100, 50));
        QCOMPARE(custom[2], RGB(2, 4, 6));
        QCOMPARE(custom[16], RGB(16, 32, 48));
    }
};

RUVANO_TEST(TestChoosers)
#include "tst_choosers.moc"
