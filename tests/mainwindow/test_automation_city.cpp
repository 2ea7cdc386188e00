// The automation service answering for the shipped cities: the command-line client over the
// session bus, the hidden timetable on a copy of the shipped main database, the engine.
#include "../engine/citystore_fixture.h"
#include "calendar/citytimetable.h"
#include "calendar/timetable.h"
#include "core/common.h"
#include "core/msgbox.h"
#include "core/programstate.h"
#include "mainwindow/automation.h"
#include "mainwindow/timesservice.h"
#include "platform/system/timerhub.h"

#include <QDBusConnection>
#include <QProcess>
#include <QSqlQuery>
#include <QRegularExpression>

namespace {

QString ctl(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu-ctl"), args);
    // the service lives in this process: keep serving while the client waits
    Platform::TimerHub::instance().waitUntil([&] { return p.state() == QProcess::NotRunning; }, 30000);
    p.waitForFinished(1000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The program's timetable for the automation: its own data and list, loaded on first use.
struct ShippedProgram final : Automation::ProgramLink {
    TimetableSettings settings;
    CityTimetableData data;
    std::unique_ptr<TimetableList> list;
    TimetableList *frmList() override
    {
        if (!list) {
            list = std::make_unique<TimetableList>(data, [this] { return settings; });
            list->Form_Load();
        }
        return list.get();
    }
    std::array<QString, 6> lT() override { return {}; }
    QString QiblaD() override { return {}; }
    void OpenApp() override {}
    void LookupWord(const QString &) override {}
    void DictionarySearch(const QString &) override {}
};

TEST(AutomationCity, ShippedCitiesOverTheSessionBus)
{
    CityFixture::Env env(true);
    ASSERT_TRUE(env.shipped()) << "the shipped databases are built with the program";
    ShippedProgram program;
    program.settings.cmbCountry = QStringLiteral("Saudi Arabia");
    program.settings.cmbCity = QStringLiteral("Riyadh");
    Common::ProgramState state;
    Times times(program, state);
    TimesService service(times);
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(service.registerObject(bus)) << "run under dbus-run-session";
    ASSERT_TRUE(bus.registerService(TimesService::ServiceName));
    state.ProgramReady = true;

    const QString makkah = QStringLiteral("05:23 am,06:41 am,12:33 pm,03:54 pm,06:25 pm,07:55 pm,Qibla=51.14 NW");
    EXPECT_EQ(ctl({"times", "Saudi Arabia", "Makkah", "2025-03-01"}), makkah);
    const QString madrid = ctl({"times", "SPAIN", "madrid", "2025-03-01"});
    static const QRegularExpression answer(
        QStringLiteral("^(\\d\\d:\\d\\d [ap]m,){6}Qibla=\\d{0,3}\\.\\d{0,2} SE$")); // Makkah lies south-east
    EXPECT_TRUE(answer.match(madrid).hasMatch()) << madrid.toStdString();
    EXPECT_EQ(ctl({"times", "saudi arabia", "MAKKAH", "2025-03-01"}), makkah);
    EXPECT_EQ(ctl({"times", "Spain", "Makkah", "2025-03-01"}), QStringLiteral("UNKNOWN"));

    // A city whose location text cannot be read is unknown, never the city asked before it
    // nor a place at latitude and longitude 0; nothing is written for it.
    EXPECT_TRUE(answer.match(ctl({"times", "Spain", "Madrid", "2025-04-01"})).hasMatch());
    QSqlQuery damage(env.db);
    ASSERT_TRUE(damage.exec(
        QStringLiteral("UPDATE Cities SET Location = substr(Location, 3) WHERE City = '%1'").arg(env.makkahName())));
    const QString before = CityFixture::dump(env.db);
    EXPECT_EQ(ctl({"times", "Saudi Arabia", env.makkahName(), "2025-04-01"}), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(ctl({"times", "Saudi Arabia", env.makkahName(), "2025-03-01"}), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(CityFixture::dump(env.db), before);

    bus.unregisterService(TimesService::ServiceName);
    bus.unregisterObject(TimesService::ObjectPath);
}

// What the timetable window itself lists for the city on that day, by its own handlers (the
// country, then the city, which loads the city and lists the month), with the Qibla bearing.
QString plainAnswer(TimetableList &list, const QString &country, const QString &city, const QDate &day)
{
    if (!list.cmbCountry1.setText(country))
        return QStringLiteral("UNKNOWN");
    list.cmbCountry1_Click();
    if (!list.cmbCity1.setText(city))
        return QStringLiteral("UNKNOWN");
    list.txtYear = QString::number(day.year());
    list.Combo1.ListIndex = day.month() - 1;
    list.cmbCity1_Click();
    // a month the engine cannot list whole (a day of the polar night) is no answer
    if (!list.ListMonth() || day.day() > list.pList.size())
        return QStringLiteral("UNKNOWN");
    const Common::CityParams c = Common::ReadCity(list.frm1);
    QString letters;
    const float angle =
        list.data().CalcAngle({c.lonDeg, c.lonMin, c.lonSec, c.lonWest, c.latDeg, c.latMin, c.latSec, c.latSouth},
                              {39, 49, 0, 0, 21, 26, 0, 0}, letters);
    const auto &cells = list.pList[day.day() - 1].SubItems;
    return QStringList{cells[6], cells[5], cells[4], cells[3], cells[2], cells[1]}.join(u',')
        + QStringLiteral(",Qibla=") + Automation::QiblaText(angle, letters);
}

// Whatever a client asks and in whatever order, its answer is what the timetable lists for the
// city on that day: kept months, the month's fixed table read in one go and the database's
// version read once a request change nothing. The cities cover summer-time changes in both
// hemispheres (and a city with a rule of its own), an Isha after midnight, half-hour and
// three-quarter-hour zones and nights without Isha, from the computation and from the fixed table.
TEST(AutomationCity, EveryAnswerIsWhatTheTimetableListsForThatDay)
{
    CityFixture::Env env(true);
    ASSERT_TRUE(env.shipped()) << "the shipped databases are built with the program";
    const struct Place {
        const char *country, *city;
    } places[] = {
        {"Spain", "A Coruña"},       {"UK", "London"},         {"US", "New York City"}, {"Australia", "Sydney"},
        {"Australia", "Darwin"},     {"Chile", "Santiago"},    {"India", "New Delhi"},  {"Nepal", "Kathmandu"},
        {"Iran", "Tehran"},          {"Canada", "St. John's"}, {"Norway", "Tromsø"},    {"Saudi Arabia", "Makkah"},
        {"New Zealand", "Auckland"},
    };
    const QDate days[] = {
        {2025, 1, 15},  {2025, 3, 8},  {2025, 3, 9},  {2025, 3, 10}, {2025, 3, 29},  {2025, 3, 30},
        {2025, 3, 31},  {2025, 4, 5},  {2025, 4, 6},  {2025, 4, 7},  {2025, 6, 21},  {2025, 9, 27},
        {2025, 9, 28},  {2025, 10, 4}, {2025, 10, 5}, {2025, 10, 6}, {2025, 10, 25}, {2025, 10, 26},
        {2025, 10, 27}, {2025, 11, 1}, {2025, 11, 2}, {2025, 11, 3}, {2025, 12, 31}, {2028, 2, 29},
    };
    // a fixed table for part of Spain's year, read when the data source is the table
    CityFixture::exec(env.db,
                      "INSERT INTO Calendar (Country, Month, Day, T1, t2, t3, T4, T5, Sunrise) "
                      "SELECT ID, 3, 30, '06:40', '14:30', '17:50', '20:20', '21:50', '08:08' "
                      "FROM Countries WHERE Country = 'Spain'");
    CityFixture::exec(env.db,
                      "INSERT INTO Calendar (Country, Month, Day, T1, t2, t3, T4, T5, Sunrise) "
                      "SELECT ID, 6, 21, '05:10', '14:40', '18:50', '22:40', '00:20', '07:00' "
                      "FROM Countries WHERE Country = 'Spain'");

    for (const bool fixedTable : {false, true}) {
        SCOPED_TRACE(fixedTable ? "fixed table" : "computed");
        ShippedProgram program;
        program.settings.OpDB = fixedTable;
        program.settings.cmbCountry = QStringLiteral("Saudi Arabia");
        program.settings.cmbCity = QStringLiteral("Makkah");
        Common::ProgramState state;
        state.ProgramReady = true;
        Times times(program, state);
        CityTimetableData plainData;
        TimetableSettings plainSettings = program.settings;
        TimetableList plain(plainData, [&] { return plainSettings; });
        plain.Form_Load();
        Common::MsgBoxes boxes; // the boxes the quiet scope silences
        Common::QuietBoxes quiet;

        QHash<QString, QString> expected;
        for (const Place &p : places)
            for (const QDate &d : days)
                expected.insert(QString::fromUtf8(p.city) + d.toString(Qt::ISODate),
                                plainAnswer(plain, QString::fromUtf8(p.country), QString::fromUtf8(p.city), d));
        if (!fixedTable) { // Isha after midnight, its hour "00" written as the default text
            EXPECT_TRUE(expected.value(QStringLiteral("A Coruña2025-06-21")).section(u',', 5, 5).startsWith(u"00:"))
                << expected.value(QStringLiteral("A Coruña2025-06-21")).toStdString();
        }
        // every day twice, the cities taking turns, in another case than the database's
        for (int round = 0; round < 2; ++round)
            for (const QDate &d : days)
                for (const Place &p : places) {
                    const QString country = QString::fromUtf8(p.country), city = QString::fromUtf8(p.city);
                    const QString got =
                        times.getTimes(round ? country.toUpper() : country, round ? city.toLower() : city, d);
                    ASSERT_EQ(got, expected.value(city + d.toString(Qt::ISODate)))
                        << p.city << " " << d.toString(Qt::ISODate).toStdString();
                }

        // a change of a country's summer rule by another program, and of a city's own rule by
        // this one: the months kept from before are not answered again
        const QDate july(2025, 7, 15), january(2025, 1, 15);
        const QString londonBefore = times.getTimes(QStringLiteral("UK"), QStringLiteral("London"), july);
        const QString darwinBefore = times.getTimes(QStringLiteral("Australia"), QStringLiteral("Darwin"), january);
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(env.db.databaseName());
            ASSERT_TRUE(other.open());
            QSqlQuery q(other);
            ASSERT_TRUE(q.exec(QStringLiteral("UPDATE Countries SET SummerEnabled = 0 WHERE Country = 'UK'")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        CityFixture::exec(env.db,
                          "UPDATE Cities SET SummerEnabled = -1, summerstart = '2000-10-05', "
                          "summerend = '2000-04-06', SumFromMethod = 5, SumToMethod = 5 WHERE City = 'Darwin'");
        const QString londonAfter = times.getTimes(QStringLiteral("UK"), QStringLiteral("London"), july);
        const QString darwinAfter = times.getTimes(QStringLiteral("Australia"), QStringLiteral("Darwin"), january);
        EXPECT_NE(londonAfter, londonBefore);
        EXPECT_NE(darwinAfter, darwinBefore);
        EXPECT_EQ(londonAfter, plainAnswer(plain, QStringLiteral("UK"), QStringLiteral("London"), july));
        EXPECT_EQ(darwinAfter, plainAnswer(plain, QStringLiteral("Australia"), QStringLiteral("Darwin"), january));
        CityFixture::exec(env.db, "UPDATE Countries SET SummerEnabled = -1 WHERE Country = 'UK'");
        CityFixture::exec(env.db,
                          "UPDATE Cities SET SummerEnabled = 0, SumFromMethod = 0, SumToMethod = 0 "
                          "WHERE City = 'Darwin'");
    }
}

} // namespace
