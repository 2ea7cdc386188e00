// The missing-component check and its wizard: when the wizard shows, and a run through its
// three steps against the signed stand-in site; the windows pictured in both languages
// (online_updates_*.png, online_download_*.png in the build folder).
#include "core/helpers/sitenotice.h"
#include "core/programstate.h"
#include "core/windows/mbox.h"
#include "core/uistate.h"
#include "online/packs.h"
#include "online/updates.h"
#include "online/windows/frmdownload.h"
#include "online/windows/frmupdates.h"
#include "platform/system/paths.h"
#include "platform/windows/modal.h"
#include "quiethost.h"
#include "signedsite.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace OnlineTest;

namespace {

// Creates the folders on the way and overwrites a file that is already there. The ASSERT leaves
// only this helper, not the test that called it, so a failed open is recorded while the test runs
// on. The default content is a single byte, enough where a test only needs the file to exist.
void putFile(const QString &relative, const QByteArray &bytes = "x")
{
    const QString path = Platform::Paths::programFolder() + u'/' + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file and an empty one both come back as an empty array, so a test that a file is
// absent has to use QFile::exists instead.
QByteArray readProgramFile(const QString &relative)
{
    QFile f(Platform::Paths::programFolder() + u'/' + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every component in place but the named ones.
void allPresentBut(const QStringList &missing)
{
    // This only adds files and deletes none, so a named component is missing only if it was not
    // there before, as in a fresh program folder. Names are matched against the destination, which
    // can differ from the name of the wizard's row: leaving out Velkaran.mp3 brings up the row
    // Athan.zip.
    for (const Online::Component &c : Online::ComponentTable())
        if (!missing.contains(c.destination))
            putFile(c.destination);
}

// Replaces the whole list, one name to a line ended by CR LF. Opening the file does not create its
// folder, so that folder must exist by then.
void writeSkipped(const QStringList &names)
{
    QFile f(Online::UpdatesModel::SkippedFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString &n : names)
        f.write(n.toUtf8() + "\r\n");
}

// Keeps the order of the rows, so a comparison with this list checks the order as well as the
// names.
QStringList names(const Online::UpdatesModel &m)
{
    QStringList out;
    for (const auto &r : m.rows)
        out << r.name;
    return out;
}

// The choice is set for the whole process and outlives the test that makes it. A test that
// switches to Arabic has to switch back at its end.
void setLanguage(bool arabic)
{
    Common::InterfaceChoices c;
    c.OpArabic = arabic;
    c.OpEnglish = !arabic;
    Common::setInterface(c);
}

} // namespace

// Works on the model without a window: the rows are queued from what the folder lacks, and
// MustShow then decides from those rows and the skipped list. Only the last part goes through
// CheckMissingFiles, with nothing missing, where it has to return without opening a window.
TEST(MissingFiles, TheWizardShowsForRequiredRowsAndRowsNotSkipped)
{
    TestSupport::FreshProgramFolder folder;
    QuietHost host;
    Common::ProgramState state;
    allPresentBut({QStringLiteral("Ring.Wav"), QStringLiteral("Iqama.mp3")});
    // The address is only joined into the source of the rows here. No download is started in this
    // test, so nothing has to listen there.
    const QString site = QStringLiteral("http://127.0.0.1:9");
    {
        // The inner scope ends this model before a second one is built on the same state. Load
        // comes before QueueMissingFiles, and Unload writes the outcome back into the state.
        Online::UpdatesModel m(state, host);
        m.Load();
        m.QueueMissingFiles(site);
        EXPECT_TRUE(state.UpdatesChecked);
        EXPECT_EQ(names(m), (QStringList{QStringLiteral("Ring.Wav"), QStringLiteral("Iqama.mp3")}));
        EXPECT_EQ(m.rows[0].source, site + QStringLiteral("/Ring.Wav"));
        EXPECT_FALSE(m.rows[0].checked); // optional rows start unchecked

        struct Case {
            const char *what;
            QStringList skipped;
            bool show;
        };
        // Twenty names that match no row fill the part of the list that counts. Ring.Wav and
        // Iqama.mp3 then stand in places 21 and 22, so both are treated as not skipped and the
        // wizard shows.
        QStringList many;
        for (int i = 0; i < 20; ++i)
            many << QStringLiteral("other%1.mp3").arg(i);
        const Case cases[] = {
            {"both skipped", {QStringLiteral("Iqama.mp3"), QStringLiteral("Ring.Wav")}, false},
            {"one not skipped", {QStringLiteral("Ring.Wav")}, true},
            {"names compare exactly", {QStringLiteral("ring.wav"), QStringLiteral("Iqama.mp3")}, true},
            {"only the first 20 names count",
             many + QStringList{QStringLiteral("Ring.Wav"), QStringLiteral("Iqama.mp3")}, true},
            {"no file", {}, true},
        };
        // The rows stay the same through the loop and only the file changes, so MustShow has to
        // read the list again at each call. The file is removed first, which makes the last case a
        // missing file rather than an empty one.
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            QFile::remove(Online::UpdatesModel::SkippedFile());
            if (!c.skipped.isEmpty())
                writeSkipped(c.skipped);
            EXPECT_EQ(m.MustShow(), c.show);
        }
        // Two optional files are still missing at this point, and they must not count as a
        // required one.
        m.Unload();
        EXPECT_FALSE(state.RequiredMissing);
        EXPECT_FALSE(state.UpdatesWindowOpen);
    }
    // a required row shows the wizard even when skipped, and cannot be unchecked
    QFile::remove(Platform::Paths::programFolder() + QStringLiteral("/a.mp3"));
    // All three missing files are now on the skipped list, so only the required a.mp3 can be the
    // reason for the wizard to show.
    writeSkipped({QStringLiteral("a.mp3"), QStringLiteral("Ring.Wav"), QStringLiteral("Iqama.mp3")});
    Online::UpdatesModel m(state, host);
    m.Load();
    m.QueueMissingFiles(site);
    ASSERT_EQ(names(m).first(), QStringLiteral("a.mp3"));
    EXPECT_TRUE(m.MustShow());
    // The request to uncheck is ignored for a required row; index 0 is a.mp3, as asserted above.
    m.setChecked(0, false);
    EXPECT_TRUE(m.rows[0].checked);
    // Unload finds a.mp3 still not installed and reports it through the state, in contrast to the
    // optional rows of the first model.
    m.Unload();
    EXPECT_TRUE(state.RequiredMissing);

    // everything in place: no window, true at once
    putFile(QStringLiteral("a.mp3"));
    allPresentBut({});
    // The models above have set flags in this state. Without the reset, UpdatesChecked would
    // already be true and prove nothing about CheckMissingFiles.
    state = {};
    EXPECT_TRUE(frmUpdates::CheckMissingFiles(state, host, site, false));
    EXPECT_TRUE(state.UpdatesChecked);
    EXPECT_FALSE(state.UpdatesWindowOpen);
}

// CheckMissingFiles does not return until the wizard closes, so the clicks come from a timer that
// fires inside its event loop. Of the four rows, two arrive as the manifest lists them and two do
// not, and the results are compared after the call has returned.
TEST(MissingFiles, TheWizardFetchesChecksAndInstallsWhatTheManifestVouchesFor)
{
    TestSupport::FreshProgramFolder folder;
    QuietHost host;
    SignedSite site;
    site.trustKey();
    allPresentBut({QStringLiteral("a.mp3"), QStringLiteral("Velkaran.mp3"), QStringLiteral("Ring.Wav"),
                   QStringLiteral("Iqama.mp3")});
    // publish puts the file on the site and into the manifest together. listOnly, used below,
    // enters just the expected content, so that the site can be made to serve something different.
    site.publish(QStringLiteral("/a.mp3"), "the a sound");
    site.publish(QStringLiteral("/Downloads/Athan.zip"),
                 makeArchive({{QStringLiteral("Velkaran.mp3"), "velkaran"}, {QStringLiteral("Aqsa.mp3"), "aqsa"}}));
    // Ring.Wav comes one byte short; Iqama.mp3 arrives whole but is not what the manifest lists
    site.listOnly(QStringLiteral("/Ring.Wav"), "ring ring");
    // The manifest expects the 9 bytes of "ring ring". The reply announces a length of 9 but
    // carries the 8 bytes of "ring rin", so the transfer ends before it is complete.
    site.server.route(QStringLiteral("/Ring.Wav"), {{"body", QStringLiteral("ring rin")}, {"length", 9}});
    site.listOnly(QStringLiteral("/Iqama.mp3"), "the iqama");
    site.server.putFile(QStringLiteral("/Iqama.mp3"), "something else");

    // Without this switch a headless run counts the wizard as closed at once, and the driver would
    // find no window to click. It is set back after the call because it holds for the whole
    // process.
    Platform::setShowModalsHeadless(true);
    Common::ProgramState state;
    QStringList steps;
    QList<Online::ComponentRow> rowsAtFinish;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        frmUpdates *w = frmUpdates::instance();
        // No window yet, a hidden one, or a Next button that is disabled all mean there is nothing
        // to click on this turn; the timer tries again 20 ms later.
        if (!w || !w->isVisible() || !w->cmdNext->isEnabled())
            return;
        const QString caption = w->cmdNext->text();
        // The same caption can be seen on several turns before the step changes. Acting on it once
        // keeps a second click from landing in the same step and lets the list be compared as a
        // whole.
        if (!steps.isEmpty() && steps.last() == caption)
            return;
        steps << caption;
        if (caption == QLatin1String("Next")) {
            for (bool arabic : {false, true}) {
                // The picture windows get a state of their own, so that opening and closing them
                // leaves the flags of the running wizard alone. They borrow its rows and need
                // Refresh to draw them.
                Common::ProgramState apart;
                frmUpdates picture(apart, host, arabic);
                picture.model.rows = w->model.rows;
                picture.Refresh();
                picture.show();
                QApplication::processEvents();
                EXPECT_TRUE(
                    picture.grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/online_updates_%1.png")
                                            .arg(arabic ? QStringLiteral("arabic") : QStringLiteral("english"))));
            }
            // The reminder is switched off before Next. The end of the test expects the rows that
            // failed in Skipped.lst.
            w->chkRemind->setChecked(false);
            // Optional rows start unchecked, so without this click Ring.Wav and Iqama.mp3 would
            // not be fetched and could not fail.
            w->cmdCheckAll->click();
            w->cmdNext->click();
        } else if (caption == QLatin1String("Install")) {
            w->cmdNext->click();
        } else if (caption == QLatin1String("Finish")) {
            // The rows are copied before Finish is clicked, because the click closes the wizard
            // and the checks run after CheckMissingFiles has returned.
            rowsAtFinish = w->model.rows;
            EXPECT_TRUE(w->grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/online_updates_finished.png")));
            w->cmdNext->click();
        }
    });
    driver.start();
    const bool ok = frmUpdates::CheckMissingFiles(state, host, site.server.base(), false);
    driver.stop();
    Platform::setShowModalsHeadless(false);

