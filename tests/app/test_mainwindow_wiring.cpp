// The main window's Options command in the started program: the settings window, then its two
// checks (the azkar sounds, the city's GMT against the system's zone).
#include "app/cityoverride.h"
#include "core/common.h"
#include "core/msgbox.h"
#include "core/uistate.h"
#include "core/helpers/mirrors.h"
#include "core/windows/balloon.h"
#include "mainwindow/windows/frmabout.h"
#include "mainwindow/windows/linklabel.h"
#include "media/windows/frmlisten.h"
#include <QListWidget>
#include "platform/system/timerhub.h"
#include "platform/system/userstore.h"
#include "engine/citysetup/cityhost.h"
#include "mainwindow/windows/frmmain.h"
#include "platform/system/paths.h"
#include "settings/setupmodel.h"
#include "settings/windows/frmsetup.h"
#include "mainwindow/openers.h"
#include "core/windows/formhelpers.h"
#include "startedprogram.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTextEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Drives one running program through its real main window, so the tests click buttons and trigger
// menu actions and then read settings, player flags and windows. The program is started once for
// the whole suite and its pointers are static. A setting, menu mark or window that one test
// changes is therefore still changed for the next, which is why several tests end by putting
// values back. Each test asserts the start result before touching the form.
class StartedMainWindow : public ::testing::Test {
protected:
    // gtest runs this once, ahead of the suite's first test. The start result is stored instead of
    // asserted, so each test reports a failed start itself. The form is read after start() and
    // stays usable because the program object is kept until the process ends.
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

TEST_F(StartedMainWindow, OptionsPointsOutACityGmtThatDiffersFromTheSystemsZone)
{
    ASSERT_TRUE(loaded);
    form->RefreshOpeners();
    // value() gives a null pointer for an unknown name, so the null check has to come before the
    // button is used.
    QPushButton *options = form->buttons.value(QStringLiteral("cmdOptions"));
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->isEnabled());
    CityOverride cities;
    QList<Common::ShownBox> notices;
    // Answers each box with 6 at once, so the click goes on without a user. Only GMT notices are
    // kept, as Options may show other boxes too. The list is captured by reference and must
    // outlive the calls.
    cities.mbox_ = [&](const QString &prompt, int, int, int, const QString &title) {
        if (title.startsWith(QStringLiteral("NonStandard GMT")))
            notices.append({prompt, 0, title, 6});
        return 6;
    };
    // Mumbai's GMT is 5.5
    const struct {
        // Seconds east of UTC. 19800 / 3600 = 5.5 equals the city's GMT and gives no notice. 10800
        // is 3 hours, titled 300, and -12600 is -3.5 hours, titled -350: the title carries the
        // system's hours times 100, with the sign.
        qint32 offset;
        const char *title; // "" no notice
    } cases[] = {{19800, ""}, {10800, "NonStandard GMT 300"}, {-12600, "NonStandard GMT -350"}};
    for (const auto &c : cases) {
        cities.utcOffset_ = [&c](QString &) { return c.offset; };
        // Emptied before the click, so the count belongs to this offset alone.
        notices.clear();
        options->click();
        if (*c.title == 0) {
            EXPECT_TRUE(notices.isEmpty()) << c.offset;
            continue;
        }
        // Must stop the test on a wrong count, because the next lines index the first notice.
        ASSERT_EQ(notices.size(), 1) << c.offset;
        EXPECT_EQ(notices[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(notices[0].prompt, QStringLiteral("Check GMT setting in CitySetup Screen"));
    }
}

TEST_F(StartedMainWindow, OptionsSaysTheAzkarSoundsAreNotInstalledOnlyWhenAzkarIsOnWithoutThem)
{
    ASSERT_TRUE(loaded);
    form->RefreshOpeners();
    QPushButton *options = form->buttons.value(QStringLiteral("cmdOptions"));
    ASSERT_NE(options, nullptr);
    // The presence of this one file stands for the installed sounds. Renaming it takes them away
    // without losing the recording.
    const QString first = Platform::Paths::inProgram(QStringLiteral("Azkar/001.mp3"));
    const QString aside = first + QStringLiteral(".aside");
    const struct {
        const char *minutes;
        bool sounds;
        int offers;
    } cases[] = {{"5", true, 0}, {"0", false, 0}, {"5", false, 1}};
    for (const auto &c : cases) {
        if (c.sounds && !QFileInfo::exists(first))
            QFile::rename(aside, first);
        // Renames only when the state differs from what the row asks for: the second row moves the
        // file aside, and the third finds it already gone.
        if (!c.sounds && QFileInfo::exists(first))
            QFile::rename(first, aside);
        program->settings.txtAzkar.setText(QString::fromLatin1(c.minutes));
        // The setting was written directly, so the mark is brought in line by hand. setChecked()
        // does not emit triggered(), unlike a choice from the menu.
        form->menu.value(QStringLiteral("mAzkar"))
            ->setChecked(Common::BoxNumber(program->settings.txtAzkar.Text()) != 0);
        program->msgBoxes.clearRecent();
        options->click();
        int offers = 0;
        for (const Common::ShownBox &b : program->msgBoxes.recent())
            offers += b.prompt.contains(QStringLiteral("Azkar")) ? 1 : 0; // "not installed (the folder Azkar ...)"
        EXPECT_EQ(offers, c.offers) << c.minutes << " " << c.sounds;
        // the notice switches the azkar off, and Listen > Azkar shows it
        EXPECT_EQ(form->menu.value(QStringLiteral("mAzkar"))->isChecked(),
                  Common::BoxNumber(program->settings.txtAzkar.Text()) != 0)
            << c.minutes << " " << c.sounds;
        // The comparison above would also hold if the setting and the mark had both stayed on, so
        // after a notice the mark must be off as well.
        if (c.offers) {
            EXPECT_FALSE(form->menu.value(QStringLiteral("mAzkar"))->isChecked());
        }
    }
    program->settings.txtAzkar.setText(QStringLiteral("0"));
}

TEST_F(StartedMainWindow, MuteOnTopAndAboutAreReachableFromTheMenu)
{
    ASSERT_TRUE(loaded);
    form->RefreshOpeners();
    for (const char *name : {"mnMute", "mOnTop", "mAbout", "mFixStart"})
        EXPECT_TRUE(form->menu.value(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(form->cmdMute->isEnabled());

    // Muted from the menu and unmuted from the button, which shows that both act on the same
    // player flag. The round trip leaves the sound on for later tests.
    form->menu.value(QStringLiteral("mnMute"))->trigger();
    EXPECT_TRUE(program->player.MuteSound);
    EXPECT_FALSE(form->MuteLine[0]->isHidden());
    form->cmdMute->click();
    EXPECT_FALSE(program->player.MuteSound);

    form->menu.value(QStringLiteral("mOnTop"))->trigger();
    EXPECT_TRUE(Common::AlwaysOnTop);
    // Changing window flags in Qt can hide a window, so it must still be visible after the switch.
    EXPECT_TRUE(form->isVisible());
    // a box first takes the window out of topmost, through the same command
    Common::DropAlwaysOnTop();
    EXPECT_FALSE(Common::AlwaysOnTop);
    EXPECT_FALSE(form->menu.value(QStringLiteral("mOnTop"))->isChecked());

    Common::LoadMirrorSites(); // the program's start reads them before the load
    form->menu.value(QStringLiteral("mAbout"))->trigger();
    frmAbout *about = nullptr;
    // The menu action returns no window, so it is looked for among the top-level ones. Requiring
    // visibility leaves out an instance that exists but is closed.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *a = qobject_cast<frmAbout *>(w); a && a->isVisible())
            about = a;
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->Label1->address, program->settings.MirrorSite());
    // Two empty addresses would pass the equality above.
    EXPECT_FALSE(about->Label1->address.isEmpty());
    about->imgClose_Click();
}

TEST_F(StartedMainWindow, ListenAzkarTogglesAndListenAudioOpensTheLectureBrowser)
{
    ASSERT_TRUE(loaded);
    form->RefreshOpeners();
    QAction *azkar = form->menu.value(QStringLiteral("mAzkar"));
    ASSERT_NE(azkar, nullptr);
    ASSERT_TRUE(azkar->isEnabled());
    program->settings.txtAzkar.setText(QStringLiteral("10"));
    // Setting text, remembered minutes and mark must agree before the first trigger. Switching off
    // overwrites the text with 0, so the 10 expected on switching on again has to come from the
    // remembered value.
    form->AzkarMinutes = 10;
    azkar->setChecked(true);
    // the menu flips its mark before the command runs: each choice still changes the state once
    for (const bool on : {false, true, false}) {
        azkar->trigger();
        EXPECT_EQ(azkar->isChecked(), on);
        EXPECT_EQ(program->settings.txtAzkar.Text(), on ? QStringLiteral("10") : QStringLiteral("0"));
    }

    // Audio: the lecture browser at once, without the chooser of the lecture CD
    QAction *audio = form->menu.value(QStringLiteral("mLectures"));
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->isEnabled());
    audio->trigger();
    QApplication::processEvents();
    ASSERT_NE(frmListen::instance(), nullptr);
    EXPECT_TRUE(frmListen::instance()->isVisible());
    EXPECT_GE(frmListen::instance()->Lecturers->count(), 1);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmCDs *>(w) && w->isVisible()) << "the lecture-CD chooser";
    frmListen::instance()->close();
}

TEST_F(StartedMainWindow, ListenAzkarFollowsTheAzkarMinutesAppliedInTheSettingsWindow)
{
    ASSERT_TRUE(loaded);
    QAction *azkar = form->menu.value(QStringLiteral("mAzkar"));
    ASSERT_NE(azkar, nullptr);
    ASSERT_TRUE(program->openers.open(QStringLiteral("frmSetup")));
    frmSetup *setup = frmSetup::instance();
    ASSERT_NE(setup, nullptr);
    auto *minutes = setup->findChild<QLineEdit *>(QStringLiteral("txtAzkar"));
    auto *apply = setup->findChild<QPushButton *>(QStringLiteral("cmdApply"));
    ASSERT_NE(minutes, nullptr);
    ASSERT_NE(apply, nullptr);
    // Row order matters, since the remembered minutes carry over. "0" unmarks the menu, and
    // switching on gives back the 5 set below. "15" is then remembered, so the empty box, which
    // counts as off, gives 15 back. In marked rows the first trigger switches off and the text
    // becomes 0, so their last column is not compared.
    const struct {
        const char *typed;
        bool marked;
        const char *restored; // what switching the azkar on from the menu gives back
    } cases[] = {{"0", false, "5"}, {"15", true, "15"}, {"", false, "15"}, {"7", true, "7"}};
    program->settings.txtAzkar.setText(QStringLiteral("5"));
    form->AzkarMinutes = 5;
    azkar->setChecked(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Common::ShowForm(setup);
        minutes->selectAll();
        // Clears the old minutes so the typed ones replace them. For the empty row keyClicks types
        // nothing and the box stays empty.
        minutes->del();
        QTest::keyClicks(minutes, QString::fromLatin1(c.typed));
        apply->click();
        EXPECT_EQ(azkar->isChecked(), c.marked);
        // the menu turns it over from there, and back
        azkar->trigger();
        EXPECT_EQ(azkar->isChecked(), !c.marked);
        EXPECT_EQ(program->settings.txtAzkar.Text(), c.marked ? QStringLiteral("0") : QString::fromLatin1(c.restored));
        azkar->trigger();
        EXPECT_EQ(azkar->isChecked(), c.marked);
    }
    program->settings.txtAzkar.setText(QStringLiteral("0"));
    azkar->setChecked(false);
    setup->hide();
}

TEST_F(StartedMainWindow, ThePlayerFeedsTheProgressBarWhileASoundPlays)
{
    ASSERT_TRUE(loaded);
    QStringList seen;
    // The samples are taken while play() below is still running, so that call has to let timers
    // tick and return only when the sound is over.
    Platform::HubTimer sampler(QStringLiteral("test.sampler"));
    sampler.setInterval(500);
    sampler.onTick = [&] { seen << form->pBarCap->text(); };
    sampler.setEnabled(true);
    form->timesHost().play(Platform::Paths::inProgram(QStringLiteral("Iqama.mp3")), QString(), QString(), -1);
    sampler.setEnabled(false);
    // the virtual sound lasts two seconds after the player's quarter-second pause: the first
    // look finds 250 of 2000 played, 12.5 shown as 12, then the bar grows
    ASSERT_GE(seen.size(), 3) << seen.join(u' ').toStdString();
    EXPECT_EQ(seen.first(), QStringLiteral("12%"));
    // chopped(1) drops the percent sign, since toInt() would give 0 with it. Growth is strict: two
    // looks with the same figure fail. Half a second after 12%, 750 of 2000 would be 37%.
    for (int i = 1; i < seen.size(); ++i)
        EXPECT_GT(seen[i].chopped(1).toInt(), seen[i - 1].chopped(1).toInt()) << seen.join(u' ').toStdString();
    EXPECT_TRUE(form->pBarCap->text().isEmpty()); // reset at the end
    EXPECT_EQ(form->Shape3->width(), 0);
}

TEST_F(StartedMainWindow, StartUpPlacesTheDesktopEntriesOnceAndLoadsTheShippedTips)
{
    ASSERT_TRUE(loaded);
    const QString home = Platform::Paths::programFolder();
    // The program folder also serves as the home directory here, so the entries land in the test's
    // own folder.
    QFile entry(home + QStringLiteral("/.local/share/applications/rovuzu.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("Exec=" + QCoreApplication::applicationFilePath().toUtf8()));
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/.config/autostart/rovuzu.desktop")));
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/.local/share/icons/hicolor/48x48/apps/rovuzu.png")));
    // The default is empty, so a value that was not written cannot pass for 2.
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("VISTAStarter"), {}),
              QStringLiteral("2"));

    ASSERT_FALSE(form->Tips.tips().isEmpty());
    Common::MainWindowLink *link = Common::mainWindowLink();
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->hasTips());
    // Goes through the shared link instead of the form, then checks that the form's own balloon
    // appeared with a text from the loaded list.
    link->checkTip();
    ASSERT_FALSE(form->TipBalloon.isNull());
    EXPECT_TRUE(form->Tips.tips().contains(form->TipBalloon->lblText->toPlainText()));
    // the balloon's Next shows the following tip
    const int shown = form->Tips.selected;
    form->TipBalloon->cmdNext->click();
    // The index wraps: with three tips, Next on index 2 leads to 0, and with a single tip it stays
    // at 0.
    EXPECT_EQ(form->Tips.selected, (shown + 1) % form->Tips.tips().size());
    form->TipBalloon->close();
}

} // namespace

// Constructed at namespace scope, before main() runs. The GMT test depends on this city: with
// another one, 19800 would no longer be the offset that gives no notice.
const TestSupport::BeforeTests seed([] {
    return TestSupport::seedProgramFolder(
        {{QStringLiteral("Country"), QStringLiteral("India")}, {QStringLiteral("City"), QStringLiteral("Mumbai")}});
});
