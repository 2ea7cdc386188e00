/*
 * Tests how a mirror site is chosen, checked and stored, and how a content pack is verified,
 * unpacked or reported as not installed. The code under test asks a host object for the list
 * selection, the connection and the site checks; here that host answers from plain fields and
 * lambdas which each test sets. The fixture puts the program and data folders in temporary
 * directories and installs a clock that moves only when told, so the quiet period between passes
 * can be tested to the second. The host, the clock and LastMirrorCheck are shared state that SetUp
 * puts in place anew before each test. The pack tests write real tar files with libarchive and
 * list their SHA-256 sums in the data folder before asking for a pack.
 */
#include "core/helpers/mirrors.h"
#include "core/helpers/notinstalled.h"
#include "core/common.h"
#include "core/msgbox.h"
#include "core/startup.h"
#include "core/uistate.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

using namespace Common;

namespace {

// The program around the mirrors as a test stands it up: a list of the non-empty mirror sites,
// offline, no wait window, and every answer overridable.
struct MirrorTestHost final : MirrorHost {
    // The selected row. Tests set it to choose where a pass starts and read it back to see whether
    // the pass moved the selection.
    int index = 0;
    // One mark per listed mirror, 0 at first. A mirror marked by a successful pass is used later
    // without being checked again.
    QList<int> marks;
    bool ready = false; // the program's start-up has not finished
    // The callbacks may stay empty: without online the host is offline, without check a site gives
    // -1, which stands for no answer.
    std::function<bool()> online;
    std::function<qint32(const QString &site)> check;
    std::function<bool(const QString &url)> open;
    std::function<void()> azkarOff;
    int waitShown = 0, waitHidden = 0;

    // Counts the sites up to the first empty one, so LoadMirrorSites() must have run before a host
    // is built. With sites 0 to 2 filled and site 3 empty, the list gets three marks.
    MirrorTestHost()
    {
        for (const QString &site : MirrorSites)
            if (site.isEmpty())
                break;
            else
                marks.append(0);
    }
    int ListIndex() override { return index; }
    void setListIndex(int i) override { index = i; }
    int ListCount() override { return static_cast<int>(marks.size()); }
    // A row outside the list reads as 0, and setItemData ignores it, so a test can select row 12
    // without touching memory beyond the marks.
    int ItemData(int i) override { return i >= 0 && i < marks.size() ? marks[i] : 0; }
    void setItemData(int i, int v) override
    {
        if (i >= 0 && i < marks.size())
            marks[i] = v;
    }
    bool programReady() override { return ready; }
    // The callback is tested before the call because calling an empty std::function throws
    // std::bad_function_call.
    bool AccessInternet() override { return online && online(); }
    qint32 CheckSite(const QString &site) override { return check ? check(site) : -1; }
    void showWait() override { ++waitShown; }
    void hideWait() override { ++waitHidden; }
    bool openUrl(const QString &url) override { return open && open(url); }
    void switchOffAzkar() override
    {
        if (azkarOff)
            azkarOff();
    }
};

// A program folder and an installed data folder of the test's own.
class Folders : public ::testing::Test {
protected:
    // The order matters: the environment names the temporary folders before the paths are reset,
    // the sites are loaded before the host counts them, and LastMirrorCheck is set to the test
    // clock's noon so that a time left by an earlier test cannot decide whether a pass is due.
    void SetUp() override
    {
        qputenv("ROVUZU_HOME", home.path().toLocal8Bit());
        qputenv("ROVUZU_DATA", data.path().toLocal8Bit());
        Platform::Paths::reset();
        LoadMirrorSites();
        host.emplace();
        install(&*host);
        clock.setNow(QDateTime(QDate(2024, 3, 19), QTime(12, 0)));
        Platform::setClock(&clock);
        LastMirrorCheck = clock.now();
    }
    // Takes back the host and clock pointers while both objects still exist. They are members of
    // the fixture and die after this, which would leave the globals pointing at dead objects.
    void TearDown() override
    {
        install(static_cast<MirrorHost *>(nullptr));
        Platform::setClock(nullptr);
    }
    QString ini() const { return home.filePath(QStringLiteral("Rovuzu.ini")); }

