// The main window as a user sees it once the program has started, in English and in Arabic, with
// today's times of Makkah read from the shipped city store by the program's own wiring. The
// pictures land in the build folder (mainwindow_english.png, mainwindow_arabic.png).
#include "app/automationwiring.h"
#include "app/programwiring.h"
#include "app/schedulerwiring.h"
#include "core/database/database.h"
#include "core/common.h"
#include "core/msgbox.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/uistate.h"
#include "engine/citysetup/citystore.h"
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/mainload.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/timerhub.h"
#include "scheduler/mci.h"
#include "scheduler/mcivirtual.h"
#include "settings/setupmodel.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage grabIn(frmMain &f, bool arabic)
{
    Settings::live().OpArabic.setValue(arabic);
    Settings::live().OpEnglish.setValue(!arabic);
    f.Form_Paint();
    f.AdjustButtons();
    Platform::TimerHub::instance().advance(2000); // a turn of the status line
    return f.grab().toImage();
}

} // namespace

TEST(MainWindowPicture, MakkahInEnglishAndArabicAfterStartUp)
{
    Common::setMsgBoxHandler([](const QString &, int, const QString &) { return 1; });
    Mci::setBackend(std::make_unique<Mci::VirtualSoundBackend>());
    Platform::VirtualClock clock(QDateTime(QDate(2024, 3, 19), QTime(13, 40)));
    Platform::TimerHub::instance().useVirtualTime(&clock);

    Common::ProgramState program;
    App::AutomationWiring automation(program);
    Common::PlayerState player;
    DataBase::Databases databases;
    App::SchedulerWiring scheduler(player, databases);
    MainLoad::Sequence load(program);
    frmMain *f = App::WireProgram(load, {}, nullptr, automation, scheduler, databases);
    ASSERT_TRUE(load.run());
    ASSERT_NE(CitySetup::CurrentCity(), nullptr);
    ASSERT_EQ(CitySetup::CurrentCity()->txtCity.Text, QStringLiteral("Makkah"));
    f->OpenApp();

    const QImage english = grabIn(*f, false);
    const int fajerLeftEnglish = f->lT[0]->x();
    ASSERT_EQ(Common::FormTag(f), QStringLiteral("English"));
    EXPECT_EQ(f->lName[0]->text(), QStringLiteral("Fajer"));
    EXPECT_TRUE(f->lMsg->text().contains(QStringLiteral("Zuhr"))) << f->lMsg->text().toStdString();
    const QImage arabic = grabIn(*f, true);
    ASSERT_EQ(Common::FormTag(f), QStringLiteral("Arabic"));
    EXPECT_EQ(f->lName[0]->text(), QStringLiteral("الفجر"));
    EXPECT_NE(f->lT[0]->x(), fajerLeftEnglish); // mirrored
    EXPECT_EQ(f->lT[0]->text(), scheduler.scheduler().lT[0].Caption);

    ASSERT_EQ(english.size(), f->size() * f->devicePixelRatio());
    EXPECT_NE(english, arabic);
    EXPECT_TRUE(english.save(QStringLiteral(ROVUZU_BUILD_DIR "/mainwindow_english.png")));
    EXPECT_TRUE(arabic.save(QStringLiteral(ROVUZU_BUILD_DIR "/mainwindow_arabic.png")));
    // every control lies inside the window, the frames' buttons inside their frames
    for (QPushButton *b : f->buttons)
        EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry())) << qPrintable(b->objectName());
    Platform::TimerHub::instance().useVirtualTime(nullptr);
}

// The shipped settings open on Makkah.
const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });
