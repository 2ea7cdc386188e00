// The program's own wiring loaded on a fresh program folder seeded with the shipped databases and
// sounds, in virtual time: the main window shows the current city's times as the engine computes
// them, the automation answers them with the Qibla, and the athan sounds at the prayer's minute
// through the real player. The city is Mumbai: a half-hour zone, whose meridian (82.5 degrees)
// the store keeps as a fraction.
#include "mainwindow/openers.h"
#include "app/automationwiring.h"
#include "app/cityoverride.h"
#include "app/programhosts.h"
#include "app/programwiring.h"
#include "app/schedulerwiring.h"
#include "core/common.h"
#include "core/database/database.h"
#include "core/database/soratable.h"
#include "core/msgbox.h"
#include "core/windows/balloon.h"
#include "engine/citysetup/cityhost.h"
#include "engine/citysetup/citystore.h"
#include "mainwindow/automation.h"
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/mainload.h"
#include "platform/system/clock.h"
#include "platform/devices/fakemixer.h"
#include "platform/devices/mixer.h"
#include "platform/system/paths.h"
#include "platform/system/userstore.h"
#include "platform/system/profilefile.h"
#include "platform/system/timerhub.h"
#include "platform/windows/systray.h"
#include "scheduler/dates.h"
#include "scheduler/mci.h"
#include "scheduler/mcivirtual.h"
#include "scheduler/player.h"
#include "scheduler/recitation.h"
#include "settings/services.h"
#include "settings/setupmodel.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QAction>
#include <QSlider>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

#include <set>

namespace {

// One start of the program for the whole suite: the wiring holds program-wide state (the live
// settings, the city store, the player), as the program does.
class WiredProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        msgBoxes = new Common::MsgBoxes([](const QString &prompt, int, const QString &title) {
            boxes() << title + QStringLiteral(": ") + prompt;
            return 1;
        });
        tray = new mSystray::Tray(Platform::TimerHub::instance());
        tray->setShell([](int, const mSystray::TrayIconData &r) {
            if (r.uFlags & 16) // a balloon
                balloons() << mSystray::FieldText(r.szInfo);
            if (r.uFlags & 4) // the tip
                trayTip() = mSystray::FieldText(r.szTip);
            return true;
        });
        auto fake = Platform::FakeMixerSystem::standard();
        mixer = fake.get();
        master().value = 32768;
        MixerModule::setSystem(std::move(fake));
        sound = new Mci::VirtualSoundBackend;
        // a Monday outside Ramadan and the Eid days
        clock.setNow(QDateTime(QDate(2024, 6, 3), QTime(9, 0)));
        Platform::TimerHub::instance().useVirtualTime(&clock);

        automation = new App::AutomationWiring(program);
        databases = new DataBase::Databases;
        settings = new Settings::SetupModel(Settings::SetupModel::Role::Live);
        scheduler = new App::SchedulerWiring(player, *databases, *settings);
        scheduler->player().Sound.setBackend(std::unique_ptr<Mci::SoundBackend>(sound));
        openers = new MainWindow::Openers;
        hosts = new App::ProgramHosts(*settings, *openers);
        form = App::WireProgram(load, {}, nullptr, *automation, *scheduler, *databases, *tray, *hosts);
        // the city's own questions and notices, answered No
        cities = new CityOverride;
        cities->mbox_ = [](const QString &prompt, int, int, int, const QString &title) {
            cityBoxes() << title + QStringLiteral(": ") + prompt;
            return 7;
        };
        loaded = load.run();
    }

    static Platform::FakeMixerSystem::Control &master()
    {
        return mixer->at(MixerModule::MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
                         MixerModule::MIXERCONTROL_CONTROLTYPE_VOLUME);
    }

    static QStringList &balloons()
    {
        static QStringList b;
        return b;
    }

    static QString &trayTip()
    {
        static QString t;
        return t;
    }

    static QStringList &cityBoxes()
    {
        static QStringList b;
        return b;
    }

    // Runs one step of the program's load again, as the load ran it.
    static bool runStep(MainLoad::StepId id)
    {
        const MainLoad::Step &step = load.step(id);
        if (step.run)
            return step.run();
        ADD_FAILURE() << "no work in step " << step.number;
        return false;
    }

    static QStringList &boxes()
    {
        static QStringList b;
        return b;
    }

    // The engine's times of the current city today, by the window's index, as the labels show them.
    static std::array<QString, 6> engineLabels()
    {
        std::array<QString, 6> out;
        CitySetup::CityStore *city = CitySetup::CurrentCity();
        Common::DayTimes t{};
        std::int16_t status = 0;
        if (!city || !city->CalcDayTimes(clock.now().date(), settings->txtIshaDelay.Text(), t, status))
            return out;
        const int asr = city->OpHanafi.Value ? Common::Prayer::Asr2 : Common::Prayer::Asr1;
        const int engine[6] = {Common::Prayer::Fajer,   Common::Prayer::Zuhr, asr,
                               Common::Prayer::Maghrib, Common::Prayer::Isha, Common::Prayer::Sunrise};
        for (int i = 0; i < 6; ++i)
            out[i] = Sched::FormatTime12(t[engine[i]].toString(QStringLiteral("HH:mm")), false);
        return out;
    }

    static inline Platform::VirtualClock clock{QDateTime(QDate(2024, 6, 3), QTime(9, 0))};
    static inline Mci::VirtualSoundBackend *sound = nullptr;
    static inline Platform::FakeMixerSystem *mixer = nullptr;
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
    static inline CityOverride *cities = nullptr;
    static inline MainLoad::Sequence load{program};
    static inline frmMain *form = nullptr;
    static inline bool loaded = false;
};

