// The monthly timetable in the started program: the main window's Times button opens it on the
// current city, and it and the automation's timetable (getTimes) never move each other.
#include "app/automationwiring.h"
#include "app/cityoverride.h"
#include "app/programhosts.h"
#include "app/programwiring.h"
#include "app/schedulerwiring.h"
#include "core/database/database.h"
#include "calendar/timetable.h"
#include "calendar/windows/frmlist.h"
#include "engine/citysetup/citystore.h"
#include "engine/windows/frmcitysetup.h"
#include "core/common.h"
#include "core/msgbox.h"
#include "mainwindow/automation.h"
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/mainload.h"
#include "mainwindow/closing.h"
#include "mainwindow/openers.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/timerhub.h"
#include "scheduler/mainscheduler.h"
#include "scheduler/mci.h"
#include "scheduler/mcivirtual.h"
#include "scheduler/player.h"
#include "settings/services.h"
#include "settings/setupmodel.h"
#include "support/programfolder.h"
#include "support/testmain.h"
#include "platform/windows/systray.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTreeWidget>

#include <cmath>

#include <gtest/gtest.h>

namespace {

QStringList shownRow(const frmList &w, int row)
{
    QStringList out;
    if (const QTreeWidgetItem *item = w.pList->topLevelItem(row))
        for (int i = 0; i < 7; ++i)
            out << item->text(i);
    return out;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class StartedProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        msgBoxes = new Common::MsgBoxes([](const QString &, int, const QString &) { return 1; });
        Platform::TimerHub::instance().useVirtualTime(&clock);
        automation = new App::AutomationWiring(program);
        databases = new DataBase::Databases;
        tray = new mSystray::Tray(Platform::TimerHub::instance());
        settings = new Settings::SetupModel(Settings::SetupModel::Role::Live);
        scheduler = new App::SchedulerWiring(player, *databases, *settings);
        scheduler->player().Sound.setBackend(
            std::make_unique<Mci::VirtualSoundBackend>([](const QString &) { return qint64(2000); }));
        openers = new MainWindow::Openers;
        hosts = new App::ProgramHosts(*settings, *openers);
        form = App::WireProgram(load, {}, nullptr, *automation, *scheduler, *databases, *tray, *hosts);
        loaded = load.run();
    }

    static inline Platform::VirtualClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    static inline Common::MsgBoxes *msgBoxes = nullptr;
    static inline Common::ProgramState program;
    static inline App::AutomationWiring *automation = nullptr;
    static inline Common::PlayerState player;
    static inline DataBase::Databases *databases = nullptr;
    static inline mSystray::Tray *tray = nullptr;
    // the live settings, as main() owns them
    static inline Settings::SetupModel *settings = nullptr;
    static inline MainWindow::Openers *openers = nullptr;
    static inline App::SchedulerWiring *scheduler = nullptr;
    static inline App::ProgramHosts *hosts = nullptr;
    static inline MainLoad::Sequence load{program};
    static inline frmMain *form = nullptr;
    static inline bool loaded = false;
};

TEST_F(StartedProgram, TheTimesButtonOpensTheTimetableApartFromTheAutomations)
{
    ASSERT_TRUE(loaded);
    form->RefreshOpeners();
    QPushButton *button = form->buttons.value(QStringLiteral("cmdDozadeTimes"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    ASSERT_TRUE(form->menu.value(QStringLiteral("mTimes"))->isEnabled());
    button->click();
    settle();
    frmList *w = frmList::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->cmbCity1->currentText(), QStringLiteral("Makkah"));
    EXPECT_EQ(w->Combo1->currentIndex(), 2);
    ASSERT_EQ(w->pList->topLevelItemCount(), 31);
    const QStringList makkah10 = shownRow(*w, 9);

    // a client asks for another city on another day: the window still shows Makkah's March
    Times times(automation->program(), program);
    const QString madrid = times.getTimes(QStringLiteral("Spain"), QStringLiteral("Madrid"), QDate(2026, 7, 1));
    ASSERT_NE(madrid, QStringLiteral("UNKNOWN"));
    TimetableList *hidden = automation->program().frmList();
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->cmbCity1.Text(), QStringLiteral("Madrid"));
    EXPECT_EQ(w->cmbCity1->currentText(), QStringLiteral("Makkah"));
    EXPECT_EQ(w->Combo1->currentIndex(), 2);
    EXPECT_EQ(shownRow(*w, 9), makkah10);
    // the day the client got is the one the window lists for that city and month
    w->cmbCountry1->setCurrentIndex(w->cmbCountry1->findText(QStringLiteral("Spain")));
    w->cmbCity1->setCurrentIndex(w->cmbCity1->findText(QStringLiteral("Madrid")));
    w->Combo1->setCurrentIndex(6);
    const QStringList july1 = shownRow(*w, 0);
    ASSERT_EQ(july1.size(), 7);
    EXPECT_TRUE(madrid.startsWith(july1[6] + u',' + july1[5] + u',' + july1[4] + u',' + july1[3] + u',' + july1[2]
                                  + u',' + july1[1] + u','))
        << madrid.toStdString();

    // the user's choice leaves the client's next answer alone: Makkah asked, Makkah answered
    w->cmbCountry1->setCurrentIndex(w->cmbCountry1->findText(QStringLiteral("Jordan")));
    const QString again = times.getTimes(QStringLiteral("Spain"), QStringLiteral("Madrid"), QDate(2026, 7, 1));
    EXPECT_EQ(again, madrid);
    EXPECT_EQ(w->cmbCountry1->currentText(), QStringLiteral("Jordan"));

    // closing the window leaves the automation's timetable loaded
    w->imgClose_Click();
    settle();
    EXPECT_EQ(frmList::instance(), nullptr);
    EXPECT_EQ(automation->program().frmList(), hidden);
    EXPECT_EQ(times.getTimes(QStringLiteral("Spain"), QStringLiteral("Madrid"), QDate(2026, 7, 1)), madrid);
}

