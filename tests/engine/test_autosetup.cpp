// The automatic setup: reading the typed times, and the fit over the current city's store with
// the main window's computation stood in by the engine's own (or by a made-up one where the tie
// rules need exact control).
#include "citystore_fixture.h"

#include "engine/astronomy/cityparams.h"
#include "engine/citysetup/autosetup.h"
#include "engine/citysetup/citystore.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace CitySetup;

namespace {

// One fixed day serves all computations in these tests, so typed times and later recomputed ones
// differ only through the city's boxes.
const QDate kDay(2025, 3, 1);

// The main window's computation as the scheduler does it: the city's day from its boxes, the
// Asr of its school, "HH:mm" texts (empty for a time that does not exist).
struct EngineTimes {
    // A reference, not a copy: compute() reads whatever the boxes hold at that moment, and the
    // store must outlive this object.
    CityStore &city;
    // The order is Fajer, Zuhr, Asr, Maghrib, Isha, Sunrise, the same as in TypedTimes, so one
    // index serves both.
    std::array<QString, 6> shown;
    // Counts calls to compute(), including those whose calculation fails; a refused fit is
    // recognised by its staying 0.
    int runs = 0;
    void compute()
    {
        ++runs;
        // Cleared before the calculation, so a failure leaves six empty texts and not the times of
        // the previous candidate.
        shown = {};
        Common::DayTimes t{};
        std::int16_t status = 0;
        if (!city.CalcDayTimes(kDay, QStringLiteral("0"), t, status))
            return;
        // Picks six entries of the day's times by name and puts Sunrise last. The Asr entry
        // follows the school chosen at the time of the call, so switching the school changes
        // shown[2] only after another compute().
        const int from[6] = {Common::Prayer::Fajer,
                             Common::Prayer::Zuhr,
                             city.OpHanafi.Value ? Common::Prayer::Asr2 : Common::Prayer::Asr1,
                             Common::Prayer::Maghrib,
                             Common::Prayer::Isha,
                             Common::Prayer::Sunrise};
        for (int i = 0; i < 6; ++i)
            shown[i] = t[from[i]].toString(QStringLiteral("HH:mm"));
    }
};

class AutoSetupTest : public ::testing::Test {
protected:
    // The host must name the country and city before RefreshDB(), which loads what the host
    // answers. The two hooks then split the work: readDatabase_ recomputes from the boxes and
    // getT_ only hands out the last result, so a getT_ without a preceding readDatabase_ gives old
    // times.
    void SetUp() override
    {
        env.country = QStringLiteral("Saudi Arabia");
        env.city = QStringLiteral("Makkah");
        city.frmSource = 1;
        ASSERT_EQ(city.RefreshDB(), LoadResult::Loaded);
        env.host.readDatabase_ = [this] { engine.compute(); };
        env.host.getT_ = [this](int i) { return engine.shown[i]; };
    }
    // Turns the boxes as they stand into typed times, which gives a test input known to be
    // reachable by some setting of the city.
    TypedTimes typedFromEngine()
    {
        engine.compute();
        TypedTimes t;
        for (int i = 0; i < 6; ++i)
            t[i] = engine.shown[i];
        // Forgets the run made here, so that runs afterwards counts only what the fit itself asked
        // for.
        engine.runs = 0;
        return t;
    }
    // Reads one saved value back from the database rather than from the boxes. Table and column
    // are pasted into the SQL, so pass plain names; a row that does not exist gives an empty text.
    QString row(const char *table, const char *column, int id)
    {
        QSqlQuery q(env.db);
        q.exec(
            QStringLiteral("SELECT %1 FROM %2 WHERE ID = %3").arg(QLatin1String(column), QLatin1String(table)).arg(id));
        return q.next() ? q.value(0).toString() : QString();
    }

