// The monthly timetable in the started program: the main window's Times button opens it on the
// current city, and it and the automation's timetable (getTimes) never move each other.
#include "app/automationwiring.h"
#include "app/programwiring.h"
#include "app/schedulerwiring.h"
#include "calendar/timetable.h"
#include "calendar/windows/frmlist.h"
#include "engine/citysetup/frmcitysetup.h"
#include "core/common.h"
#include "core/msgbox.h"
#include "mainwindow/automation.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainload.h"
#include "mainwindow/mainrules.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/timerhub.h"
#include "scheduler/mci.h"
#include "scheduler/mcivirtual.h"
#include "programfolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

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
        Common::setMsgBoxHandler([](const QString &, int, const QString &) { return 1; });
        Mci::setBackend(std::make_unique<Mci::VirtualSoundBackend>([](const QString &) { return qint64(2000); }));
        Platform::TimerHub::instance().useVirtualTime(&clock);
        automation = new App::AutomationWiring;
        scheduler = new App::SchedulerWiring;
        form = App::WireProgram(load, {}, nullptr, *automation, *scheduler);
        loaded = load.run();
    }

    static inline Platform::VirtualClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    static inline App::AutomationWiring *automation = nullptr;
    static inline App::SchedulerWiring *scheduler = nullptr;
    static inline MainLoad::Sequence load;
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
    Times times(automation->hooks);
    const QString madrid = times.getTimes(QStringLiteral("Spain"), QStringLiteral("Madrid"), QDate(2026, 7, 1));
    ASSERT_NE(madrid, QStringLiteral("UNKNOWN"));
    TimetableList *hidden = automation->hooks.frmList();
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
    EXPECT_TRUE(madrid.startsWith(july1[6] + u',' + july1[5] + u',' + july1[4] + u',' + july1[3] + u','
                                  + july1[2] + u',' + july1[1] + u','))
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
    EXPECT_EQ(automation->hooks.frmList(), hidden);
    EXPECT_EQ(times.getTimes(QStringLiteral("Spain"), QStringLiteral("Madrid"), QDate(2026, 7, 1)), madrid);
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

    Common::Closing = true;
    form->Unload(MainWindow::FromCode);
    settle();
    EXPECT_EQ(frmList::instance(), nullptr);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(city.isNull());
}

} // namespace

int main(int argc, char **argv)
{
    return RunTestsInFreshProgramFolder(argc, argv, {{QStringLiteral("Country"), QStringLiteral("Saudi Arabia")},
                                                     {QStringLiteral("City"), QStringLiteral("Makkah")}});
}