    // True although two rows failed: both are optional, and the required a.mp3 was installed.
    EXPECT_TRUE(ok);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("Next"), QStringLiteral("Install"), QStringLiteral("Finish")}));
    EXPECT_EQ(readProgramFile(QStringLiteral("a.mp3")), QByteArray("the a sound"));
    EXPECT_EQ(readProgramFile(QStringLiteral("Velkaran.mp3")), QByteArray("velkaran"));
    EXPECT_EQ(readProgramFile(QStringLiteral("Aqsa.mp3")), QByteArray("aqsa"));
    // A file that failed its check must not reach the program folder, not even in part.
    EXPECT_FALSE(QFile::exists(Platform::Paths::programFolder() + QStringLiteral("/Ring.Wav")));
    EXPECT_FALSE(QFile::exists(Platform::Paths::programFolder() + QStringLiteral("/Iqama.mp3")));
    ASSERT_EQ(rowsAtFinish.size(), 4);
    const QList<QPair<QString, QString>> marks = {{QStringLiteral("a.mp3"), QStringLiteral("OK")},
                                                  {QStringLiteral("Athan.zip"), QStringLiteral("OK")},
                                                  {QStringLiteral("Ring.Wav"), QStringLiteral("False")},
                                                  {QStringLiteral("Iqama.mp3"), QStringLiteral("False")}};
    // After the run the field "required" holds the result, "OK" or "False", and the icon has to
    // agree with it. The archive keeps its own row name, Athan.zip, though the file found missing
    // was Velkaran.mp3.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rowsAtFinish[i].name, marks[i].first);
        EXPECT_EQ(rowsAtFinish[i].required, marks[i].second);
        EXPECT_EQ(rowsAtFinish[i].icon,
                  marks[i].second == QLatin1String("OK") ? Online::IconInstalled : Online::IconFailed);
    }
    // the rows not installed are remembered as skipped; nothing fetched stays in "Updates"
    EXPECT_EQ(Online::UpdatesModel::SkippedNames(),
              (QStringList{QStringLiteral("Ring.Wav"), QStringLiteral("Iqama.mp3")}));
    EXPECT_EQ(QDir(Online::UpdatesFolder()).entryList(QDir::Files), QStringList{QStringLiteral("Skipped.lst")});
    EXPECT_FALSE(state.RequiredMissing);
}

// Calls the model's download step directly instead of running the modal window, so no driver is
// needed.
TEST(MissingFiles, WithoutTheDownloadKeyTheWizardSaysSoAndFetchesNothing)
{
    TestSupport::FreshProgramFolder folder;
    QuietHost host;
    SignedSite site; // its key is not trusted: this installation has none
    allPresentBut({QStringLiteral("a.mp3")});
    site.publish(QStringLiteral("/a.mp3"), "the a sound");
    Common::ProgramState state;
    frmUpdates w(state, host, false);
    EXPECT_TRUE(w.lblMsg->text().contains(QStringLiteral("Downloads are not possible")))
        << w.lblMsg->text().toStdString();
    // Queueing does not depend on the key: the row appears as usual, and only the download step
    // holds back.
    w.model.QueueMissingFiles(site.server.base());
    ASSERT_EQ(w.model.rows.size(), 1);
    w.model.DownloadPhase();
    // The refusal leaves the wizard where it was: the row is still queued and the caption is still
    // "Next", so it has not moved on to "Install". The empty request list below shows that not
    // even the manifest was asked for.
    EXPECT_TRUE(w.model.noKey);
    EXPECT_EQ(w.model.rows[0].icon, Online::IconQueued);
    EXPECT_EQ(w.model.cmdNext, QStringLiteral("Next"));
    EXPECT_EQ(host.downloads, 0);
    EXPECT_TRUE(site.server.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(Platform::Paths::programFolder() + QStringLiteral("/a.mp3")));
}

