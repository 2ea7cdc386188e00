// The prayer-period guide in the started program: opened by the main window's Ruruz Guide button
// and the settings window's iqama button, showing the main window's times, and the minutes typed
// into it counting for the running scheduler at once. In virtual time, every sound two seconds.
#include "mainwindow/openers.h"
#include "settings/setupmodel.h"
#include "app/automationwiring.h"
#include "app/programhosts.h"
#include "app/programwiring.h"
#include "app/schedulerwiring.h"
#include "core/database/database.h"
#include "core/common.h"
#include "core/msgbox.h"
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/mainload.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/timerhub.h"
#include "scheduler/dates.h"
#include "scheduler/mci.h"
#include "scheduler/mcivirtual.h"
#include "scheduler/player.h"
#include "scheduler/periodguide.h"
#include "scheduler/windows/frmruruz.h"
#include "settings/services.h"
#include "support/programfolder.h"
#include "support/testmain.h"
#include "platform/windows/systray.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Both tests share the one program built here, and its virtual clock only moves forward, so their
// order matters: the second test needs the clock still before Zuhr, and the first therefore leaves
// the time alone.
class StartedProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Each message box is answered with 1 by this callback, so no box waits for a user.
        msgBoxes = new Common::MsgBoxes([](const QString &, int, const QString &) { return 1; });
        sound = new Mci::VirtualSoundBackend([](const QString &) { return qint64(2000); });
        clock.setNow(QDateTime(QDate(2024, 6, 3), QTime(9, 0))); // outside Ramadan and the Eid days
        // Goes before the wiring below, so that whatever it schedules on the hub counts on the
        // virtual clock rather than on real time.
        Platform::TimerHub::instance().useVirtualTime(&clock);
        automation = new App::AutomationWiring(program);
        databases = new DataBase::Databases;
        tray = new mSystray::Tray(Platform::TimerHub::instance());
        settings = new Settings::SetupModel(Settings::SetupModel::Role::Live);
        scheduler = new App::SchedulerWiring(player, *databases, *settings);
        // The unique_ptr hands the backend over to the player. The plain pointer in sound stays
        // only for reading the list of plays and must not be deleted here.
        scheduler->player().Sound.setBackend(std::unique_ptr<Mci::SoundBackend>(sound));
        openers = new MainWindow::Openers;
        hosts = new App::ProgramHosts(*settings, *openers);
        form = App::WireProgram(load, {}, nullptr, *automation, *scheduler, *databases, *tray, *hosts);
        // The load sequence runs only after WireProgram has been given it together with the
        // objects it works with. Its result is kept for each test to assert first.
        loaded = load.run();
    }

    // The files played from now on, by name.
    static QStringList playedSince(size_t from)
    {
        // The caller takes plays.size() before moving the clock and passes it as from. With 4
        // plays so far, from is 4 and the list starts at the fifth; if nothing was played since,
        // it is empty.
        QStringList out;
        for (size_t i = from; i < sound->plays.size(); ++i)
            out << QFileInfo(sound->plays[i].path).fileName();
        return out;
    }
    // The hub takes a distance, not a moment: from 09:00 to 12:30 it is told 12600000 ms. The
    // target must not lie before the clock's present time.
    static void advanceTo(const QDateTime &t) { Platform::TimerHub::instance().advance(clock.now().msecsTo(t)); }

    static inline Platform::VirtualClock clock{QDateTime(QDate(2024, 6, 3), QTime(9, 0))};
    static inline Mci::VirtualSoundBackend *sound = nullptr;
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
    // Built from program, which for that reason is declared above it.
    static inline MainLoad::Sequence load{program};
    static inline frmMain *form = nullptr;
    static inline bool loaded = false;
};

TEST_F(StartedProgram, TheGuideOpensFromBothButtonsWithTheMainWindowsTimes)
{
    ASSERT_TRUE(loaded);
    form->RefreshOpeners();
    QPushButton *button = form->buttons.value(QStringLiteral("cmdRuruz"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    // A QPointer turns null by itself if the window is deleted, which closing it further down may
    // do. After the close the guide is looked up again through instance().
    QPointer<frmRuruz> guide = frmRuruz::instance();
    ASSERT_TRUE(guide);
    EXPECT_TRUE(guide->isVisible());

    guide->sTime_MouseMove(0); // Fajr until sunrise
    // The label's text is parsed to a time and written again with SystemTimeText, so the
    // comparison holds even where the two windows format a time differently.
    const QTime fajr = Sched::ParseTimeText(form->lT[0]->text());
    const QTime sunrise = Sched::ParseTimeText(form->lT[5]->text());
    ASSERT_TRUE(fajr.isValid()) << form->lT[0]->text().toStdString();
    EXPECT_EQ(guide->txtFrom->text(), PeriodGuide::SystemTimeText(fajr));
    EXPECT_EQ(guide->txtTo->text(), PeriodGuide::SystemTimeText(sunrise));

    // Closed first, so that the visible guide checked next is the work of showRuruz and not of the
    // button click above.
    guide->imgClose_Click();
    Settings::mainDisplay().showRuruz(); // the settings window's iqama button
    ASSERT_NE(frmRuruz::instance(), nullptr);
    EXPECT_TRUE(frmRuruz::instance()->isVisible());
}

TEST_F(StartedProgram, MinutesTypedIntoTheGuideCountForTheNextIqamaAtOnce)
{
    ASSERT_TRUE(loaded);
    MainScheduler &s = scheduler->scheduler();
    const QTime zuhr = Sched::ParseTimeText(s.TimeText[1]);
    const QTime asr = Sched::ParseTimeText(s.TimeText[2]);
    ASSERT_TRUE(zuhr.isValid() && asr.isValid());
    const QDate today = clock.now().date();
    // Were Zuhr already past, its athan would not fall within the stretch advanced below and the
    // checks on it would mean nothing.
    ASSERT_LT(clock.now(), QDateTime(today, zuhr));

    // The guide link comes from the running scheduler; through it the minutes typed below reach
    // the scheduler without a restart or a reload.
    frmRuruz *guide = frmRuruz::Open(program, scheduler->guideLink());
    ASSERT_NE(guide, nullptr);
    guide->txtIqama[1]->setText(QStringLiteral("0")); // no Zuhr iqama
    guide->txtIqama[2]->setText(QStringLiteral("3")); // the Asr iqama 3 minutes after Asr
    guide->imgClose_Click();

    size_t from = sound->plays.size();
    // Twenty minutes past Zuhr takes in the athan and leaves ample time for an iqama to show up if
    // the 0 were ignored.
    advanceTo(QDateTime(today, zuhr).addSecs(20 * 60));
    QStringList played = playedSince(from);
    EXPECT_FALSE(played.isEmpty()) << "the Zuhr athan";
    EXPECT_TRUE(played.filter(QStringLiteral("Iqama")).isEmpty()) << played.join(u' ').toStdString();

    // Counted anew, so that the sounds of Zuhr stay out of the Asr checks. The two stops, 2:30 and
    // 3:30 after Asr, enclose the expected 3:00 with half a minute on either side.
    from = sound->plays.size();
    advanceTo(QDateTime(today, asr).addSecs(2 * 60 + 30));
    EXPECT_TRUE(playedSince(from).filter(QStringLiteral("Iqama")).isEmpty()) << "not before the third minute";
    advanceTo(QDateTime(today, asr).addSecs(3 * 60 + 30));
    played = playedSince(from);
    ASSERT_FALSE(played.filter(QStringLiteral("Iqama")).isEmpty()) << played.join(u' ').toStdString();
}

} // namespace

// The city is fixed because the prayer times follow from it, and the second test relies on 09:00
// being before Zuhr.
const TestSupport::BeforeTests seed([] {
    return TestSupport::seedProgramFolder(
        {{QStringLiteral("Country"), QStringLiteral("India")}, {QStringLiteral("City"), QStringLiteral("Mumbai")}});
});