// Minutes after midnight on the zone's civil clock at which the sun crosses the longitude (the
// usual series for the equation of time, good to half a minute).
double civilNoon(const QDate &d, double lon, const char *zone)
{
    const double g = 2 * M_PI / 365 * (d.dayOfYear() - 1);
    const double eqt = 229.18
        * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) - 0.014615 * std::cos(2 * g)
           - 0.040849 * std::sin(2 * g));
    const double utc = 720 - 4 * lon - eqt;
    const QDateTime at = QDateTime(d, QTime(0, 0), Qt::UTC).addSecs(qint64(utc * 60));
    return utc + QTimeZone(zone).offsetFromUtc(at) / 60.0;
}

// "hh:mm am" / "hh:mm pm" as minutes after midnight
double minutesOf(const QString &shown)
{
    const QTime t = QTime::fromString(shown.left(5), QStringLiteral("hh:mm"));
    const bool pm = shown.contains(QLatin1String("pm"), Qt::CaseInsensitive) || shown.contains(QStringLiteral("م"));
    const int h = t.hour() % 12 + (pm ? 12 : 0);
    return h * 60 + t.minute();
}

TEST_F(StartedProgram, EveryRoadGivesTheCitysOwnClock)
{
    ASSERT_TRUE(loaded);
    struct Example {
        const char *country, *city;
        QDate date;
        double lon;
        const char *zone;
    };
    const Example examples[] = {
        {"Pakistan", "Karachi", QDate(2025, 9, 10), 67.0822, "Asia/Karachi"},
        {"Nigeria", "Lagos", QDate(2025, 9, 10), 3.3947, "Africa/Lagos"},
        {"Malaysia", "Kuala Lumpur", QDate(2025, 9, 10), 101.6865, "Asia/Kuala_Lumpur"},
        {"India", "New Delhi", QDate(2025, 9, 10), 77.2311, "Asia/Kolkata"},
        {"Spain", "Barcelona", QDate(2025, 9, 10), 2.159, "Europe/Madrid"},
        {"US", "New York City", QDate(2025, 1, 15), -74.006, "America/New_York"},
        {"Jordan", "Amman", QDate(2025, 1, 15), 35.945, "Asia/Amman"},
        {"UK", "London", QDate(2025, 7, 15), -0.1257, "Europe/London"},
        {"France", "Paris", QDate(2025, 7, 15), 2.3488, "Europe/Paris"},
        {"Australia", "Sydney", QDate(2025, 1, 15), 151.2073, "Australia/Sydney"},
        {"Chile", "Santiago", QDate(2025, 1, 15), -70.6483, "America/Santiago"},
        {"New Zealand", "Auckland", QDate(2025, 1, 15), 174.7633, "Pacific/Auckland"},
        // the days clocks go back: on standard time from the day's first prayer
        {"Germany", "Berlin", QDate(2025, 10, 26), 13.4105, "Europe/Berlin"},
        {"US", "New York City", QDate(2026, 11, 1), -74.006, "America/New_York"},
        {"Australia", "Sydney", QDate(2026, 4, 5), 151.2073, "Australia/Sydney"},
        // on Greenwich's clock just west of its meridian
        {"Portugal", "Lisbon", QDate(2025, 1, 15), -9.1333, "Europe/Lisbon"},
        {"Senegal", "Dakar", QDate(2025, 1, 15), -17.4441, "Africa/Dakar"},
    };
    Times times(automation->program(), program);
    Settings::SetupModel &live = *settings;
    msgBoxes->clearRecent();
    // the city's own questions (the consistency checks of an applied city), answered No
    QStringList cityBoxes;
    CityOverride cities;
    cities.mbox_ = [&](const QString &prompt, int, int, int, const QString &title) {
        cityBoxes << title + QStringLiteral(": ") + prompt;
        return 7;
    };
    for (const Example &e : examples) {
        SCOPED_TRACE(std::string(e.country) + " / " + e.city);
        const double noon = civilNoon(e.date, e.lon, e.zone);
        // a client's question, with Makkah current
        const QString answer = times.getTimes(QString::fromLatin1(e.country), QString::fromLatin1(e.city), e.date);
        const QStringList f = answer.split(u',');
        ASSERT_GE(f.size(), 7) << answer.toStdString();
        EXPECT_NEAR(minutesOf(f[2]), noon, 3) << answer.toStdString();

        // the same city chosen in the settings window and applied: the main window's times of that day
        clock.setNow(QDateTime(e.date, QTime(10, 0)));
        live.cmbCountry.setText(QString::fromLatin1(e.country));
        live.cmbCountry_Click();
        live.cmbCity.setText(QString::fromLatin1(e.city));
        ASSERT_EQ(live.cmbCity.Text(), QString::fromLatin1(e.city));
        ASSERT_TRUE(live.cmdApply_Click());
        scheduler->scheduler().readDatabase();
        const std::array<QString, 6> shown = automation->program().lT();
        // Zuhr, Asr and Maghrib as the client heard them (Fajer and Isha, missing on a summer
        // night of the north, are marked differently by the two windows)
        EXPECT_EQ(shown[1], f[2]);
        EXPECT_EQ(shown[2], f[3]);
        EXPECT_EQ(shown[3], f[4]);
        // and nothing was asked of the user on the way
        EXPECT_TRUE(msgBoxes->recent().isEmpty()) << msgBoxes->recent().last().prompt.toStdString();
        EXPECT_TRUE(cityBoxes.isEmpty()) << cityBoxes.join(u'\n').toStdString();
        cityBoxes.clear();
    }
    live.cmbCountry.setText(QStringLiteral("Saudi Arabia"));
    live.cmbCountry_Click();
    live.cmbCity.setText(QStringLiteral("Makkah"));
    Settings::currentCity().refreshCity();
    clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
}

