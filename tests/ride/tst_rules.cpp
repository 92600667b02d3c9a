// The rules that decide when a ride steps: the timetable's times for every row, and the
// position rule on a recorded ride and on the cases that must never step.
#include "TestRegistry.h"
#include "RideFixtures.h"

#include "ride/PositionRule.h"
#include "ride/Timetable.h"

#include <QTest>
#include <random>

using StopsFile::Stop;
using Times = std::vector<std::optional<double>>;

Q_DECLARE_METATYPE(StopsFile::Stops)
Q_DECLARE_METATYPE(Times)

namespace {

Stop timed(std::optional<int> arrival, std::optional<int> departure, std::optional<double> km = {})
{
    Stop s;
    s.arrival = arrival;
    s.departure = departure;
    s.km = km;
    return s;
}

// The rows at which the rule stepped, following the fixes from row 0.
QList<int> stepsOver(const Fixes& fixes, const StopsFile::Stops& stops, int from = 0)
{
    PositionRule rule(stops);
    rule.setRow(from);
    QList<int> rows;
    for (const Fix& f : fixes) {
        if (rule.take(f))
            rows << rule.row();
    }
    return rows;
}

constexpr double Metre = 1.0 / 111'195;  // degrees of latitude

} // namespace

class tst_rules : public QObject {
    Q_OBJECT
private slots:
    void timetable_data()
    {
        QTest::addColumn<StopsFile::Stops>("stops");
        QTest::addColumn<int>("rows");
        QTest::addColumn<Times>("times");
        QTest::newRow("departure, else arrival")
            << StopsFile::Stops{timed(100, 130), timed(200, {})} << 2 << Times{130.0, 200.0};
        QTest::newRow("evenly between known times")
            << StopsFile::Stops{timed({}, 0), {}, {}, timed(300, {})} << 4 << Times{0.0, 100.0, 200.0, 300.0};
        QTest::newRow("by distance where every row has one")
            << StopsFile::Stops{timed({}, 0, 0.0), timed({}, {}, 3.0), timed({}, 400, 4.0)} << 3
            << Times{0.0, 300.0, 400.0};
        QTest::newRow("evenly where a distance is missing")
            << StopsFile::Stops{timed({}, 0, 0.0), timed({}, {}, 3.0), {}, timed({}, 300, 4.0)} << 4
            << Times{0.0, 100.0, 200.0, 300.0};
        QTest::newRow("no time before the first or after the last")
            << StopsFile::Stops{{}, timed({}, 60), timed({}, 120)} << 4 << Times{std::nullopt, 60.0, 120.0, std::nullopt};
        QTest::newRow("time going back is not filled across")
            << StopsFile::Stops{timed({}, 500), {}, timed({}, 100)} << 3 << Times{500.0, std::nullopt, 100.0};
        QTest::newRow("past midnight") << StopsFile::Stops{timed({}, 86000), {}, timed(87000, {})} << 3
                                       << Times{86000.0, 86500.0, 87000.0};
    }
    void timetable()
    {
        QFETCH(StopsFile::Stops, stops);
        QFETCH(int, rows);
        QFETCH(Times, times);
        QCOMPARE(Timetable::departures(stops, rows), times);
    }

    void timetableStart()
    {
        const StopsFile::Stops stops{timed(100, 160), timed({}, 300)};
        const Times times = Timetable::departures(stops, 2);
        QCOMPARE(Timetable::startOf(stops, times, 0), std::optional<double>(100));
        QCOMPARE(Timetable::startOf(stops, times, 1), std::optional<double>(300 - Timetable::StandSeconds));
        QCOMPARE(Timetable::startOf(stops, times, 2), std::nullopt);
    }

    // The recorded ride: standing, a stop driven through, a stop gone round, a lost fix.
    // One step per stop, in order, each when the bus has left the stop before.
    void recordedRideStepsOncePerStop()
    {
        const Track track = TrackFile::read(RideFixtures::path(QStringLiteral("ride.nmea")));
        QVERIFY(!track.failure);
        QCOMPARE(stepsOver(track.fixes, RideFixtures::route31()), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    }

    void positionCases_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QList<int>>("steps");
        QTest::newRow("standing with 15 m of noise") << "noise" << QList<int>{};
        QTest::newRow("leaving backwards does not step") << "backwards" << QList<int>{};
        QTest::newRow("starting between stops, then through the next") << "between" << QList<int>{1, 2};
        QTest::newRow("two stops on between fixes: one step each") << "jump" << QList<int>{1, 2};
        QTest::newRow("fixes out of range are ignored") << "range" << QList<int>{};
        QTest::newRow("a loop's last stop beside its first stretch") << "loop" << QList<int>{1, 2};
        QTest::newRow("two stops gone round: one step, not a burst") << "two missed" << QList<int>{1, 2};
    }
    void positionCases()
    {
        QFETCH(QString, what);
        QFETCH(QList<int>, steps);
        StopsFile::Stops stops = RideFixtures::route31();
        const double lat = *stops[0].latitude;
        const auto lonOf = [&](int row) { return *stops[std::size_t(row)].longitude; };
        Fixes fixes;
        if (what == "noise") {
            // Standing 14 m from the stop, wandering 15 m in every direction.
            std::mt19937 random(7);
            std::uniform_real_distribution<double> wander(-15, 15);
            for (int i = 0; i < 2000; ++i)
                fixes.push_back(RideFixtures::at(lat + (14 + wander(random)) * Metre, lonOf(0) + wander(random) * Metre));
        } else if (what == "backwards") {
            for (int m = 0; m <= 200; m += 10)
                fixes.push_back(RideFixtures::at(lat, lonOf(0) - m * Metre / std::cos(lat * M_PI / 180)));
        } else if (what == "between") {
            // Half way to stop 2, then through it and on towards stop 3.
            for (double f = 0.5; f <= 1.6; f += 0.02)
                fixes.push_back(RideFixtures::at(lat, lonOf(0) + (lonOf(1) - lonOf(0)) * f));
        } else if (what == "loop") {
            // Stop 7 lies half way between stops 1 and 2; the bus drives from stop 1 past
            // it and through stop 2 towards stop 3.
            stops[6].longitude = (lonOf(0) + lonOf(1)) / 2;
            for (double f = 0; f <= 1.5; f += 0.02)
                fixes.push_back(RideFixtures::at(lat, lonOf(0) + (lonOf(1) - lonOf(0)) * f));
        } else if (what == "two missed") {
            // From stop 1, 80 m north of stops 2 and 3, then standing at stop 4.
            fixes.push_back(RideFixtures::at(lat, lonOf(0)));
            for (double f = 0.1; f < 2.8; f += 0.05)
                fixes.push_back(RideFixtures::at(lat + 80 * Metre, lonOf(0) + (lonOf(1) - lonOf(0)) * f));
            for (int i = 0; i < 20; ++i)
                fixes.push_back(RideFixtures::at(lat + (i % 5) * Metre, lonOf(3)));
        } else if (what == "jump") {
            fixes.push_back(RideFixtures::at(lat, lonOf(0)));
            fixes.push_back(RideFixtures::at(lat, lonOf(2)));
            fixes.push_back(RideFixtures::at(lat, lonOf(2)));
        } else {
            fixes.push_back(RideFixtures::at(lat, lonOf(0)));
            fixes.push_back(RideFixtures::at(95, lonOf(3)));
            fixes.push_back(RideFixtures::at(lat, std::nan("")));
        }
        QCOMPARE(stepsOver(fixes, stops), steps);
    }

    // A row without a place: leaving the stop before for the next placed stop steps
    // to it, and the next placed stop's circle steps on from it.
    void rowsWithoutPlace()
    {
        StopsFile::Stops stops = RideFixtures::route31();
        stops[1].latitude.reset();
        stops[1].longitude.reset();
        PositionRule rule(stops);
        rule.setRow(0);
        QCOMPARE(rule.nextStop(), std::optional<int>(2));
        QVERIFY(!rule.take(RideFixtures::at(*stops[0].latitude, *stops[0].longitude)));
        QVERIFY(rule.take(RideFixtures::at(*stops[2].latitude, *stops[0].longitude + 0.0050)));
        QCOMPARE(rule.row(), 1);
        QVERIFY(rule.take(RideFixtures::at(*stops[2].latitude, *stops[2].longitude)));
        QCOMPARE(rule.row(), 2);
    }
};

RUVANO_TEST(tst_rules)
#include "tst_rules.moc"
