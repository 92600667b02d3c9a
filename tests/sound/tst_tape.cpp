// The announcement tape: loading, the group's states, stepping at both ends and the
// sounds before an announcement, with the real speech engine.
#include "SoundFixtures.h"
#include "TapeFixtures.h"
#include "TestRegistry.h"

#include "sound/mdlSndAPI.h"

#include <QTemporaryDir>
#include <QTest>

// Each test builds its own console through start(), while the list files stay in m_dir for the
// whole run. A test that writes a list there therefore uses a route number of its own, and route
// 1, written once in initTestCase(), is shared and must not be overwritten.
class TapeTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Null until start() has run, so tape() and spoken() may only be called after it, and
    // cleanup() checks the pointer first.
    std::unique_ptr<TapeConsole> m_console;

    // Ends in a slash because the file name is appended directly: folder, route, then "tp.csv".
    QString folder() const { return m_dir.path() + '/'; }
    QString sound(int index) const { return m_dir.filePath(QString("sound%1.wav").arg(index)); }

    void start(bool available = true)
    {
        m_console = std::make_unique<TapeConsole>();
        tape().InitSpeech(TapeFixtures::makeEngine(available, m_dir.filePath("voice.ini")));
    }

    void writeRoute(const QString& route, const QStringList& lines)
    {
        TapeFixtures::writeTape(folder() + route + "tp.csv", lines);
    }

    mdlQ_Tape::Tape& tape() { return m_console->tape; }
    // Empty both when nothing is being spoken and when there is no engine, so an empty result
    // proves silence only in a test that also sees speech.
    QString spoken() { return tape().Engine() ? tape().Engine()->speakingText() : QString(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The file numbers match the txtSelectSound indexes 3 to 6, so a test can compare an open
        // file with sound(index).
        for (int i = 3; i <= 6; ++i)
            SoundFixtures::writeTone(sound(i), 1000);
        // A line holds the text, the step flag and the sound flag. Only the third entry has step
        // flag 1, which nextAndBackAtBothEnds() reads back.
        writeRoute("1", {"一番目,0,0", "二番目,0,0", "三番目,1,0"});
    }

    void init() { SKIP_IN_CHILD_RUN(); }

    void cleanup()
    {
        // Speech is released while the console that holds the tape still exists. The sound
        // channels do not belong to the console, so they are closed separately; a file left open
        // would show up in the next test's OpenSoundFile() checks.
        if (m_console)
            tape().ReleaseSpeech();
        mdlSndAPI::CloseAllSounds();
        m_console.reset();
    }

    void stateTable_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<QStringList>("loads");  // routes loaded in turn
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("groupEnabled");
        QTest::addColumn<bool>("buttonsEnabled");
        QTest::addColumn<int>("count");  // -1: what an earlier load left
        QTest::newRow("unavailable") << false << QStringList{} << "音合使用不可" << false << false << -1;
        // Without speech the list is still read, giving three entries, but neither the group nor
        // the buttons become usable.
        QTest::newRow("unavailable, file still loaded") << false << QStringList{"1"} << "音合使用不可" << false << false << 3;
        QTest::newRow("available, nothing loaded") << true << QStringList{} << "音合使用可" << true << false << -1;
        QTest::newRow("ready") << true << QStringList{"1"} << "音合使用可" << true << true << 3;
        // No list is ever written for route 99, so loading it fails.
        QTest::newRow("load failed") << true << QStringList{"99"} << "音合使用可" << false << false << -1;
        // A failed load disables the group only. The buttons stay enabled and the three entries of
        // the earlier list stay counted; the next row shows that a later good load enables the
        // group again.
        QTest::newRow("ready, then load failed") << true << QStringList{"1", "99"} << "音合使用可" << false << true << 3;
        QTest::newRow("failed, then ready") << true << QStringList{"99", "1"} << "音合使用可" << true << true << 3;
    }

    void stateTable()
    {
        QFETCH(bool, available);
        QFETCH(QStringList, loads);
        start(available);
        for (const QString& route : loads)
            tape().LoadTape(folder(), route);
        QCOMPARE(tape().SpeechAvailable(), available);
        QTEST(m_console->group->title(), "caption");
        QTEST(m_console->group->isEnabled(), "groupEnabled");
        QTEST(m_console->buttonsEnabled(), "buttonsEnabled");
        QFETCH(int, count);
        // A load leaves the position at 0, before entry one, so the position is checked together
        // with the count and skipped for -1.
        if (count >= 0) {
            QCOMPARE(int(tape().GetTapeCount()), count);
            QCOMPARE(tape().GetTapePosition(), 0);
        }
    }

    void nextAndBackAtBothEnds()
    {
        start();
        tape().LoadTape(folder(), "1");
        // From position 0, back moves to entry one without speaking it. The next press then goes
        // on to entry two, so entry one is passed over in silence.
        tape().TapeBack();
        QCOMPARE(tape().GetTapePosition(), 1);
        QVERIFY(spoken().isEmpty());
        tape().TapeNext();
        QCOMPARE(tape().GetTapePosition(), 2);
        QCOMPARE(spoken(), QString("二番目"));
        tape().TapeNext();
        QCOMPARE(spoken(), QString("三番目"));
        // Speech is stopped before a press at the end of the list; otherwise the text of the
        // previous press could still be reported and the silence check would say nothing about
        // this press.
        tape().StopSpeech();
        tape().TapeNext();
        QCOMPARE(tape().GetTapePosition(), 3);
        QVERIFY(spoken().isEmpty());
        QCOMPARE(tape().GetStepFlag(tape().GetTapePosition()), std::int16_t(1));
        // Two steps back lead from entry 3 over 2 to 1, and the second press replaces the
        // announcement started by the first.
        tape().TapeBack();
        tape().TapeBack();
        QCOMPARE(tape().GetTapePosition(), 1);
        QCOMPARE(spoken(), QString("一番目"));
        tape().StopSpeech();
        tape().TapeBack();
        QCOMPARE(tape().GetTapePosition(), 1);
        QVERIFY(spoken().isEmpty());
    }

    void firstNextAfterLoadSpeaksEntryOne()
    {
        start();
        tape().LoadTape(folder(), "1");
        tape().TapeNext();
        QCOMPARE(tape().GetTapePosition(), 1);
        QCOMPARE(spoken(), QString("一番目"));
        // Loading the same list again puts the position back to 0, even though entry one has just
        // been announced.
        tape().LoadTape(folder(), "1");
        QCOMPARE(tape().GetTapePosition(), 0);
    }

    void emptyFile()
    {
        writeRoute("2", {});
        start();
        tape().LoadTape(folder(), "2");
        // An empty list counts as a successful load: the buttons are enabled with a count of 0.
        QCOMPARE(tape().GetTapeCount(), 0);
        QVERIFY(m_console->buttonsEnabled());
        tape().TapeNext();
        QCOMPARE(tape().GetTapePosition(), 0);
        // Back still moves from 0 to 1 although there is no entry one, so the flags at index 1
        // must be readable and give 0.
        tape().TapeBack();
        QCOMPARE(tape().GetTapePosition(), 1);
        QVERIFY(spoken().isEmpty());
        QCOMPARE(tape().GetStepFlag(1), std::int16_t(0));
        QCOMPARE(tape().GetSoundFlag(1), std::int16_t(0));
    }

    void reloadOfAShorterFile()
    {
        QStringList eight, five;
        // Every flag of the longer list is 1, so a value left over from it would be seen after the
        // shorter list is loaded.
        for (int i = 1; i <= 8; ++i)
            eight << QString("長い%1,1,1").arg(i);
        // The sound flag equals the entry number, so the fifth line is "短い5,0,5" and a shift by
        // one entry would be noticed.
        for (int i = 1; i <= 5; ++i)
            five << QString("短い%1,0,%2").arg(i).arg(i);
        writeRoute("3", eight);
        writeRoute("4", five);
        start();
        tape().LoadTape(folder(), "3");
        QCOMPARE(tape().GetTapeCount(), 8);
        tape().LoadTape(folder(), "4");
        QCOMPARE(tape().GetTapeCount(), 5);
        QCOMPARE(tape().GetSoundFlag(5), std::int16_t(5));
        QCOMPARE(tape().GetStepFlag(1), std::int16_t(0));
        // Entry 6 existed only in the longer list, with both flags 1. Reading 0 here shows that a
        // load clears the entries beyond its own count.
        QCOMPARE(tape().GetStepFlag(6), std::int16_t(0));
        QCOMPARE(tape().GetSoundFlag(6), std::int16_t(0));
        QCOMPARE(tape().GetSoundFlag(0), std::int16_t(0));
    }

    // From loading the list on, the entries the next presses of "送り" speak are
    // synthesised in the background, a few ahead and no more: each press then speaks
    // from the cache without a synthesis of its own.
    void nextAnnouncementsReadyBeforeThePress()
    {
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten << QString("%1番目の停留所です。,0,0").arg(i);
        writeRoute("7", ten);
        start();
        SpeechEngine* engine = tape().Engine();
        if (!engine)
            QSKIP("Open JTalk with its dictionary and voice is not installed");
        // Entries are numbered from 1 and the list from 0. The announcement is the part before the
        // first comma, so these texts must not contain a comma themselves.
        const auto text = [&ten](int entry) { return ten[entry - 1].section(',', 0, 0); };
        const auto readyFrom = [&](int first, int last) {
            for (int entry = first; entry <= last; ++entry)
                if (!engine->isPrepared(text(entry)))
                    return false;
            return true;
        };
        tape().LoadTape(folder(), "7");
        // The wait keeps the event loop running until the background work is done; checking
        // readiness earlier would depend on timing.
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isPreparing(), 60000);
        // Four entries are ready before the first press, and entry 6 lies beyond that reach.
        QVERIFY(readyFrom(1, 4));
        QVERIFY(!engine->isPrepared(text(6)));
        for (int press = 1; press <= 6; ++press) {
            const int made = engine->synthesisCount();
            tape().TapeNext();
            QCOMPARE(spoken(), text(press));
            // The one synthesis a press may start is for the entry that has just come within
            // reach, not for the one being spoken. Press 1 brings in entry 5; press 6 gives min(1,
            // 10 - 4 - 6 + 1) = 1, for entry 10, the last.
            QCOMPARE(engine->synthesisCount() - made, press < 7 ? std::min(1, 10 - 4 - press + 1) : 0);
            QTRY_VERIFY_WITH_TIMEOUT(!engine->isPreparing(), 60000);
            // The end is capped at the list's length: after press 6 the entries 7 to 10 must be
            // ready.
            QVERIFY(readyFrom(press + 1, std::min(10, press + 4)));
            tape().StopSpeech();
        }
    }

    void soundBeforeAnnouncement_data()
    {
        QTest::addColumn<bool>("fixedSound");   // Option2(2)
        QTest::addColumn<bool>("soundsSet");
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<int>("soundIndex");    // txtSelectSound index, 0 = none
        // The fixed sound, index 3, applies to next only. Otherwise flags 1 to 3 choose index flag
        // + 3, so flag 2 gives 5, and flags 0 and 4 choose none. Next plays on S3 and back on S2.
        QTest::newRow("fixed, next") << true << true << 2 << true << "S3" << 3;
        QTest::newRow("fixed, back uses the flag") << true << true << 2 << false << "S2" << 5;
        QTest::newRow("flag 1, next") << false << true << 1 << true << "S3" << 4;
        QTest::newRow("flag 3, next") << false << true << 3 << true << "S3" << 6;
        QTest::newRow("flag 2, back") << false << true << 2 << false << "S2" << 5;
        QTest::newRow("flag 0") << false << true << 0 << true << "S3" << 0;
        QTest::newRow("flag 4") << false << true << 4 << true << "S3" << 0;
        // With the fixed sound chosen but no file set, nothing is played; flag 1 is not used in
        // its place.
        QTest::newRow("fixed but not set") << true << false << 1 << true << "S3" << 0;
    }

    void soundBeforeAnnouncement()
    {
        QFETCH(bool, fixedSound);
        QFETCH(bool, soundsSet);
        QFETCH(int, flag);
        QFETCH(bool, forward);
        QFETCH(QString, channel);
        QFETCH(int, soundIndex);
        // Both entries carry the same flag, so the expected sound does not depend on which entry's
        // flag is read.
        writeRoute("5", {QString("放送一,0,%1").arg(flag), QString("放送二,0,%1").arg(flag)});
        start();
        m_console->settings.setOption2(fixedSound ? 2 : 3, true);
        // Option7(1) is the asynchronous choice, so a press does not wait for its sound to end.
        m_console->settings.setOption7(1, true);
        for (int i = 3; i <= 6; ++i)
            m_console->settings.txtSelectSound[i] = soundsSet ? sound(i) : QString();
        tape().LoadTape(folder(), "5");
        if (!forward) {
            // Two presses reach entry two, so that back lands on entry one, the text checked for
            // both directions. The sounds those presses opened on S3 are closed first, or the
            // check that the other channel is unused would fail.
            tape().TapeNext();
            tape().TapeNext();
            mdlSndAPI::CloseAllSounds();
            tape().TapeBack();
        } else {
            tape().TapeNext();
        }
        QCOMPARE(mdlSndAPI::OpenSoundFile(channel), soundIndex ? sound(soundIndex) : QString());
        QVERIFY(mdlSndAPI::OpenSoundFile(channel == "S3" ? "S2" : "S3").isEmpty());
        QCOMPARE(spoken(), QString("放送一"));
    }

    void waitForTheSound_data()
    {
        QTest::addColumn<bool>("wait");  // Option7(0)
        QTest::newRow("synchronous") << true;
        QTest::newRow("asynchronous") << false;
    }

    void waitForTheSound()
    {
        QFETCH(bool, wait);
        start();
        m_console->settings.setOption2(2, true);
        m_console->settings.setOption7(wait ? 0 : 1, true);
        m_console->settings.txtSelectSound[3] = sound(3);
        tape().LoadTape(folder(), "1");
        tape().TapeNext();
        QCOMPARE(mdlSndAPI::OpenSoundFile("S3"), sound(3));
        // When the press waits, the tone has ended by the time TapeNext() returns, though its file
        // is still open on S3. When it does not wait, the tone must still be playing here, so it
        // has to be longer than the press takes.
        QCOMPARE(mdlSndAPI::IsSoundPlaying("S3"), !wait);
        QCOMPARE(spoken(), QString("一番目"));
    }

    void malformedNumbers_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("letters") << "二番目,1x,0";
        // 32768 is one above the largest 16-bit value, 32767, and -32769 in the next row is one
        // below the smallest, -32768.
        QTest::newRow("above 16 bits") << "二番目,32768,0";
        QTest::newRow("below 16 bits") << "二番目,0,-32769";
        QTest::newRow("fraction") << "二番目,1.5,0";
    }

    void malformedNumbers()
    {
        QFETCH(QString, line);
        writeRoute("6", {"一番目,1,2", line, "三番目,0,0"});
        start();
        tape().LoadTape(folder(), "6");
        QVERIFY(!m_console->group->isEnabled());
        QVERIFY(!m_console->buttonsEnabled());
        // The count covers all three lines although reading stops at the second. The position is
        // left on the entry that could not be read, and entry one keeps the flags already taken.
        QCOMPARE(tape().GetTapeCount(), 3);
        QCOMPARE(tape().GetTapePosition(), 2);
        QCOMPARE(tape().GetSoundFlag(1), std::int16_t(2));
        QCOMPARE(tape().GetStepFlag(3), std::int16_t(0));
    }

    void fileNameCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("tp.csv") << "21tp.csv";
        QTest::newRow("Tp.csv") << "21Tp.csv";
    }

    void fileNameCase()
    {
        QFETCH(QString, name);
        // A folder for each row, so only one spelling of the name exists when the list is looked
        // for.
        QTemporaryDir dir;
        // The first text is in quotes and contains an ASCII comma. The comma must stay in the
        // announcement and the quotes must go, or the flags would be read from the wrong fields.
        TapeFixtures::writeTape(dir.filePath(name), {"\"次は、市役所前, 東口です\",0,0", "終点です,1,0"});
        start();
        tape().LoadTape(dir.path() + '/', "21");
        QCOMPARE(tape().GetTapeCount(), 2);
        QVERIFY(m_console->buttonsEnabled());
        tape().TapeNext();
        QCOMPARE(spoken(), QString("次は、市役所前, 東口です"));
    }

    // A list saved as UTF-8 by a modern editor speaks its words, not its bytes read as
    // code page 932.
    void utf8ListSpeaksItsWords_data()
    {
        QTest::addColumn<QByteArray>("bom");
        QTest::newRow("with BOM") << QByteArray("\xEF\xBB\xBF");
        // Without the mark, the encoding has to be recognised from the bytes of the text itself.
        QTest::newRow("without BOM") << QByteArray();
    }
    void utf8ListSpeaksItsWords()
    {
        QFETCH(QByteArray, bom);
        const QString greeting = QStringLiteral("ご乗車ありがとうございます。");
        // The bytes are written directly to control the mark and the line ends. An exact match
        // with the greeting later shows that the mark has not become part of the first text.
        SoundFixtures::writeBytes(folder() + "31tp.csv",
                                  bom + (greeting + QStringLiteral(",0,0\r\n次は、駅前です。,1,0\r\n")).toUtf8());
        start();
        tape().LoadTape(folder(), "31");
        QCOMPARE(tape().GetTapeCount(), 2);
        QCOMPARE(tape().GetStepFlag(2), std::int16_t(1));
        tape().TapeNext();
        QCOMPARE(spoken(), greeting);
    }
};

RUVANO_TEST(TapeTest)
#include "tst_tape.moc"
