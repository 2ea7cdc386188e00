// The calendars in the started program: the main window's Calendar button opens the month with
// the memo days of the main database, the mode switch saves the calendar setting, the Islamic
// Occasions link lists the occasions, and the tray menu's Hijri check fetches the news page set
// in Rovuzu.ini. The windows are grabbed in English and in Arabic into the build folder
// (calendar_gregorian_*.png, calendar_hijri_*.png, occasions_*.png).
#include "app/calendarwiring.h"
#include "calendar/windows/frmcalendar.h"
#include "calendar/windows/frmevents.h"
#include "core/common.h"
#include "core/database/database.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "mainwindow/windows/frmmain.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/windows/twips.h"
#include "settings/setupmodel.h"
#include "startedprogram.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The window shown again in the interface language, as the language command does.
QImage grabIn(Settings::SetupModel &settings, QWidget *w, bool arabic)
{
    settings.OpArabic.setValue(arabic);
    settings.OpEnglish.setValue(!arabic);
    w->hide();
    Common::ShowForm(w);
    settle();
    return w->grab().toImage();
}

// Every control lies inside the window.
void expectInside(QWidget *w)
{
    for (QWidget *c : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!c->isHidden()) {
            EXPECT_TRUE(w->rect().contains(c->geometry())) << qPrintable(w->objectName() + u' ' + c->objectName());
        }
}

class StartedCalendar : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        program = new StartedProgram;
        loaded = program->start(7);
        form = program->form;
    }

    static inline StartedProgram *program = nullptr;
    static inline frmMain *form = nullptr;
    static inline bool loaded = false;
};

} // namespace

TEST_F(StartedCalendar, TheCalendarButtonShowsTheMonthWithItsMemoDays)
{
    ASSERT_TRUE(loaded);
    // written as the program writes a memo's time; the last second of the 12th counts for the
    // 12th, the first of the 14th not for the 13th
    for (const char *when : {"#2024/06/12 23:59:59#", "#2024/06/14 00:00:00#"})
        program->databases.dbCMD(QStringLiteral("INSERT INTO Memos (mDate, Notify, Sound, Done, Note) VALUES (")
                                     + QString::fromLatin1(when) + QStringLiteral(", 0, 0, 0, 'memo')"),
                                 true);
    form->RefreshOpeners();
    QPushButton *cal = form->buttons.value(QStringLiteral("cmdCal"));
    ASSERT_NE(cal, nullptr);
    ASSERT_TRUE(cal->isEnabled());
    EXPECT_TRUE(form->menu.value(QStringLiteral("mCalendar"))->isEnabled());
    cal->click();
    settle();
    frmCalendar *w = frmCalendar::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Text1->text(), QStringLiteral("2024"));
    EXPECT_EQ(w->model().Combo1Index, 5);
    const auto memoOn = [w](int day) {
        for (QLabel *c : w->Label3)
            if (c->isVisible() && c->text() == QString::number(day))
                return c->styleSheet().contains(QStringLiteral("#FFFF00"));
        ADD_FAILURE() << "no cell for day " << day;
        return false;
    };
    EXPECT_TRUE(memoOn(12));
    EXPECT_FALSE(memoOn(13));
    EXPECT_TRUE(memoOn(14));
    EXPECT_FALSE(memoOn(3));

    const QImage gregEnglish = grabIn(program->settings, w, false);
    const int yearLabelEnglish = w->Label1[0]->x();
    EXPECT_EQ(w->Label1[0]->text(), QStringLiteral("Year"));
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("June"));
    expectInside(w);
    const QImage gregArabic = grabIn(program->settings, w, true);
    EXPECT_EQ(w->Label1[0]->text(), QStringLiteral("السنة"));
    EXPECT_NE(w->Label1[0]->x(), yearLabelEnglish);             // mirrored
    EXPECT_EQ(w->Label3[0]->x(), Platform::twipsToPixels(435)); // the grid keeps its places
    expectInside(w);
    EXPECT_TRUE(gregEnglish.save(QStringLiteral(ROVUZU_BUILD_DIR "/calendar_gregorian_english.png")));
    EXPECT_TRUE(gregArabic.save(QStringLiteral(ROVUZU_BUILD_DIR "/calendar_gregorian_arabic.png")));

    // the mode switch changes the program's calendar and saves it
    w->cmdMode->click();
    settle();
    EXPECT_TRUE(program->settings.opHijri.Value());
    const Platform::ProfileFile ini(Settings::SetupModel::iniPath());
    EXPECT_EQ(ini.read(QStringLiteral("Setup"), QStringLiteral("Calendar")), QStringLiteral("Hijri"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("1445")); // 3 June 2024 is in Dhu al-Qi'dah 1445
    EXPECT_EQ(w->model().Combo1Index, 10);
    const QImage hijriArabic = grabIn(program->settings, w, true);
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("ذي القعدة"));
    const QImage hijriEnglish = grabIn(program->settings, w, false);
    EXPECT_EQ(w->cmdMode->text(), QStringLiteral("Greg"));
    expectInside(w);
    EXPECT_TRUE(hijriEnglish.save(QStringLiteral(ROVUZU_BUILD_DIR "/calendar_hijri_english.png")));
    EXPECT_TRUE(hijriArabic.save(QStringLiteral(ROVUZU_BUILD_DIR "/calendar_hijri_arabic.png")));
    w->cmdMode->click();
    settle();
    EXPECT_FALSE(program->settings.opHijri.Value());
    EXPECT_EQ(w->Text1->text(), QStringLiteral("2024"));
    w->close();
    settle();
}

TEST_F(StartedCalendar, TheOccasionsLinkListsEveryOccasionWithItsNextDate)
{
    ASSERT_TRUE(loaded);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), form->Occasions->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form->Occasions, &release);
    settle();
    frmEvents *w = frmEvents::instance();
    ASSERT_NE(w, nullptr);
    const QImage english = grabIn(program->settings, w, false);
    ASSERT_EQ(w->list1->topLevelItemCount(), 52);
    // 3 June 2024 is 26 Dhu al-Qi'dah 1445: the new year is still ahead, Ramadan is next year's
    const QDate today(2024, 6, 3);
    for (int i = 0; i < w->list1->topLevelItemCount(); ++i) {
        const QDate next = QDate::fromString(w->list1->topLevelItem(i)->text(3), QStringLiteral("dd-MM-yyyy"));
        EXPECT_TRUE(next >= today && next < today.addDays(356)) << i;
    }
    EXPECT_EQ(w->list1->topLevelItem(0)->text(1), QStringLiteral("Hijri New Year"));
    EXPECT_EQ(w->list1->topLevelItem(0)->text(2), QStringLiteral("Moharam 1"));
    expectInside(w);
    const QImage arabic = grabIn(program->settings, w, true);
    EXPECT_EQ(w->list1->topLevelItem(0)->text(1), QStringLiteral("راس السنة الهجرية"));
    EXPECT_EQ(w->list1->headerItem()->text(3), QStringLiteral("تـاريخ ميلادي"));
    EXPECT_TRUE(english.save(QStringLiteral(ROVUZU_BUILD_DIR "/occasions_english.png")));
    EXPECT_TRUE(arabic.save(QStringLiteral(ROVUZU_BUILD_DIR "/occasions_arabic.png")));
    w->close();
    settle();
}

TEST_F(StartedCalendar, TheTrayMenuChecksTheHijriDateOnTheSiteSet)
{
    ASSERT_TRUE(loaded);
    QTemporaryDir site;
    QFile page(site.filePath(QStringLiteral("page.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<td id=\"DateTime\">27/11/1445 - 3/6/2024</td>");
    page.close();
    QProcess server;
    server.start(QStringLiteral("python3"), {QStringLiteral(ROVUZU_TEST_FIXTURES "/newspage_server.py"), site.path()});
    ASSERT_TRUE(server.waitForReadyRead(30000));
    const int port = QString::fromLatin1(server.readLine()).trimmed().toInt();
    Platform::ProfileFile ini(Settings::SetupModel::iniPath());
    ASSERT_TRUE(ini.write(QStringLiteral("Setup"), App::HijriSiteKeys[0], QStringLiteral("127.0.0.1:%1").arg(port)));
    const QString adjustBefore = program->settings.txtHijriAdjust.Text();

    form->RefreshOpeners();
    QAction *entry = form->menu.value(QStringLiteral("mHijriCheck"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    settle();
    // the right double-click on the tray icon runs the same check
    form->chkMsg_MouseMove(518);
    settle();
    QFile log(site.filePath(QStringLiteral("requests.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("GET / Qorvi Rovuzu\nGET / Qorvi Rovuzu\n"));
    QFile saved(Platform::Paths::inProgram(QStringLiteral("getHDate.htm")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("<td id=\"DateTime\">27/11/1445"));
    // the box offering the fix is answered "No" where no user can see it: nothing changes
    EXPECT_EQ(program->settings.txtHijriAdjust.Text(), adjustBefore);
    frmCalendar *w = frmCalendar::instance();
    ASSERT_NE(w, nullptr); // loaded for the check, not shown
    EXPECT_FALSE(w->isVisible());
    delete w;
    server.kill();
    server.waitForFinished(5000);
}

const TestSupport::BeforeTests seed([] {
    return TestSupport::seedProgramFolder({{QStringLiteral("Country"), QStringLiteral("Saudi Arabia")},
                                           {QStringLiteral("City"), QStringLiteral("Makkah")}});
});