// The timer clicks Cancel as soon as the wizard is visible. The result is false because a.mp3 is a
// required file and is still not there.
TEST(MissingFiles, CancelClosesTheWizardAndARequiredRowStaysMissing)
{
    TestSupport::FreshProgramFolder folder;
    QuietHost host;
    allPresentBut({QStringLiteral("a.mp3")});
    Platform::setShowModalsHeadless(true);
    Common::ProgramState state;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (frmUpdates *w = frmUpdates::instance(); w && w->isVisible())
            w->cmdCancel->click();
    });
    driver.start();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(frmUpdates::CheckMissingFiles(state, host, QStringLiteral("http://127.0.0.1:9"), false));
    // A wide bound on a run that needs no network: closing must not wait for anything from the
    // site.
    EXPECT_LT(t.elapsed(), 3000);
    driver.stop();
    Platform::setShowModalsHeadless(false);
    EXPECT_TRUE(state.RequiredMissing);
    EXPECT_FALSE(state.UpdatesWindowOpen);
    // headless, with nobody to answer, the wizard counts as closed at once
    state = {};
    // The driver has stopped and modals are headless again. A wizard that really opened here would
    // have nobody to close it and the call would not return.
    EXPECT_FALSE(frmUpdates::CheckMissingFiles(state, host, QStringLiteral("http://127.0.0.1:9"), false));
}