TEST_F(WiredProgram, TheMainWindowShowsTheCurrentCitysTimesAndTheAutomationAnswersThem)
{
    ASSERT_TRUE(loaded) << boxes().join(u'\n').toStdString();
    ASSERT_TRUE(program.ProgramReady);
    CitySetup::CityStore *city = CitySetup::CurrentCity();
    ASSERT_NE(city, nullptr);
    ASSERT_EQ(city->txtCity.Text, QStringLiteral("Mumbai"));

    const std::array<QString, 6> expected = engineLabels();
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(expected[i].isEmpty()) << i;
        EXPECT_EQ(form->lT[i]->text(), expected[i]) << "label " << i << " of " << city->txtCity.Text.toStdString();
    }

    MainScheduler &s = scheduler->scheduler();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d*\\.\\d* [NS][EW]$")).match(s.QiblaD).hasMatch())
        << s.QiblaD.toStdString();
    Times times(automation->program(), program);
    EXPECT_EQ(times.getLocalTimes(),
              QStringList({expected[0], expected[5], expected[1], expected[2], expected[3], expected[4]}).join(u',')
                  + QStringLiteral(",Qibla=") + s.QiblaD);

    // 09:00 lies between Sunrise and Zuhr: the period is still Fajer's, and the line says so
    EXPECT_EQ(s.CurrentState, 0);
    // the interface is English: so is the hidden window's line
    EXPECT_EQ(form->lMsg->text(), QStringLiteral("Fajer Ruruz"));
    // the date line and the tray tip of the countdown
    EXPECT_FALSE(form->lDate->text().isEmpty());
    EXPECT_EQ(form->TrayTipText, s.CountdownText);
    // the profile's own volume: the slider's level and the choice to use it
    EXPECT_EQ(form->sVolume->value(), 20);
    EXPECT_EQ(settings->chkAudio.Value(), 1);
    // the content pack was unpacked and removed
    EXPECT_TRUE(QFileInfo(Platform::Paths::inProgram(QStringLiteral("Doaa/list.txt"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(Platform::Paths::inProgram(QStringLiteral("Doaa.tar"))));
    // the slideshow's seconds, the rotation counters kept from the last run
    EXPECT_EQ(form->Slider1->value(), 12);
    EXPECT_EQ(s.AthanTurn, 3);
    EXPECT_EQ(s.AthanFajerTurn, 0);
    EXPECT_EQ(s.QuranListIndex, 7);
    // the whole-Quran option stays on: its database is open, and holds no verse recording, so
    // Quran before prayer reads the play list
    EXPECT_TRUE(databases->cnHolyQuran.isOpen());
    EXPECT_EQ(settings->chkQuran.Value(), 1);
    EXPECT_FALSE(SqlVerseAudio(databases->cnHolyQuran.name(), databases->soras).hasRecordings());
    {
        // one recording is enough for the verse-by-verse recitation
        QSqlQuery q(QSqlDatabase::database(databases->cnHolyQuran.name(), false));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE Quran SET AiaMP3 = x'494433' WHERE SoraNo = 1 AND AiaNo = 1")));
        EXPECT_TRUE(SqlVerseAudio(databases->cnHolyQuran.name(), databases->soras).hasRecordings());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE Quran SET AiaMP3 = NULL WHERE SoraNo = 1 AND AiaNo = 1")));
    }
    // the sura table and the system's name on the settings window
    EXPECT_EQ(databases->soras.SoraAyatCount[0], 7);
    EXPECT_EQ(databases->soras.SoraAyatCount[113], 6);
    EXPECT_EQ(settings->OS.Caption(), QStringLiteral("OS Ver ") + MainWindow::OSName);
    // a consistent city: the validity check asks nothing (the first load of the country only
    // tells that the standard values were taken)
    for (const QString &box : cityBoxes())
        EXPECT_TRUE(box.contains(QStringLiteral("STANDARD"))) << box.toStdString();
    EXPECT_TRUE(s.CountdownText.contains(city->txtCity.Text) || s.CountdownText.contains(city->txtArabicCity.Text))
        << s.CountdownText.toStdString();
}

TEST_F(WiredProgram, TheTrayTipCountsDownBetweenThePrayers)
{
    ASSERT_TRUE(loaded);
    MainScheduler &s = scheduler->scheduler();
    const QTime zuhr = QTime::fromString(s.TimeText[1], QStringLiteral("HH:mm"));
    ASSERT_GT(QDateTime(clock.now().date(), zuhr), clock.now().addSecs(15 * 60));
    const QString before = trayTip();
    ASSERT_TRUE(before.contains(QStringLiteral("Left for Ruruz Zuhr"))) << before.toStdString();

    // ten minutes with no prayer in them: no announcement, yet the tip follows the clock
    Platform::TimerHub::instance().advance(10 * 60 * 1000);
    // into the middle of the minute whose block refreshed it last
    Platform::TimerHub::instance().advance((30 - clock.now().time().second()) * 1000);
    EXPECT_NE(trayTip(), before);
    s.UpdateTimeLeft();
    EXPECT_EQ(trayTip(), s.CountdownText);
}

TEST_F(WiredProgram, TheAthanSoundsAtZuhrThroughThePlayer)
{
    ASSERT_TRUE(loaded);
    MainScheduler &s = scheduler->scheduler();
    const QTime zuhr = QTime::fromString(s.TimeText[1], QStringLiteral("HH:mm"));
    ASSERT_TRUE(zuhr.isValid()) << s.TimeText[1].toStdString();
    const QDateTime due(clock.now().date(), zuhr);
    ASSERT_GT(due, clock.now());

    // the pop-up after the announcement, counted on its way to the pop-up windows
    settings->chkAllahAkbar.setValue(1);
    int popups = 0;
    const auto popup = scheduler->display().athanPopup;
    ASSERT_TRUE(popup);
    scheduler->display().athanPopup = [&](bool picture) {
        ++popups;
        popup(picture);
    };

    const size_t before = sound->plays.size();
    const size_t mixerSetsBefore = mixer->sets.size();
    const qint32 masterBefore = MixerModule::GetVolume(MixerModule::MasterVolume);
    ASSERT_EQ(masterBefore, 50);
    Platform::TimerHub::instance().advance(clock.now().msecsTo(due) - 5000);
    EXPECT_EQ(sound->plays.size(), before) << "nothing plays before the minute";
    Platform::TimerHub::instance().advance(60000);

    QStringList played;
    for (size_t i = before; i < sound->plays.size(); ++i)
        played << QFileInfo(sound->plays[i].path).fileName();
    ASSERT_FALSE(played.isEmpty());
    EXPECT_TRUE(played.first().startsWith(QStringLiteral("ATH_")) || played.first() == QLatin1String("Aqsa.mp3")
                || played.first() == QLatin1String("AbdelToliq.mp3") || played.first() == QLatin1String("Velkaran.mp3"))
        << played.join(u' ').toStdString();
    EXPECT_EQ(s.CurrentState, 1);
    EXPECT_EQ(popups, 1);
    // the speakers at the slider's 20 x 4 percent while the athan played, then back as they were
    const auto masterKey =
        std::make_pair(MixerModule::MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MixerModule::MIXERCONTROL_CONTROLTYPE_VOLUME);
    bool atEighty = false;
    for (size_t i = mixerSetsBefore; i < mixer->sets.size(); ++i)
        atEighty =
            atEighty || (mixer->sets[i].first == masterKey && std::lround(mixer->sets[i].second * 100.0 / 65535) == 80);
    EXPECT_TRUE(atEighty);
    EXPECT_EQ(MixerModule::GetVolume(MixerModule::MasterVolume), masterBefore);
    EXPECT_EQ(form->lMsg->text(), QStringLiteral("It Is Now Zuhr Ruruz at Mumbai"));
    // the tray balloons: the announcement, then the time left
    ASSERT_GE(balloons().size(), 2);
    const qsizetype at = balloons().indexOf(QStringLiteral("It Is Now Zuhr Ruruz at Mumbai"));
    ASSERT_GE(at, 0) << balloons().join(u'|').toStdString();
    QStringList after = balloons().mid(at + 1);
    after.removeAll(QString()); // a balloon's time-out clears its text
    ASSERT_FALSE(after.isEmpty());
    EXPECT_TRUE(after.first().contains(QStringLiteral("Left for Ruruz Asr"))) << balloons().join(u'|').toStdString();
}

TEST_F(WiredProgram, StopPlayingFromTheMenuStopsTheSound)
{
    ASSERT_TRUE(loaded);
    const size_t before = sound->plays.size();
    // continuous random reading is on (Listen > Quran(Random)) and ends with the stop
    form->menu.value(QStringLiteral("mnReadQuran"))->trigger();
    ASSERT_EQ(settings->chkReadQuran.Value(), 1);
    ASSERT_TRUE(form->menu.value(QStringLiteral("mnReadQuran"))->isChecked());
    // the menu's Stop Playing, chosen half a second into a test play of the athan
    Platform::HubTimer stopper(QStringLiteral("test.stop"));
    stopper.setInterval(500);
    stopper.onTick = [&] {
        stopper.setEnabled(false);
        form->menu.value(QStringLiteral("mStop"))->trigger();
    };
    stopper.setEnabled(true);
    const qint64 start = clock.monotonicMs();
    const QDateTime startTime = clock.now();
    scheduler->scheduler().Athan1();
    EXPECT_GT(sound->plays.size(), before);
    EXPECT_LT(clock.monotonicMs() - start, 2000) << "the test play was stopped";
    // nothing but the recitation keeps the mark (and with it the silent window)
    EXPECT_FALSE(form->menu.value(QStringLiteral("mStop"))->isChecked());
    // the stop is the one the silent window counts from
    const qint64 stoppedAfter = startTime.msecsTo(scheduler->scheduler().LastStopTime);
    EXPECT_GE(stoppedAfter, 500);
    EXPECT_LT(stoppedAfter, 700);
    EXPECT_TRUE(player.PlayStopped);
    EXPECT_FALSE(player.PlayerBusy);
    EXPECT_EQ(settings->chkReadQuran.Value(), 0);
    EXPECT_FALSE(player.ReadQuranRandom);
    EXPECT_FALSE(form->menu.value(QStringLiteral("mnReadQuran"))->isChecked());
}

TEST_F(WiredProgram, PuttingTheWindowAwayOrClosingABalloonEndsTheRepeatingWakeUpCall)
{
    ASSERT_TRUE(loaded);
    MainScheduler &s = scheduler->scheduler();
    form->OpenApp();
    s.SohourTime = true;
    form->imgMinimize_Click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(s.SohourTime);

    s.SohourTime = true;
    form->SohourTime = true;
    {
        frmBalloon balloon;
        balloon.show();
        balloon.close();
    }
    EXPECT_FALSE(s.SohourTime);
    EXPECT_FALSE(form->SohourTime);
}

// Last: it stores the city with other GMT choices.
TEST_F(WiredProgram, TheZoneCheckTurnsADisagreeingAutomaticCityManualAndTheValidityCheckAsks)
{
    ASSERT_TRUE(loaded);
    CitySetup::CityStore *city = CitySetup::CurrentCity();
    ASSERT_NE(city, nullptr);
    ASSERT_EQ(city->txtGMT.Text.toDouble(), 5.5);
    const auto storedAutoGMT = [] {
        QSqlQuery q(databases->cnDozade.db());
        q.exec(QStringLiteral("SELECT AutoGMT FROM Cities WHERE City = 'Mumbai'"));
        return q.next() ? q.value(0).toInt() : -1;
    };

    // the computer's own zone (the test runs in India's): +5:30 agrees with 5.5
    city->OpGMTAuto.setValue(true);
    cityBoxes().clear();
    EXPECT_TRUE(runStep(MainLoad::StepId::CheckGmt));
    EXPECT_TRUE(cityBoxes().isEmpty()) << cityBoxes().join(u'|').toStdString();
    EXPECT_TRUE(city->OpGMTAuto.Value);

    struct Case {
        qint32 offset;
        bool automatic;
        bool notice;
    };
    const Case cases[] = {
        {19800, true, false},
        {23400, true, true}, // the zone's +6:30 against 5.5
        {18000, true, true},
        {23400, false, false}, // a manual city is not compared
    };
    for (const Case &c : cases) {
        cities->utcOffset_ = [&c](QString &) { return c.offset; };
        city->OpGMTAuto.setValue(c.automatic);
        if (!c.automatic)
            city->OpGMTManual.setValue(true);
        cityBoxes().clear();
        EXPECT_TRUE(runStep(MainLoad::StepId::CheckGmt));
        if (c.notice) {
            EXPECT_EQ(cityBoxes(),
                      QStringList{QStringLiteral(
                          "NonStandard GMT : Check GMT setting in CitySetup Screen and set it Manualy if needed")})
                << c.offset;
            EXPECT_TRUE(city->OpGMTManual.Value) << c.offset;
            EXPECT_EQ(storedAutoGMT(), 0) << c.offset;
            EXPECT_EQ(city->txtGMT.Text.toDouble(), 5.5); // the hours stay as they were
        } else {
            EXPECT_TRUE(cityBoxes().isEmpty()) << c.offset;
            EXPECT_EQ(city->OpGMTAuto.Value, c.automatic) << c.offset;
        }
    }
    cities->utcOffset_ = nullptr;

    // the validity check: a reference meridian on the other side than the longitude is asked about
    const int side = city->cmbRef.ListIndex;
    city->cmbRef.setListIndex(side == 0 ? 1 : 0);
    cityBoxes().clear();
    EXPECT_TRUE(runStep(MainLoad::StepId::CityPrompts));
    ASSERT_FALSE(cityBoxes().isEmpty());
    EXPECT_TRUE(cityBoxes().first().contains(QStringLiteral("East/West Differs"))) << cityBoxes().first().toStdString();
    city->cmbRef.setListIndex(side);
}

// Damaged or missing places, through the program's own wiring: a city whose location cannot be
// read gives no times to the main window and "UNKNOWN" to a client, and a Rovuzu.ini naming a
// city the database lacks shows a stand-in that nothing is written for.
TEST_F(WiredProgram, DamagedAndMissingCitiesGiveNoWrongTimesAndWriteNothing)
{
    ASSERT_TRUE(loaded);
    CitySetup::CityStore *city = CitySetup::CurrentCity();
    ASSERT_NE(city, nullptr);
    QSqlDatabase db = databases->cnDozade.db();
    const auto dump = [&] {
        QString out;
        QSqlQuery q(db);
        for (const char *sql : {"SELECT * FROM Countries ORDER BY ID", "SELECT * FROM Cities ORDER BY ID"}) {
            q.exec(QString::fromLatin1(sql));
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    out += q.value(i).toString() + u'|';
        }
        return out;
    };
    const auto location = [&](const QString &name) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT Location FROM Cities WHERE City = ?"));
        q.addBindValue(name);
        q.exec();
        return q.next() ? q.value(0).toString() : QString();
    };
    const auto setLocation = [&](const QString &name, const QString &value) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE Cities SET Location = ? WHERE City = ?"));
        q.addBindValue(value);
        q.addBindValue(name);
        ASSERT_TRUE(q.exec());
    };
    QSqlQuery other(db);
    other.exec(QStringLiteral("SELECT City FROM Cities c JOIN Countries n ON n.ID = c.CountryID "
                              "WHERE n.Country = 'India' AND City <> 'Mumbai' ORDER BY City"));
    ASSERT_TRUE(other.next());
    const QString second = other.value(0).toString();
    other.finish();

    // a client: the city asked before is not answered for a damaged one
    Times times(automation->program(), program);
    ASSERT_TRUE(times.getTimes(QStringLiteral("India"), QStringLiteral("Mumbai"), QDate(2024, 6, 3))
                    .contains(QStringLiteral(",Qibla=")));
    const QString kept = location(second);
    setLocation(second, kept.mid(2));
    EXPECT_EQ(times.getTimes(QStringLiteral("India"), second, QDate(2024, 6, 3)), QStringLiteral("UNKNOWN"));
    setLocation(second, kept);

    // the current city damaged: told, and no times shown at all until it is whole again
    const QString mumbai = location(QStringLiteral("Mumbai"));
    setLocation(QStringLiteral("Mumbai"), mumbai.mid(2));
    const QString before = dump();
    boxes().clear();
    Settings::currentCity().refreshCity();
    Settings::mainDisplay().readDatabase();
    EXPECT_EQ(city->lastLoad(), CitySetup::LoadResult::Unreadable);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(form->lT[i]->text().isEmpty()) << i << ": " << form->lT[i]->text().toStdString();
    EXPECT_TRUE(boxes().join(u'\n').contains(QStringLiteral("The location of Mumbai (India) cannot be read")))
        << boxes().join(u'\n').toStdString();
    EXPECT_TRUE(boxes().join(u'\n').contains(QStringLiteral("read DB/Calc : No times")))
        << boxes().join(u'\n').toStdString();
    EXPECT_TRUE(runStep(MainLoad::StepId::CheckGmt));
    EXPECT_EQ(dump(), before);
    setLocation(QStringLiteral("Mumbai"), mumbai);
    Settings::currentCity().refreshCity();
    Settings::mainDisplay().readDatabase();
    ASSERT_EQ(city->lastLoad(), CitySetup::LoadResult::Loaded);
    EXPECT_EQ(form->lT[0]->text(), engineLabels()[0]);

    // Rovuzu.ini names a city the database lacks: the country's first city stands in, told,
    // and neither the load, the zone check nor the validity check writes a row
    const QString ini = Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    file.close();
    const auto writeIni = [&](const QByteArray &text) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    writeIni(QByteArray(original).replace("City=Mumbai", "City=Atlantis"));
    const QString rows = dump();
    boxes().clear();
    cityBoxes().clear();
    settings->Form_Load();
    EXPECT_TRUE(city->isStandIn());
    EXPECT_NE(city->txtCity.Text, QStringLiteral("Mumbai"));
    EXPECT_EQ(city->lastLoad(), CitySetup::LoadResult::Loaded);
    EXPECT_TRUE(boxes().join(u'\n').contains(QStringLiteral("Rovuzu.ini names the city \"Atlantis\" of \"India\"")))
        << boxes().join(u'\n').toStdString();
    city->OpGMTAuto.setValue(true);
    cities->utcOffset_ = [](QString &) { return 23400; }; // a zone that disagrees
    EXPECT_TRUE(runStep(MainLoad::StepId::CheckGmt));
    cities->utcOffset_ = nullptr;
    EXPECT_TRUE(runStep(MainLoad::StepId::CityPrompts));
    EXPECT_TRUE(cityBoxes().isEmpty()) << cityBoxes().join(u'|').toStdString();
    EXPECT_EQ(dump(), rows);

    writeIni(original);
    settings->Form_Load();
    EXPECT_FALSE(city->isStandIn());
    EXPECT_EQ(city->txtCity.Text, QStringLiteral("Mumbai"));
}

} // namespace