    // The order of these three matters: engine binds to city, and env, built first and destroyed
    // last, keeps the database and the hooks alive for both.
    CityFixture::Env env;
    CityStore city;
    EngineTimes engine{city, {}, 0};
};

// Up to four digits are filled with zeros on the left and split in the middle: "930" becomes
// "0930" and then "09:30", "5" becomes "00:05". An impossible time is still rewritten but flagged,
// as "2460" is. Texts such as "9:30" and "12345" pass unchanged and unflagged; it is
// FirstBadTypedTime that turns them down.
TEST(TypedTimes, ABoxLosingTheFocusReadsShortFormsAndRefusesImpossibleOnes)
{
    struct Case {
        const char *typed, *shown;
        bool wrong;
    } cases[] = {
        {"930", "09:30", false}, {"5", "00:05", false},     {"2460", "24:60", true}, {"1960", "19:60", true},
        {"9:30", "9:30", false}, {"12345", "12345", false}, {"", "00:00", false},    {"0415", "04:15", false},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected flag, so the check fails if the function leaves
        // the flag unset.
        bool wrong = !c.wrong;
        EXPECT_EQ(NormaliseTypedTime(QString::fromLatin1(c.typed), wrong), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(wrong, c.wrong) << c.typed;
    }
}

TEST(TypedTimes, TheFitTakesOnlyRealTimesInTheDaysOrder)
{
    // Fajer, Zuhr, Asr, Maghrib, Isha, Sunrise
    const TypedTimes good{"04:50", "12:10", "15:30", "18:05", "19:35", "06:10"};
    // The result is the index of the offending box, or -1 when all six can be used.
    EXPECT_EQ(FirstBadTypedTime(good), -1);
    struct Case {
        int box;
        const char *text;
        int bad;
    } cases[] = {
        {0, "9:30", 0},   {1, "12345", 1}, {2, "ab:cd", 2},
        {3, "24:00", 3},  {4, "19:60", 4}, {5, "04:40", 5}, // Sunrise before Fajer
        {2, "12:00", 2},                                    // Asr before Zuhr
        {4, "18:00", 4},                                    // Isha before Maghrib (and after Fajer)
        {4, "00:10", -1},                                   // Isha past midnight
    };
    for (const Case &c : cases) {
        // Each case spoils one box of a fresh copy. For Isha, 18:00 lies between Fajer 04:50 and
        // Maghrib 18:05 and is refused, while 00:10 lies before Fajer and is taken as the night
        // after.
        TypedTimes t = good;
        t[c.box] = QString::fromLatin1(c.text);
        EXPECT_EQ(FirstBadTypedTime(t), c.bad) << c.text;
    }
    // The difference does not wrap at midnight: 23:55 is minute 1435 and 00:10 is minute 10,
    // giving 1425 and not 15. An empty time gives no value instead of a number.
    EXPECT_EQ(MinutesApart(QStringLiteral("00:10"), QStringLiteral("23:55")), 1425.0f);
    EXPECT_EQ(MinutesApart(QStringLiteral("04:10"), QString()), std::nullopt);
}

TEST_F(AutoSetupTest, BadTypedTimesAreSaidAndTheCityIsUntouched)
{
    // The answer is set to agreement, so an unchanged city can only come from the refusal and not
    // from the user declining.
    env.answer = 6;
    const QString before = CityFixture::dump(env.db);
    TypedTimes t = typedFromEngine();
    t[3] = QStringLiteral("6:05");
    // An edit not yet saved: it must survive in the box and must not reach the database.
    city.txtAltitude.setText(QStringLiteral("12.5"));
    const AutoFitResult r = RunAutoFit(city, env.host, t);
    EXPECT_EQ(r.outcome, AutoFitResult::Refused);
    EXPECT_EQ(engine.runs, 0);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0], "Format Error: Rovuzu Times Format Error, Should be hh:mm");
    EXPECT_EQ(city.txtAltitude.Text, "12.5");
    EXPECT_EQ(CityFixture::dump(env.db), before);

    // The same refusal with the Arabic interface; the text is chosen on each run, so the second
    // box must end in the Arabic wording.
    env.arabic = true;
    env.boxes.clear();
    RunAutoFit(city, env.host, t);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_TRUE(env.boxes[0].endsWith(FormatErrorText(true)));
}