// HttpDownload runs its own event loop until the transfer ends, so the window is examined from
// timers set up beforehand. The server sends 10000 of 40000 bytes and then stalls, which holds the
// window at a known point.
TEST(DownloadWindow, PicturedMidTransferInBothLanguages)
{
    TestServer server;
    server.route(QStringLiteral("/Downloads/Athan.zip"), {{"body", QString(40000, u'z')}, {"stall_after", 10000}});
    QTemporaryDir dir;
    for (bool arabic : {false, true}) {
        setLanguage(arabic);
        Common::ProgramState state;
        frmDownload w(state);
        // the times run on while nothing arrives: read once, then again two seconds later
        QString elapsedBefore, leftBefore;
        // The window is the context of both timers, so neither can fire after it is destroyed at
        // the end of its turn in the loop.
        QTimer::singleShot(1500, &w, [&] {
            elapsedBefore = w.ElapsedTime->text();
            leftBefore = w.LeftTime->text();
        });
        QTimer::singleShot(3500, &w, [&] {
            EXPECT_NE(w.ElapsedTime->text(), elapsedBefore);
            EXPECT_NE(w.LeftTime->text(), leftBefore);
            EXPECT_NE(w.LeftTime->text(), QStringLiteral("--"));
            // the notice names the file, and no program or new version
            EXPECT_TRUE(w.Label3->text().contains(QStringLiteral("Athan.zip"))) << w.Label3->text().toStdString();
            EXPECT_FALSE(w.Label3->text().contains(QStringLiteral("Version")));
            // Called by hand so that the bar and the byte count are up to date now, whenever the
            // window's own timer last ran. 10000 of 40000 bytes gives the 25%.
            w.Timer9_Timer();
            EXPECT_EQ(w.pBarCap->text(), QStringLiteral("25%"));
            EXPECT_EQ(w.lblCount->text(), QStringLiteral("10000 Bytes"));
            EXPECT_EQ(w.cmdDelMP3->text(), arabic ? QStringLiteral("اقطع") : QStringLiteral("Abort"));
            EXPECT_TRUE(w.grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/online_download_%1.png")
                                          .arg(arabic ? QStringLiteral("arabic") : QStringLiteral("english"))));
            // This click is what ends HttpDownload below with the result Aborted.
            w.cmdDelMP3->click();
        });
        const Online::DownloadResult r = w.HttpDownload(server.url(QStringLiteral("/Downloads/Athan.zip")),
                                                        dir.filePath(QStringLiteral("Athan.zip")), {});
        EXPECT_EQ(r.end, Online::DownloadEnd::Aborted);
        EXPECT_TRUE(state.DownloadCancelled);
        // An aborted transfer leaves nothing under the target name. The second language downloads
        // to the same path.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Athan.zip"))));
    }
    setLanguage(false);
}