// Invercargill on a summer evening: its Isha falls after midnight. The main window, a client's
// getTimes and the timetable window write it one way, and the running scheduler keeps the
// evening's Maghrib until that Isha, counts down to it across midnight and announces it there.
TEST_F(StartedProgram, AnIshaAfterMidnightIsOneTimeOnEveryRoadAndTheEveningsOwn)
{
    ASSERT_TRUE(loaded);
    Settings::SetupModel &live = *settings;
    const QDate day(2026, 12, 20);
    clock.setNow(QDateTime(day, QTime(19, 3)));
    live.cmbCountry.setText(QStringLiteral("New Zealand"));
    live.cmbCountry_Click();
    live.cmbCity.setText(QStringLiteral("Invercargill"));
    ASSERT_EQ(live.cmbCity.Text(), QStringLiteral("Invercargill"));
    Settings::currentCity().refreshCity();
    MainScheduler &s = scheduler->scheduler();
    s.readDatabase();
    const std::array<QString, 6> T = s.TimeText;
    ASSERT_TRUE(T[4].startsWith(QStringLiteral("00:"))) << T[4].toStdString();
    const QTime maghrib = QTime::fromString(T[3], QStringLiteral("HH:mm"));
    const QTime isha = QTime::fromString(T[4], QStringLiteral("HH:mm"));
    ASSERT_GT(maghrib, QTime(21, 0));

    // one time, one text: the main window, a client, the timetable window
    const std::array<QString, 6> shown = automation->program().lT();
    EXPECT_EQ(shown[4], T[4]);
    Times times(automation->program(), program);
    const QStringList answer =
        times.getTimes(QStringLiteral("New Zealand"), QStringLiteral("Invercargill"), day).split(u',');
    ASSERT_GE(answer.size(), 7);
    EXPECT_EQ(answer[5], T[4]);
    EXPECT_EQ(answer[0], shown[0]);
    form->buttons.value(QStringLiteral("cmdDozadeTimes"))->click();
    settle();
    frmList *w = frmList::instance();
    ASSERT_NE(w, nullptr);
    w->cmbCountry1->setCurrentIndex(w->cmbCountry1->findText(QStringLiteral("New Zealand")));
    w->cmbCity1->setCurrentIndex(w->cmbCity1->findText(QStringLiteral("Invercargill")));
    w->Combo1->setCurrentIndex(11);
    ASSERT_EQ(w->pList->topLevelItemCount(), 31);
    EXPECT_EQ(shownRow(*w, 19).value(1), T[4]);
    EXPECT_EQ(shownRow(*w, 19).value(2), shown[3]);
    w->imgClose_Click();
    settle();

    // 19:03: Asr, counting to Maghrib
    s.CheckAthanStartup();
    EXPECT_EQ(s.CurrentState, 2);
    EXPECT_EQ(s.Shape4Top, 1680);
    EXPECT_TRUE(s.CountdownText.endsWith(QStringLiteral("Left for Ruruz Maghrib  at Invercargill")))
        << s.CountdownText.toStdString();
    // 23:59: Maghrib, counting to the Isha after midnight
    clock.setNow(QDateTime(day, QTime(23, 59)));
    s.CheckAthanStartup();
    EXPECT_EQ(s.CurrentState, 3);
    const int left = QTime(0, 0).secsTo(isha) / 60 + 1;
    EXPECT_TRUE(s.CountdownText.startsWith(left >= 60 ? QString::number(left / 60) + QStringLiteral(" Hour(s) ")
                                                      : QString::number(left)
                                                   + QStringLiteral(" Minute(s)  Left for Ruruz Isha")))
        << s.CountdownText.toStdString();
    // the program's own timers over midnight to 00:05, then past the Isha
    auto &hub = Platform::TimerHub::instance();
    hub.advance(Platform::clock().now().msecsTo(QDateTime(day.addDays(1), QTime(0, 5))));
    EXPECT_NE(s.TimeText, T); // the new day's times are shown
    s.CheckAthanStartup();
    EXPECT_EQ(s.CurrentState, 3);
    EXPECT_TRUE(s.CountdownText.contains(QStringLiteral("Left for Ruruz Isha"))) << s.CountdownText.toStdString();
    hub.advance(Platform::clock().now().msecsTo(QDateTime(day.addDays(1), isha.addSecs(90))));
    EXPECT_EQ(s.CurrentState, 4);
    EXPECT_EQ(s.AthanDoneOn[4], day);
    EXPECT_EQ(s.AthanDoneAt[4], T[4]);
    EXPECT_TRUE(s.CountdownText.endsWith(QStringLiteral("Left for Ruruz Fajer  at Invercargill")))
        << s.CountdownText.toStdString();

    live.cmbCountry.setText(QStringLiteral("Saudi Arabia"));
    live.cmbCountry_Click();
    live.cmbCity.setText(QStringLiteral("Makkah"));
    Settings::currentCity().refreshCity();
    clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    hub.advance(6000);
}