    QTemporaryDir home;
    QTemporaryDir data;
    Platform::VirtualClock clock;
    // Optional so that its construction can wait until SetUp has loaded the sites that the
    // constructor counts.
    std::optional<MirrorTestHost> host;
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
};

using MirrorSitesTest = Folders;

TEST_F(MirrorSitesTest, SettingAndDerivedAddresses)
{
    EXPECT_EQ(MirrorSites[0], BuiltInMirrorSites()[0]);
    EXPECT_TRUE(MirrorSites[3].isEmpty());
    // SetUp has already loaded the sites, so these settings count only after the second
    // LoadMirrorSites() below.
    Platform::ProfileFile f(ini());
    f.write(QStringLiteral("Mirrors"), QStringLiteral("Site1"), QStringLiteral("http://www.example.net"));
    f.write(QStringLiteral("Mirrors"), QStringLiteral("ClockServer"), QStringLiteral("https://clock."));
    LoadMirrorSites();
    EXPECT_EQ(MirrorSites[1], QStringLiteral("http://www.example.net"));
    host->index = 1;
    EXPECT_EQ(GetMirrorSite(), QStringLiteral("http://www.example.net"));
    EXPECT_EQ(VersionServer, QStringLiteral("http://ver.example.net"));
    EXPECT_EQ(CitySearchServer, QStringLiteral("http://gis.example.net"));
    EXPECT_EQ(FeedbackServer, QStringLiteral("http://fbk.example.net"));
    EXPECT_EQ(ClockServer, QStringLiteral("https://clock.example.net"));
    EXPECT_EQ(ContactEmail, QStringLiteral("info@example.net"));

    // The first label of a host name is dropped, but a numeric address stays whole with its port,
    // and text that is no site address gives an empty domain.
    EXPECT_EQ(MirrorDomain(QStringLiteral("http://mirror1.rovuzu.org")), QStringLiteral("rovuzu.org"));
    EXPECT_EQ(MirrorDomain(QStringLiteral("http://127.0.0.1:8080")), QStringLiteral("127.0.0.1:8080"));
    EXPECT_EQ(MirrorDomain(QStringLiteral("not a site")), QString());
}

TEST_F(MirrorSitesTest, WithoutAHostNothingIsGuessed)
{
    install(static_cast<MirrorHost *>(nullptr));
    EXPECT_THROW(GetMirrorSite(), std::logic_error);
    EXPECT_THROW(RunNeededFile(QStringLiteral("Doaa"), false), std::logic_error);
}

TEST_F(MirrorSitesTest, NoCheckBeforeReadyOrOffline)
{
    int checked = 0;
    bool online = false;
    host->online = [&] { return online; };
    host->check = [&](const QString &) {
        ++checked;
        return 10;
    };
    // Ten minutes are well past the quiet period, so only the ready flag and the connection can be
    // what holds the check back.
    clock.advance(10 * 60000);
    EXPECT_EQ(GetMirrorSite(), MirrorSites[0]); // not ready
    host->ready = true;
    EXPECT_EQ(GetMirrorSite(), MirrorSites[0]); // offline
    EXPECT_EQ(checked, 0);
}

TEST_F(MirrorSitesTest, PassMarksStoresAndRunsOnce)
{
    host->ready = true;
    QStringList tried;
    // Only the second mirror answers, so the pass has to get past a silent one first.
    QString answering = MirrorSites[1];
    host->online = [] { return true; };
    host->check = [&](const QString &site) {
        tried << site;
        return site == answering ? 120 : -1;
    };
    // From 12:00 to 12:03 is exactly three minute boundaries, the least that makes a pass due.
    clock.advance(3 * 60000);
    EXPECT_EQ(GetMirrorSite(), MirrorSites[1]);
    // The pass starts at the selected row 0 and stops at the first answer, so the third mirror is
    // not asked.
    EXPECT_EQ(tried, (QStringList{MirrorSites[0], MirrorSites[1]}));
    EXPECT_EQ(Platform::ProfileFile(ini()).read(QStringLiteral("Setup"), QStringLiteral("Mirror Site")),
              QStringLiteral("1"));
    // the marked mirror is used without further checks
    clock.advance(10 * 60000);
    EXPECT_EQ(GetMirrorSite(), MirrorSites[1]);
    EXPECT_EQ(tried.size(), 2);
}

TEST_F(MirrorSitesTest, PassOrderAndQuietPeriod)
{
    host->ready = true;
    // Starting from the last row shows the wrap-around: the pass goes through rows 2, 0 and 1.
    host->index = 2;
    host->marks = {0, 0, 0};
    QStringList tried;
    host->online = [] { return true; };
    host->check = [&](const QString &site) {
        tried << site;
        return -1;
    };
    // The clock now reads 12:02:59, with only 12:01 and 12:02 passed since the last check at
    // 12:00:00. One more second brings the third boundary.
    clock.advance(2 * 60000 + 59000); // not yet three minute boundaries
    GetMirrorSite();
    EXPECT_TRUE(tried.isEmpty());
    clock.advance(1000);
    // nobody answers: the mirror tried last, selection and marks unchanged
    EXPECT_EQ(GetMirrorSite(), MirrorSites[1]);
    EXPECT_EQ(tried, (QStringList{MirrorSites[2], MirrorSites[0], MirrorSites[1]}));
    EXPECT_EQ(host->index, 2);
    EXPECT_EQ(host->marks, (QList<int>{0, 0, 0}));
    GetMirrorSite(); // within three minutes of the last pass: no check
    EXPECT_EQ(tried.size(), 3);

    // a selection outside the list gives the empty text and keeps the addresses
    const QString before = VersionServer;
    host->index = 12;
    EXPECT_EQ(GetMirrorSite(), QString());
    EXPECT_EQ(VersionServer, before);
}

TEST_F(MirrorSitesTest, QuietPeriodCountsMinuteBoundariesPassed)
{
    host->ready = true;
    int checks = 0;
    host->online = [] { return true; };
    host->check = [&](const QString &) {
        ++checks;
        return -1;
    };
    // Starting 50 seconds into a minute separates the two ways of counting: at 12:03:00 only 130
    // seconds have gone by, yet three boundaries have passed, and the pass runs.
    LastMirrorCheck = QDateTime(QDate(2024, 3, 19), QTime(12, 0, 50));
    clock.setNow(QDateTime(QDate(2024, 3, 19), QTime(12, 2, 59))); // two boundaries: 12:01, 12:02
    GetMirrorSite();
    EXPECT_EQ(checks, 0);
    clock.setNow(QDateTime(QDate(2024, 3, 19), QTime(12, 3, 0))); // the third, 2 min 10 s on
    GetMirrorSite();
    EXPECT_EQ(checks, 3); // a pass over the three mirrors
    // A pass that found no answering mirror still sets the time of the last check, so the quiet
    // period starts again.
    EXPECT_EQ(LastMirrorCheck, clock.now());
}

// ---- content packs -------------------------------------------------------------------------

struct Entry {
    // Raw bytes, so that names such as "../outside.txt" or ones with backslashes can be handed to
    // the archive writer as they are.
    QByteArray path;
    int type = AE_IFREG;
    // Written for regular files only; the other types get size 0 and no data.
    QByteArray content;
    QByteArray link; // symlink target
};

// Writes the entries in the given order and returns the SHA-256 of the finished file as lowercase
// hex, the form used in the list and passed to InstallPack.
QByteArray writeTar(const QString &file, const QList<Entry> &entries)
{
    archive *a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_open_filename(a, QFile::encodeName(file).constData());
    for (const Entry &e : entries) {
        archive_entry *en = archive_entry_new();
        archive_entry_set_pathname(en, e.path.constData());
        archive_entry_set_filetype(en, e.type);
        // Regular files carry execute bits too, so the unpacking test can show that these are
        // dropped.
        archive_entry_set_perm(en, e.type == AE_IFDIR ? 0755 : 0755);
        if (e.type == AE_IFLNK)
            archive_entry_set_symlink(en, e.link.constData());
        if (e.type == AE_IFCHR)
            archive_entry_set_rdev(en, 0x0103);
        // The size belongs to the header, so it must be set before archive_write_header, and the
        // data must follow with that many bytes.
        archive_entry_set_size(en, e.type == AE_IFREG ? e.content.size() : 0);
        archive_write_header(a, en);
        if (e.type == AE_IFREG)
            archive_write_data(a, e.content.constData(), e.content.size());
        archive_entry_free(en);
    }
    // Closing writes the end of the archive, so the file may be read back and hashed only after
    // this.
    archive_write_close(a);
    archive_write_free(a);
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

class Packs : public Folders {
protected:
    // Replaces the whole list, since opening with WriteOnly truncates the file; list({}) leaves
    // just the heading line. Each pack is a line of sum, two spaces and file name. The file is
    // flushed when f goes out of scope, before a test asks for a pack.
    void list(const QList<QPair<QByteArray, QString>> &packs)
    {
        QFile f(data.filePath(QStringLiteral("packs.sha256")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("# shipped content packs\n");
        for (const auto &p : packs)
            f.write(p.first + "  " + p.second.toUtf8() + "\n");
    }
    QString inHome(const char *name) const { return home.filePath(QString::fromLatin1(name)); }
};

TEST_F(Packs, ListedPackIsUnpackedAndDeleted)
{
    const QString pack = inHome("Athkar.tar");
    const QByteArray sum = writeTar(pack,
                                    {{"Athkar", AE_IFDIR, {}, {}},
                                     {"Athkar/morning.mp3", AE_IFREG, "sound", {}},
                                     {"./Athkar/list.txt", AE_IFREG, "one\ntwo\n", {}}});
    list({{sum, QStringLiteral("Athkar.tar")}});
    // The lower-case name still finds Athkar.tar: the case of the requested name does not matter.
    RunNeededFile(QStringLiteral("athkar"), false);
    EXPECT_EQ(host->waitShown, 1);
    EXPECT_EQ(host->waitHidden, 1);
    QFile f(inHome("Athkar/list.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "one\ntwo\n");
    // unpacked content is never made executable
    EXPECT_FALSE(QFileInfo(inHome("Athkar/morning.mp3")).isExecutable());
    EXPECT_FALSE(QFile::exists(pack));
}

// Each archive starts with a harmless ok.txt before the refused entry. Its absence afterwards
// shows that a bad entry further on keeps even the good ones before it from being left in the
// folder.
TEST_F(Packs, UnsafeArchivesWriteNothing)
{
    const struct {
        const char *name;
        QList<Entry> entries;
    } cases[] = {
        {"climb", {{"ok.txt", AE_IFREG, "x", {}}, {"../outside.txt", AE_IFREG, "x", {}}}},
        {"deep", {{"ok.txt", AE_IFREG, "x", {}}, {"a/../../outside.txt", AE_IFREG, "x", {}}}},
        {"absolute", {{"ok.txt", AE_IFREG, "x", {}}, {"/tmp/rovuzu-outside.txt", AE_IFREG, "x", {}}}},
        {"link", {{"ok.txt", AE_IFREG, "x", {}}, {"l", AE_IFLNK, {}, "/etc/passwd"}}},
        {"device", {{"ok.txt", AE_IFREG, "x", {}}, {"dev", AE_IFCHR, {}, {}}}},
        {"fifo", {{"ok.txt", AE_IFREG, "x", {}}, {"pipe", AE_IFIFO, {}, {}}}},
        {"windows", {{"ok.txt", AE_IFREG, "x", {}}, {"a\\..\\..\\outside.txt", AE_IFREG, "x", {}}}},
    };
    QTemporaryDir target;
    for (const auto &c : cases) {
        const QString pack = inHome("p.tar");
        QFile::remove(pack);
        const QByteArray sum = writeTar(pack, c.entries);
        QString why;
        EXPECT_EQ(InstallPack(pack, sum, target.path(), &why), PackResult::Unsafe) << c.name;
        EXPECT_FALSE(why.isEmpty());
        EXPECT_FALSE(QFile::exists(target.filePath(QStringLiteral("ok.txt")))) << c.name;
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/rovuzu-outside.txt")));
    // Both "../outside.txt" and "a/../../outside.txt" would land here, in the parent of the target
    // folder.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(target.path()).absolutePath() + QStringLiteral("/outside.txt")));
}

// The archive itself holds only a plain file. The danger is on disk: media in the target is a
// link, so media/x.txt would be written into the other folder unless existing path parts are
// examined too.
TEST_F(Packs, LinkPlantedInTheFolderIsNotFollowed)
{
    QTemporaryDir target, elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), target.filePath(QStringLiteral("media"))));
    const QString pack = inHome("p.tar");
    const QByteArray sum = writeTar(pack, {{"media/x.txt", AE_IFREG, "x", {}}});
    EXPECT_EQ(InstallPack(pack, sum, target.path()), PackResult::Unsafe);
    EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("x.txt"))));
}

TEST_F(Packs, ChecksumAndListAreRequired)
{
    const QString pack = inHome("Doaa.tar");
    const QByteArray sum = writeTar(pack, {{"doaa.txt", AE_IFREG, "x", {}}});
    QByteArray wrong = sum;
    // Changes one hex digit to another, so the sum keeps its length and form and can fail only by
    // comparison.
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    list({{wrong, QStringLiteral("Doaa.tar")}});
    RunNeededFile(QStringLiteral("Doaa"), false);
    EXPECT_FALSE(QFile::exists(inHome("doaa.txt")));
    EXPECT_TRUE(QFile::exists(pack)); // a refused pack is left for the user to look at

    // Now the pack is not listed at all, and it is still in place because the refusal above did
    // not delete it.
    list({});
    RunNeededFile(QStringLiteral("Doaa"), false);
    EXPECT_FALSE(QFile::exists(inHome("doaa.txt")));

    // garbage that is listed with its right sum is still no archive
    QFile g(inHome("Ijaz.tar"));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("MZ this is not an archive");
    g.close();
    QFile r(inHome("Ijaz.tar"));
    r.open(QIODevice::ReadOnly);
    // With the matching sum the checksum step passes, so the Unreadable result comes from trying
    // to read the archive.
    const QByteArray gsum = QCryptographicHash::hash(r.readAll(), QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(InstallPack(inHome("Ijaz.tar"), gsum, home.path()), PackResult::Unreadable);
}

TEST_F(Packs, AMissingPackIsSaidNotInstalledAndNothingIsOpened)
{
    // The pack is listed but no such file is in the program folder, so what follows is the case of
    // a missing pack, not of an unlisted one.
    list({{QByteArray(64, 'a'), QStringLiteral("Ijaz.tar")}});
    QStringList opened;
    int azkarOff = 0;
    host->open = [&](const QString &u) {
        opened << u;
        return true;
    };
    host->azkarOff = [&] { ++azkarOff; };
    // without the offer flag nothing is said
    RunNeededFile(QStringLiteral("Ijaz"), false);
    EXPECT_TRUE(msgBoxes.recent().isEmpty());

    // with it: what is missing and where the README says how to add it; no question, no site,
    // no advice to run anything
    msgBoxes.setHandler([](const QString &, int, const QString &) { return 6; });
    // The mirror would answer and any question would get 6, the Yes button, so an opened address
    // could not be missed for want of a site or a consent.
    host->check = [](const QString &) { return 80; };
    RunNeededFile(QStringLiteral("Ijaz"), true);
    ASSERT_EQ(msgBoxes.recent().size(), 1);
    EXPECT_EQ(msgBoxes.recent()[0].prompt, NotInstalledText(Missing::Miracle, false));
    EXPECT_TRUE(msgBoxes.recent()[0].prompt.contains(Platform::Paths::programFolder()));
    EXPECT_FALSE(msgBoxes.recent()[0].prompt.contains(QStringLiteral("run"), Qt::CaseInsensitive));
    EXPECT_EQ(msgBoxes.recent()[0].style & 0x0F, 0); // OK alone
    EXPECT_EQ(azkarOff, 0);
    // the azkar cannot play without their recordings: switched off
    RunNeededFile(QStringLiteral("aTHkar"), true);
    EXPECT_EQ(azkarOff, 1);
    EXPECT_TRUE(msgBoxes.recent().last().prompt.startsWith(QStringLiteral("The azkar recordings are not installed")));
    // Covers the three calls above, with and without the offer flag.
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