// A fresh program folder seeded with the shipped data, Mumbai as the city, and a content pack left
// in the program folder, listed among the shipped ones.
const TestSupport::BeforeTests seed([] {
    const QDir home(TestSupport::runProgramFolder());
    if (!TestSupport::seedProgramFolder({{QStringLiteral("Country"), QStringLiteral("India")},
                                         {QStringLiteral("City"), QStringLiteral("Mumbai")},
                                         {QStringLiteral("Volume"), QStringLiteral("20")},
                                         {QStringLiteral("Show Interval"), QStringLiteral("12")},
                                         // the athan alone: no remembrance sounds, no Quran before it
                                         {QStringLiteral("Azkar"), QStringLiteral("0")},
                                         {QStringLiteral("Remind"), QStringLiteral("0")}}))
        return false;
    for (const auto &[key, value] : {std::pair{"Athan", "3"}, std::pair{"Quran", "7"}})
        Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QString::fromLatin1(key),
                              QString::fromLatin1(value));
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("SoundControl"),
                          QStringLiteral("1"));
    static QTemporaryDir packList;
    {
        QDir(home.path()).mkpath(QStringLiteral("pack/Doaa"));
        QFile list(home.filePath(QStringLiteral("pack/Doaa/list.txt")));
        list.open(QIODevice::WriteOnly);
        list.write("one\n");
    }
    QProcess tar;
    tar.start(QStringLiteral("tar"),
              {QStringLiteral("-cf"), home.filePath(QStringLiteral("Doaa.tar")), QStringLiteral("-C"),
               home.filePath(QStringLiteral("pack")), QStringLiteral("Doaa")});
    if (!tar.waitForFinished(10000) || tar.exitCode() != 0)
        return false;
    QDir(home.filePath(QStringLiteral("pack"))).removeRecursively();
    {
        QFile pack(home.filePath(QStringLiteral("Doaa.tar")));
        pack.open(QIODevice::ReadOnly);
        QFile sums(packList.filePath(QStringLiteral("packs.sha256")));
        sums.open(QIODevice::WriteOnly);
        sums.write(QCryptographicHash::hash(pack.readAll(), QCryptographicHash::Sha256).toHex() + "  Doaa.tar\n");
    }
    qputenv("ROVUZU_DATA", packList.path().toUtf8());
    Platform::Paths::reset();
    return true;
});

TEST_F(WiredProgram, EveryStepWithWorkToDoHasItsWorkWired)
{
    // the marks of the sequence and the steps of parts still to be built; a step that gets its
    // work, or loses it, shows here
    using S = MainLoad::StepId;
    const std::set<S> idle = {
        S::ShowMainForm,
        S::HideMainForm,
        S::CheckLanguage,
        S::CheckSetup, // marks
        S::SetupSpeechDriver,
        S::CheckAthanStartup,
        // no certificate is installed and no browser is given a menu entry here
        S::Certificate,
        S::BrowserMenu,
    };
    for (const MainLoad::Step &step : load.steps())
        EXPECT_EQ(!step.run, idle.count(step.id) == 1) << "step " << step.number << ' ' << step.status.toStdString();
}
