// The main window as a user sees it once the program has started, in English and in Arabic, with
// today's times of Makkah read from the shipped city store by the program's own wiring and the
// first of the shipped pictures in its show. The grabs land in the build folder
// (mainwindow_english.png, mainwindow_arabic.png).
#include "mainwindow/openers.h"
#include "app/automationwiring.h"
#include "app/programhosts.h"
#include "app/programwiring.h"
#include "app/schedulerwiring.h"
#include "core/database/database.h"
#include "core/common.h"
#include "core/database/database.h"
#include "core/helpers/mirrors.h"
#include "mainwindow/windows/frmabout.h"
#include "mainwindow/windows/linklabel.h"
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
#include "scheduler/player.h"
#include "settings/setupmodel.h"
#include "support/programfolder.h"
#include "support/testmain.h"
#include "platform/windows/systray.h"

#include <QAction>
#include <QApplication>
#include <QSlider>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage grabIn(Settings::SetupModel &settings, frmMain &f, bool arabic)
{
    settings.OpArabic.setValue(arabic);
    settings.OpEnglish.setValue(!arabic);
    f.Form_Paint();
    f.AdjustButtons();
    Platform::TimerHub::instance().advance(2000); // a turn of the status line
    return f.grab().toImage();
}

} // namespace

TEST(MainWindowPicture, MakkahInEnglishAndArabicAfterStartUp)
{
    Common::MsgBoxes msgBoxes([](const QString &, int, const QString &) { return 1; });
    Platform::VirtualClock clock(QDateTime(QDate(2024, 3, 19), QTime(13, 40)));
    Platform::TimerHub::instance().useVirtualTime(&clock);

    Common::ProgramState program;
    App::AutomationWiring automation(program);
    Common::PlayerState player;
    mSystray::Tray tray{Platform::TimerHub::instance()};
    DataBase::Databases databases;
    Settings::SetupModel settings{Settings::SetupModel::Role::Live};
    App::SchedulerWiring scheduler(player, databases, settings);
    scheduler.player().Sound.setBackend(std::make_unique<Mci::VirtualSoundBackend>());
    MainWindow::Openers openers;
    App::ProgramHosts hosts(settings, openers);
    MainLoad::Sequence load(program);
    frmMain *f = App::WireProgram(load, {}, nullptr, automation, scheduler, databases, tray, hosts);
    ASSERT_TRUE(load.run());
    ASSERT_NE(CitySetup::CurrentCity(), nullptr);
    ASSERT_EQ(CitySetup::CurrentCity()->txtCity.Text, QStringLiteral("Makkah"));
    // the shipped pictures: each of them a picture with both captions, the first one up
    {
        QSqlQuery q(databases.cnDozade.db());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT img, ArabicName, EnglishName FROM Pictures ORDER BY rowid")));
        int rows = 0;
        while (q.next()) {
            ++rows;
            QImage shown;
            EXPECT_TRUE(shown.loadFromData(q.value(0).toByteArray())) << rows;
            EXPECT_GE(shown.width(), 2 * f->Image1->width() - 4) << rows; // sharp in its frame
            EXPECT_FALSE(q.value(1).toString().isEmpty()) << rows;
            EXPECT_FALSE(q.value(2).toString().isEmpty()) << rows;
        }
        EXPECT_GE(rows, 5);
    }
    f->OpenApp();
    f->ProgressBar(1, 3);     // as while a sound plays
    f->Slider1->setValue(10); // the first picture stays up while both languages are grabbed
    Platform::TimerHub::instance().advance(10000);
    ASSERT_NE(f->Image1->pixmap().cacheKey(), QPixmap().cacheKey());

    const QImage english = grabIn(settings, *f, false);
    EXPECT_EQ(f->lShow->text(), QStringLiteral("In the Name of God"));
    EXPECT_EQ(f->pBarCap->text(), QStringLiteral("33%"));
    const int fajerLeftEnglish = f->lT[0]->x();
    ASSERT_EQ(Common::FormTag(f), QStringLiteral("English"));
    EXPECT_EQ(f->lName[0]->text(), QStringLiteral("Fajer"));
    EXPECT_TRUE(f->lMsg->text().contains(QStringLiteral("Zuhr"))) << f->lMsg->text().toStdString();
    const QImage arabic = grabIn(settings, *f, true);
    ASSERT_EQ(Common::FormTag(f), QStringLiteral("Arabic"));
    EXPECT_EQ(f->lName[0]->text(), QStringLiteral("الفجر"));
    EXPECT_NE(f->lT[0]->x(), fajerLeftEnglish); // mirrored
    EXPECT_EQ(f->lT[0]->text(), scheduler.scheduler().lT[0].Caption);

    ASSERT_EQ(english.size(), f->size() * f->devicePixelRatio());
    EXPECT_NE(english, arabic);
    EXPECT_TRUE(english.save(QStringLiteral(ROVUZU_BUILD_DIR "/mainwindow_english.png")));
    EXPECT_TRUE(arabic.save(QStringLiteral(ROVUZU_BUILD_DIR "/mainwindow_arabic.png")));
    // the ticker's Arabic lines keep inside its strip: no letter touches either edge
    {
        const QImage strip = f->ScrollMsg->grab().toImage();
        for (int x : {0, strip.width() - 1})
            for (int y = 0; y < strip.height(); ++y) {
                const QRgb p = strip.pixel(x, y);
                ASSERT_LT(qBlue(p) - qRed(p), 80) << "a letter at x " << x << ", y " << y;
            }
    }
    // every control lies inside the window, the frames' buttons inside their frames
    for (QPushButton *b : f->buttons)
        EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry())) << qPrintable(b->objectName());
    for (QWidget *w : {static_cast<QWidget *>(f->Image1), static_cast<QWidget *>(f->Picture2),
                       static_cast<QWidget *>(f->pBarF), static_cast<QWidget *>(f->cmdMute)})
        EXPECT_TRUE(f->rect().contains(w->geometry())) << qPrintable(w->objectName());
    EXPECT_EQ(f->lShow->text(), QStringLiteral("بسم الله الرحمن الرحيم"));

    // the about box, from the menu, with the site the program's start reads
    Common::LoadMirrorSites();
    f->menu.value(QStringLiteral("mAbout"))->trigger();
    frmAbout *about = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *a = qobject_cast<frmAbout *>(w); a && a->isVisible())
            about = a;
    ASSERT_NE(about, nullptr);
    Platform::TimerHub::instance().advance(4000); // the credits well inside the panel
    const QImage aboutArabic = about->grab().toImage();
    EXPECT_TRUE(about->ScrollMsg->text().startsWith(QStringLiteral("بسم الله")));
    const int linkLeftArabic = about->Label1->x();
    settings.OpArabic.setValue(false);
    settings.OpEnglish.setValue(true);
    about->hide();
    about->show();
    const QImage aboutEnglish = about->grab().toImage();
    EXPECT_TRUE(about->ScrollMsg->text().startsWith(QStringLiteral("In The Name of God")));
    EXPECT_NE(about->Label1->x(), linkLeftArabic); // mirrored
    EXPECT_FALSE(about->Label1->text().isEmpty());
    EXPECT_TRUE(about->rect().contains(about->Label1->geometry()));
    EXPECT_FALSE(about->fCaption->geometry().intersects(about->imgMinimize->geometry()));
    EXPECT_EQ(about->imgClose->toolTip(), QStringLiteral(" Close"));
    EXPECT_TRUE(aboutEnglish.save(QStringLiteral(ROVUZU_BUILD_DIR "/about_english.png")));
    EXPECT_TRUE(aboutArabic.save(QStringLiteral(ROVUZU_BUILD_DIR "/about_arabic.png")));
    about->imgClose_Click();
    Platform::TimerHub::instance().useVirtualTime(nullptr);
}

// The shipped settings open on Makkah.
const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });
