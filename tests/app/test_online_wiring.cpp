// The online services in the started program: a required sound missing at start-up brings up the
// component wizard, which fetches it from the (signed) mirror site and the start goes on; the
// settings' "download athan files" answer fetches, checks and unpacks the athan pack so that the
// chosen muezzin plays from it; the main window's Missing Files command is wired.
#include "core/helpers/mirrors.h"
#include "mainwindow/openers.h"
#include "online/windows/frmupdates.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/windows/modal.h"
#include "scheduler/mainscheduler.h"
#include "settings/setupmodel.h"
#include "startedprogram.h"
#include "support/programfolder.h"
#include "support/testmain.h"
#include "../online/signedsite.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

OnlineTest::SignedSite *g_site = nullptr;

QByteArray programFile(const char *name)
{
    QFile f(Platform::Paths::inProgram(QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(OnlineWiring, AMissingRequiredSoundIsFetchedAtStartAndTheAthanPackOnRequest)
{
    if (TestSupport::shippedFile(QStringLiteral("Velkaran.mp3")).isEmpty())
        GTEST_SKIP() << "sounds not built";
    OnlineTest::SignedSite &site = *g_site;
    site.publish(QStringLiteral("/a.mp3"), "the fetched a sound");
    site.server.route(QStringLiteral("/Ver.asp"), {{"body", QStringLiteral("Version=4.63")}});

    // the wizard is a window the user answers: the test answers it
    Platform::setShowModalsHeadless(true);
    QStringList steps;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        frmUpdates *w = frmUpdates::instance();
        if (!w || !w->isVisible() || !w->cmdNext->isEnabled())
            return;
        Platform::setShowModalsHeadless(false); // no other box of the start waits for a user
        const QString caption = w->cmdNext->text();
        if (steps.isEmpty() || steps.last() != caption) {
            steps << caption;
            w->cmdNext->click();
        }
    });
    driver.start();
    static StartedProgram *started = new StartedProgram; // lives on, as the program's windows do
    StartedProgram &program = *started;
    const bool ok = program.start();
    driver.stop();
    Platform::setShowModalsHeadless(false);
    ASSERT_TRUE(ok);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("Next"), QStringLiteral("Install"), QStringLiteral("Finish")}));
    EXPECT_EQ(programFile("a.mp3"), QByteArray("the fetched a sound"));
    EXPECT_TRUE(program.program.UpdatesChecked);
    EXPECT_FALSE(program.program.UpdatesWindowOpen);
    EXPECT_FALSE(program.program.Closing);
    EXPECT_EQ(site.server.requests().filter(QStringLiteral("GET /a.mp3 direct Qorvi Rovuzu")).size(), 1);

    // the Missing Files command: everything is in place now, so no wizard and nothing fetched
    // (the mirror choice may time the site once the program is ready)
    ASSERT_TRUE(program.openers.has(QStringLiteral("CheckMissingFiles")));
    const qsizetype before = site.server.requests().size();
    EXPECT_TRUE(program.openers.open(QStringLiteral("CheckMissingFiles")));
    EXPECT_EQ(frmUpdates::instance(), nullptr);
    for (const QString &r : site.server.requests().mid(before))
        EXPECT_TRUE(r.startsWith(QStringLiteral("GET /Ver.asp "))) << r.toStdString();

    // the athan pack: the chosen muezzin's file is missing; the answer fetches the pack
    ASSERT_TRUE(QFile::remove(Platform::Paths::inProgram(QStringLiteral("Velkaran.mp3"))));
    site.publish(QStringLiteral("/Downloads/Athan.zip"),
                 OnlineTest::makeArchive({{QStringLiteral("Velkaran.mp3"), "velkaran recitation"},
                                          {QStringLiteral("Aqsa.mp3"), "aqsa recitation"}}));
    EXPECT_EQ(program.scheduler->scheduler().neighbours().DownloadAthanPack(), SchedulerNeighbours::AthanPack::Fetched);
    EXPECT_EQ(programFile("Velkaran.mp3"), QByteArray("velkaran recitation"));
    EXPECT_EQ(programFile("Aqsa.mp3"), QByteArray("aqsa recitation"));
    // the muezzin list's "Velkaran" now plays from the pack, without a question
    program.settings.cmbAthan.setListIndex(8);
    program.msgBoxes.clearRecent();
    const QString chosen = program.scheduler->scheduler().SelectAthan(1);
    EXPECT_TRUE(chosen.endsWith(QStringLiteral("Velkaran.mp3"))) << chosen.toStdString();
    EXPECT_TRUE(program.msgBoxes.recent().isEmpty());

    // a pack whose manifest line is not what arrives: refused, the user told, nothing changed
    site.listOnly(QStringLiteral("/Downloads/Athan.zip"),
                  OnlineTest::makeArchive({{QStringLiteral("Velkaran.mp3"), "another"}}));
    program.msgBoxes.clearRecent();
    EXPECT_EQ(program.scheduler->scheduler().neighbours().DownloadAthanPack(),
              SchedulerNeighbours::AthanPack::NotFetched);
    ASSERT_FALSE(program.msgBoxes.recent().isEmpty());
    EXPECT_EQ(program.msgBoxes.recent().last().title, QStringLiteral("Athan Files"));
    EXPECT_EQ(programFile("Velkaran.mp3"), QByteArray("velkaran recitation"));
}

// A seeded program folder without its "a.mp3", the stand-in mirror as the first site and its
// key trusted.
const TestSupport::BeforeTests seed([] {
    if (!TestSupport::seedProgramFolder())
        return false;
    g_site = new OnlineTest::SignedSite;
    g_site->trustKey();
    Platform::ProfileFile ini(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")));
    ini.write(QStringLiteral("Mirrors"), QStringLiteral("Site0"), g_site->server.base());
    ini.write(QStringLiteral("Setup"), QStringLiteral("Mirror Site"), QStringLiteral("0"));
    QFile::remove(Platform::Paths::inProgram(QStringLiteral("a.mp3")));
    Common::LoadMirrorSites(); // as the program's start does before the main window loads
    return true;
});