TEST_F(AutoSetupTest, AgreeingKeepsAFitThatGivesTheTypedTimes)
{
    // the mosque's times are those of Makkah at altitude 300 m, meridian 45, the Egyptian
    // method and the Hanafi school
    city.chkRef.setValue(0);
    city.txtRefDeg.setText(QStringLiteral("45"));
    city.txtAltitude.setText(QStringLiteral("300"));
    city.cmbMethod.setListIndex(2);
    city.OpHanafi.setValue(true);
    // Taken while the boxes hold the mosque's settings; the lines below then move the city away,
    // so the fit has to find its way back.
    const TypedTimes typed = typedFromEngine();
    // the city as the user left it
    city.txtRefDeg.setText(QStringLiteral("30"));
    city.txtAltitude.setText(QStringLiteral("0"));
    city.cmbMethod.setListIndex(7);
    city.opShafi.setValue(true);

    env.answer = 6;
    const AutoFitResult r = RunAutoFit(city, env.host, typed);
    ASSERT_EQ(r.outcome, AutoFitResult::Kept);
    // An exact count, so adding or dropping a step of the search changes this number.
    EXPECT_EQ(r.recomputations, 181);
    EXPECT_EQ(env.boxes.last(), "Auto Setup: " + FitDoneQuestion(false));
    // Different settings can give the same minutes, so the test does not demand 45 degrees and 300
    // m, only values on the search's steps of 15 degrees and 100 m.
    EXPECT_EQ(r.ref % 15, 0);
    EXPECT_EQ(r.altitude % 100, 0);
    EXPECT_TRUE(r.hanafi);
    EXPECT_FALSE(env.host.tableSource_) << "the times are calculated from now on";
    EXPECT_EQ(city.chkRef.Value, 0);
    EXPECT_EQ(city.chkOverride.Value, 0);
    engine.compute();
    for (int i : {0, 2, 3, 4, 5})
        EXPECT_EQ(engine.shown[i], typed[i]) << "time " << i;
    // saved as it now stands: the place on the city, the method and school on its country
    EXPECT_EQ(row("Cities", "Altitude", 10).toDouble(), r.altitude);
    EXPECT_EQ(row("Countries", "CalcMethod", 1).toInt(), r.method);
    // In the Shafi column 0 stands for the Hanafi school, in line with r.hanafi above.
    EXPECT_EQ(row("Countries", "Shafi", 1).toInt(), 0);
}

TEST_F(AutoSetupTest, DecliningPutsBackExactlyWhatTheCityHad)
{
    city.chkRef.setValue(0);
    // 82.5 degrees and 12.5 m lie off the search's steps, so they can come back only from what was
    // remembered, not from a candidate.
    city.txtRefDeg.setText(QStringLiteral("82.5"));
    city.txtAltitude.setText(QStringLiteral("12.5"));
    city.cmbMethod.setListIndex(0);
    city.txtTwilightDeg1.setText(QStringLiteral("16"));
    city.txtTwilightMin1.setText(QStringLiteral("30"));
    city.OpHanafi.setValue(true);
    // Set beforehand because a kept fit clears it; declining has to bring it back.
    env.host.tableSource_ = true;
    const Common::CityTexts before = city.texts();
    // Taken after the edits above, none of which is saved, so the final comparison also shows that
    // declining does not save them.
    const QString db = CityFixture::dump(env.db);

    env.answer = 7;
    const AutoFitResult r = RunAutoFit(city, env.host, typedFromEngine());
    EXPECT_EQ(r.outcome, AutoFitResult::Restored);
    const Common::CityTexts after = city.texts();
    EXPECT_EQ(after.txtRefDeg, "82.5");
    EXPECT_EQ(after.txtAltitude, "12.5");
    EXPECT_EQ(after.txtTwilightDeg1, before.txtTwilightDeg1);
    EXPECT_EQ(after.txtTwilightMin1, "30");
    EXPECT_EQ(after.txtTwilightDeg2, before.txtTwilightDeg2);
    EXPECT_EQ(city.cmbMethod.ListIndex, 0);
    EXPECT_TRUE(city.OpHanafi.Value);
    EXPECT_EQ(city.chkOverride.Value, 0);
    EXPECT_TRUE(env.host.tableSource_);
    EXPECT_EQ(CityFixture::dump(env.db), db);
}

TEST_F(AutoSetupTest, EqualCandidatesGoToTheLaterOneAndAMissingTimeNeverWins)
{
    // a made-up main window: every meridian, altitude and school gives the same times; Fajer
    // exists only for the Saudi method (an hour off), Isha is exact for every method
    env.host.readDatabase_ = [] {};
    env.host.getT_ = [this](int i) -> QString {
        switch (i) {
        case 0:
            // Against the typed 04:00 this is 60 minutes off. The other methods give no Fajer at
            // all; if that counted as no error, one of them would beat method 7.
            return city.cmbMethod.ListIndex == 7 ? QStringLiteral("05:00") : QString();
        case 1:
            return QStringLiteral("12:00");
        case 2:
            return QStringLiteral("15:00");
        case 3:
            return QStringLiteral("18:00");
        case 4:
            return QStringLiteral("19:30");
        default:
            return QStringLiteral("06:00");
        }
    };
    const TypedTimes typed{"04:00", "12:00", "15:00", "18:00", "19:30", "06:00"};
    env.answer = 7;
    const AutoFitResult r = RunAutoFit(city, env.host, typed);
    // With every meridian and altitude equally good, a later candidate replaces an earlier one,
    // which leaves the last of each: 180 degrees and 1200 m.
    EXPECT_EQ(r.ref, 180);
    EXPECT_EQ(r.altitude, 1200);
    EXPECT_EQ(r.method, 7);
    EXPECT_FALSE(r.hanafi) << "equal Asr errors choose Shafi";
}

TEST(AutoSetupShipped, TheProgramsOwnTimesKeepAHalfHourMeridianAndTheCountryRow)
{
    if (CityFixture::Env::shippedDatabase().isEmpty())
        GTEST_SKIP() << "the content is not built";
    CityFixture::Env env(true);
    ASSERT_TRUE(env.shipped());
    struct Case {
        // Degrees and minutes of the standard meridian, at 15 degrees an hour: 82:30 is 5.5 hours
        // and 86:15 is 5.75. None is a multiple of 15 degrees.
        const char *country, *city, *meridian;
    } cases[] = {
        {"India", "New Delhi", "82:30"}, {"Iran", "Tehran", "52:30"},         {"Afghanistan", "Kabul", "67:30"},
        {"Nepal", "Kathmandu", "86:15"}, {"Australia", "Adelaide", "142:30"},
    };
    for (const Case &c : cases) {
        env.country = QString::fromLatin1(c.country);
        env.city = QString::fromLatin1(c.city);
        CityStore city;
        city.frmSource = 1;
        ASSERT_EQ(city.RefreshDB(), LoadResult::Loaded) << c.city;
        // This engine and its store live for one pass of the loop, and the hooks below hold
        // references to them, so each pass must install the hooks again before the fit runs.
        EngineTimes engine{city, {}, 0};
        env.host.readDatabase_ = [&] { engine.compute(); };
        env.host.getT_ = [&](int i) { return engine.shown[i]; };
        // Checks the starting point: without the expected meridian loaded, finding it again after
        // the fit would prove nothing.
        ASSERT_EQ(city.txtRefDeg.Text + u':' + city.txtRefMin.Text, QString::fromLatin1(c.meridian)) << c.city;
        engine.compute();
        TypedTimes typed;
        for (int i = 0; i < 6; ++i)
            typed[i] = engine.shown[i];
        QSqlQuery q(env.db);
        // Read before and after the fit and compared as text; the two summer dates are cut to
        // seven characters, so "2000-03-26" counts as "2000-03".
        auto countryValues = [&] {
            q.exec(QStringLiteral("SELECT CalcMethod, Shafi, TwilightDeg1, TwilightMin1, TwilightDeg2, TwilightMin2, "
                                  "SummerEnabled, summerstart, summerend FROM Countries WHERE Country = '%1'")
                       .arg(env.country));
            QStringList v;
            if (q.next())
                for (int i = 0; i < 9; ++i)
                    v << q.value(i).toString();
            // the summer days' months only: a weekday rule's days are those of the year last
            // computed (the content's first year, or the fit's), which tzdata's release decides
            for (int i = 7; i < v.size(); ++i)
                v[i] = v[i].left(7);
            return v;
        };
        const QStringList before = countryValues();

        env.answer = 6; // "Agree !"
        const AutoFitResult r = RunAutoFit(city, env.host, typed);
        ASSERT_EQ(r.outcome, AutoFitResult::Kept) << c.city;
        EXPECT_EQ(QStringLiteral("%1:%2").arg(r.ref).arg(r.refMinutes), QString::fromLatin1(c.meridian)) << c.city;
        engine.compute();
        for (int i = 0; i < 6; ++i) {
            const std::optional<float> apart = MinutesApart(typed[i], engine.shown[i]);
            // Stops here if either time is missing, since the next line reads the value.
            ASSERT_TRUE(apart.has_value()) << c.city << " " << i;
            EXPECT_LE(*apart, 1.0f) << c.city << " time " << i << ": " << typed[i].toStdString() << " became "
                                    << engine.shown[i].toStdString();
        }
        // the country's row, which every other city of the country reads, holds what it held
        EXPECT_EQ(countryValues(), before) << c.city;
    }
}

TEST_F(AutoSetupTest, ACityWithoutAPlaceIsNotFitted)
{
    env.city = QStringLiteral("Zarqa"); // no location text
    env.country = QStringLiteral("Jordan");
    city.RefreshDB();
    // Drops any box shown while loading, so the count below covers the fit alone.
    env.boxes.clear();
    // These times are well formed and in order, so the refusal is due to the place and not to the
    // typed texts.
    const AutoFitResult r = RunAutoFit(city, env.host, {"04:50", "12:10", "15:30", "18:05", "19:35", "06:10"});
    EXPECT_EQ(r.outcome, AutoFitResult::Refused);
    EXPECT_EQ(engine.runs, 0);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0], "Auto Setup: " + NoPlaceText(false));
}

} // namespace