TEST_F(StartedProgram, ASummerRuleThatNamesNoDayIsReportedOnTheDateLine)
{
    ASSERT_TRUE(loaded);
    CitySetup::CityStore *city = CitySetup::CurrentCity();
    ASSERT_NE(city, nullptr);
    city->chkSumEna.setValue(1);
    city->cmbSumFrom.setListIndex(0);
    city->txtSumDay1.setText(QStringLiteral("31"));
    city->txtSUMMon1.setText(QStringLiteral("4"));
    scheduler->scheduler().readDatabase();
    EXPECT_EQ(form->lDate->text(), QStringLiteral("IsSummer Error!"));
    // in red, light enough to read on the dark green skin (the reported dark red is not)
    const QColor shown(form->lDate->styleSheet().section(u':', 1).trimmed());
    ASSERT_TRUE(shown.isValid()) << form->lDate->styleSheet().toStdString();
    EXPECT_EQ(shown.hslHue(), 0);
    EXPECT_GT(shown.hslSaturation(), 128);
    EXPECT_GE(shown.lightnessF(), 0.7);
    // the next date line puts the date back in the skin's colour
    Settings::currentCity().refreshCity();
    scheduler->scheduler().SetupDate();
    EXPECT_NE(form->lDate->text(), QStringLiteral("IsSummer Error!"));
    EXPECT_TRUE(form->lDate->styleSheet().contains(QStringLiteral("#ffffff"), Qt::CaseInsensitive))
        << form->lDate->styleSheet().toStdString();
}

