// Starting the fare data editor from the simulator: the fare file reaches it as one
// argument whatever its name holds, and a missing editor is said so.
#include "TestRegistry.h"

#include "app/EditorLauncher.h"
#include "base/widgets/MessageBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_editorlauncher : public QObject {
    Q_OBJECT
private slots:
    void fareFileIsOneArgument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "12.hy3";
        QTest::newRow("spaces and shell characters") << "my route; rm -rf $(x) `y` & .hy3";
        QTest::newRow("leading dash") << "-12.hy3";
        QTest::newRow("japanese") << "市内線.hy3";
    }
    void fareFileIsOneArgument()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        // A stand-in for the editor that writes down the arguments it was given.
        const QString editor = dir.filePath("ruvano-editor");
        const QString record = dir.filePath("arguments.txt");
        QFile script(editor);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The quoted "$@" keeps each argument whole, one per output line, so a split path would
        // add lines. Writing to the .part name and renaming it means the polling below cannot see
        // a half-written record.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(record).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        const QString fare = dir.filePath(name);

        QVERIFY(EditorLauncher::openFareFile(nullptr, fare, editor));
        QTRY_VERIFY(QFile::exists(record));
        QFile got(record);
        QVERIFY(got.open(QIODevice::ReadOnly));
        // For "-12.hy3" the record is "--", then the full path ending in /-12.hy3, each on its own
        // line.
        QCOMPARE(QString::fromUtf8(got.readAll()), QStringLiteral("--\n") + fare + '\n');
    }

    void missingEditorIsSaid()
    {
        std::vector<MessageBox::Shown> boxes;
        MessageBox::setRecorder([&](const MessageBox::Shown& shown) {
            boxes.push_back(shown);
            return MessageBox::Answer::Ok;
        });
        QTemporaryDir dir;
        QVERIFY(!EditorLauncher::openFareFile(nullptr, dir.filePath("12.hy3"), dir.filePath("ruvano-editor")));
        // The recorder refers to the local boxes, so it must be removed before they go out of
        // scope.
        MessageBox::setRecorder({});
        QCOMPARE(boxes.size(), size_t(1));
        QVERIFY(boxes[0].text.contains(QStringLiteral("ruvano-editor")));
        QCOMPARE(boxes[0].icon, MessageBox::Icon::Error);
    }
};

RUVANO_TEST(tst_editorlauncher)
#include "tst_editorlauncher.moc"
