// The automation service answering for the shipped cities: the command-line client over the
// session bus, the hidden timetable on a copy of the shipped main database, the engine.
#include "../engine/citystore_fixture.h"
#include "calendar/citytimetable.h"
#include "calendar/timetable.h"
#include "core/common.h"
#include "core/programstate.h"
#include "mainwindow/automation.h"
#include "mainwindow/timesservice.h"
#include "platform/system/timerhub.h"

#include <QDBusConnection>
#include <QProcess>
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

TEST(AutomationCity, ShippedCitiesOverTheSessionBus)
{
    CityFixture::Env env(true);
    ASSERT_TRUE(env.shipped()) << "the shipped databases are built with the program";
    CityTimetableData data;
    TimetableSettings settings;
    settings.cmbCountry = QStringLiteral("Saudi Arabia");
    settings.cmbCity = QStringLiteral("Riyadh");
    // the shipped cities' timetable; nothing else of the program is asked for
    struct Program final : Automation::ProgramLink {
        CityTimetableData &data;
        TimetableSettings &settings;
        std::unique_ptr<TimetableList> list;
        Program(CityTimetableData &d, TimetableSettings &s) : data(d), settings(s) {}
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
    } program(data, settings);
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
    ASSERT_TRUE(damage.exec(QStringLiteral("UPDATE Cities SET Location = substr(Location, 3) WHERE City = '%1'")
                                .arg(env.makkahName())));
    const QString before = CityFixture::dump(env.db);
    EXPECT_EQ(ctl({"times", "Saudi Arabia", env.makkahName(), "2025-04-01"}), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(ctl({"times", "Saudi Arabia", env.makkahName(), "2025-03-01"}), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(CityFixture::dump(env.db), before);

    bus.unregisterService(TimesService::ServiceName);
    bus.unregisterObject(TimesService::ObjectPath);
}

} // namespace