// A city the user makes (the settings' "Add City", the city window's boxes, "Actual GMT",
// summer time ticked, saved) takes its country's offset and summer rule: its Zuhr is the sun's
// crossing on tzdata's clock of the place, in summer and in winter and on the days around the
// change. Kosovo keeps Belgrade's clock; a Palestinian town the rule of Gaza and Hebron, whose
// summer begins on the last Saturday of March (Israel's on the Friday before).
TEST_F(StartedProgram, ACityTheUserMakesKeepsItsCountrysClock)
{
    ASSERT_TRUE(loaded);
    struct Example {
        const char *country, *shipped, *city;
        const char *lon, *lat;
        double longitude;
        const char *zone;
        QList<QDate> dates;
    };
    const Example examples[] = {
        {"Kosovo",
         "Pristina",
         "Gadime e Ulet",
         "21 12 0",
         "42 28 0",
         21.2,
         "Europe/Belgrade",
         {QDate(2026, 1, 15), QDate(2026, 7, 15), QDate(2026, 3, 28), QDate(2026, 3, 30), QDate(2026, 10, 26)}},
        {"Palestine",
         "Nablus",
         "Salfit",
         "35 10 48",
         "32 5 0",
         35.18,
         "Asia/Hebron",
         {QDate(2026, 1, 15), QDate(2026, 7, 15), QDate(2026, 3, 27), QDate(2026, 3, 30), QDate(2026, 11, 2)}},
    };
    Settings::SetupModel &live = *settings;
    Times times(automation->program(), program);
    for (const Example &e : examples) {
        SCOPED_TRACE(e.country);
        live.cmbCountry.setText(QString::fromLatin1(e.country));
        live.cmbCountry_Click();
        live.cmbCity.setText(QString::fromLatin1(e.shipped));
        ASSERT_EQ(live.cmbCity.Text(), QString::fromLatin1(e.shipped));
        Settings::currentCity().refreshCity();
        live.cmdNew_Click();
        CitySetup::CityStore *city = CitySetup::CurrentCity();
        ASSERT_NE(city, nullptr);
        ASSERT_EQ(city->txtCity.Text, QStringLiteral("CityName"));
        ASSERT_EQ(city->LCountry.Caption, QString::fromLatin1(e.country));
        city->txtCity.setText(QString::fromLatin1(e.city));
        const QStringList lon = QString::fromLatin1(e.lon).split(u' '), lat = QString::fromLatin1(e.lat).split(u' ');
        city->txtLODeg.setText(lon[0]);
        city->txtLOMin.setText(lon[1]);
        city->txtLOSec.setText(lon[2]);
        city->cmbLongitude.setListIndex(0);
        city->txtLADeg.setText(lat[0]);
        city->txtLAMin.setText(lat[1]);
        city->txtLASec.setText(lat[2]);
        city->cmbLatitude.setListIndex(0);
        city->cmdActualGMT_Click();
        city->chkRef.setValue(1);      // the meridian derived ...
        city->chkForceRef.setValue(1); // ... from that offset
        city->chkSumEna.setValue(1);
        ASSERT_TRUE(city->cmdApply_Click());
        settle();
        for (const QDate &d : e.dates) {
            const QStringList f =
                times.getTimes(QString::fromLatin1(e.country), QString::fromLatin1(e.city), d).split(u',');
            ASSERT_GE(f.size(), 7) << f.join(u',').toStdString();
            EXPECT_NEAR(minutesOf(f[2]), civilNoon(d, e.longitude, e.zone), 3)
                << d.toString(Qt::ISODate).toStdString() << ": " << f.join(u',').toStdString();
        }
    }
    live.cmbCountry.setText(QStringLiteral("Saudi Arabia"));
    live.cmbCountry_Click();
    live.cmbCity.setText(QStringLiteral("Makkah"));
    Settings::currentCity().refreshCity();
}

// Runs last: the program's end unloads the open timetable with its city window.
TEST_F(StartedProgram, TheProgramsEndUnloadsTheOpenTimetable)
{
    ASSERT_TRUE(loaded);
    form->buttons.value(QStringLiteral("cmdDozadeTimes"))->click();
    settle();
    QPointer<frmList> w = frmList::instance();
    ASSERT_TRUE(w);
    w->cmdCity->click();
    settle();
    QPointer<frmCitySetup> city = w->frm1();
    ASSERT_TRUE(city);
    EXPECT_TRUE(city->isVisible());

    program.Closing = true;
    form->Unload(MainWindow::FromCode);
    settle();
    EXPECT_EQ(frmList::instance(), nullptr);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(city.isNull());
}

} // namespace

const TestSupport::BeforeTests seed([] {
    return TestSupport::seedProgramFolder({{QStringLiteral("Country"), QStringLiteral("Saudi Arabia")},
                                           {QStringLiteral("City"), QStringLiteral("Makkah")}});
});