// A site that refuses the connection and one that takes it and never answers: Next tries the first
// row only, then the wizard says, in the interface language, that the site cannot be reached; the
// window goes on serving events while it waits, and the word comes within the idle limit.
TEST(MissingFiles, AnUnreachableSiteIsSaidInTheInterfaceLanguage)
{
    // Put into the model's limits before Next is clicked. It bounds how long a silent site is
    // waited for, and the time and tick checks below are worked out from it.
    constexpr int idleMs = 1500;
    QTcpServer silent; // accepts, then sends nothing
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    // The accepted sockets are kept open and unanswered. Their number also tells how many
    // connections the wizard tried. One signal may stand for several connections, hence the loop.
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = silent.nextPendingConnection())
            held << s;
    });
    // Listening on a free port and closing it again gives an address where a connection is refused
    // at once.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refusing = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    const QString quiet = QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort());

    struct Case {
        const char *what;
        QString site;
        bool arabic;
    };
    const Case cases[] = {
        {"refused, English", refusing, false},
        {"refused, Arabic", refusing, true},
        {"never answers, English", quiet, false},
        {"never answers, Arabic", quiet, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::FreshProgramFolder folder;
        QuietHost host;
        SignedSite signer;
        // With the key trusted the wizard goes on to contact the site; without it the download
        // step would stop earlier and no box about the site would appear. The rows are fetched
        // from c.site, not from this signer's own server.
        signer.trustKey();
        allPresentBut({QStringLiteral("a.mp3"), QStringLiteral("Ring.Wav")});
        // Drops the connections of the case before, so that the count further down belongs to this
        // case alone.
        qDeleteAll(held);
        held.clear();
        Platform::setShowModalsHeadless(true);
        Common::ProgramState state;
        QStringList boxes, steps;
        // -1 means that no box has appeared yet; 0 would be a valid time.
        qint64 boxAfter = -1;
        int ticksWhileWaiting = 0;
        QElapsedTimer sinceNext;
        QTimer driver;
        driver.setInterval(20);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            // Counts the turns between the click on Next and the first box. They only come if the
            // wizard keeps serving events while it waits.
            if (sinceNext.isValid() && boxAfter < 0)
                ++ticksWhileWaiting;
            // A box is looked for before the wizard, since it lies on top and has to be answered
            // before the wizard can go on. Each box found is recorded, so a second one would fail
            // the size check below.
            if (auto *box = qobject_cast<frmMBox *>(QApplication::activeModalWidget())) {
                if (boxAfter < 0)
                    boxAfter = sinceNext.elapsed();
                boxes << box->Label2->text();
                box->Choose(0);
                return;
            }
            frmUpdates *w = frmUpdates::instance();
            if (!w || !w->isVisible() || !w->cmdNext->isEnabled())
                return;
            const QString caption = w->cmdNext->text();
            if (!steps.isEmpty() && steps.last() == caption)
                return;
            steps << caption;
            if (caption == QLatin1String("Next")) {
                w->model.limits.idleMs = idleMs;
                w->chkRemind->setChecked(false);
                w->cmdCheckAll->click();
                // Started just before the click is queued, so the measured time covers the whole
                // wait from Next to the box.
                sinceNext.start();
            }
            // clicked outside this slot: the box it may put up is answered by the next turn here
            QTimer::singleShot(0, w->cmdNext, &QPushButton::click);
        });
        driver.start();
        frmUpdates::CheckMissingFiles(state, host, c.site, c.arabic);
        driver.stop();
        Platform::setShowModalsHeadless(false);

        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
        // The label holds plain line feeds where the shared text has CR LF, so the line ends are
        // made alike before comparing.
        EXPECT_EQ(boxes[0],
                  Common::SiteUnreachableText(c.arabic).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_LT(boxAfter, idleMs + 2000);
        // At a turn every 20 ms, 1500 ms would give 75 turns. A quarter of that, 18, must be
        // exceeded, which leaves room for a slow machine but not for a blocked window.
        if (c.site == quiet) {
            // the events went on while the site kept silent (a turn every 20 ms)
            EXPECT_GT(ticksWhileWaiting, idleMs / 20 / 4) << "the window froze while it waited";
            // and the second row was not tried against the same silent site
            EXPECT_EQ(held.size(), 1);
        }
        // The failure does not stop the wizard: after the box it still passes through Install and
        // Finish, and a.mp3 stays missing.
        EXPECT_EQ(steps, (QStringList{QStringLiteral("Next"), QStringLiteral("Install"), QStringLiteral("Finish")}));
        EXPECT_TRUE(state.RequiredMissing);
    }
    qDeleteAll(held);
}
