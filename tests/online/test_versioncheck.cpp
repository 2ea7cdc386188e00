// The version page: its markers, the mirror timing, the version check against a server on
// 127.0.0.1 (books notice, one-time message, tips) and the upgrade offer.
#include "checksfake.h"
#include "testserver.h"

#include "core/helpers/sitenotice.h"
#include "online/onlinestamps.h"
#include "online/versioncheck.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"

#include <QFile>
#include <QJsonObject>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace OnlineTest;

namespace {

// The marker text keeps a missing file apart from an empty one, so a comparison with the expected
// tips fails visibly in both cases.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString tipsFile() { return Platform::Paths::inProgram(QStringLiteral("TIPS.txt")); }

// The page puts the markers in a mixed order, with unrelated text in front, so a reader that
// relied on position would fail. The cases after it check which fields stay unset when their
// marker is absent, malformed or cut short.
TEST(VersionReply, ReadsEachMarkerWhereverItStands)
{
    const QString page = QStringLiteral("QRL: ignored\r\nArabic:نصيحة اولى,نصيحة ثانية\r\nEND:\r\nOTM: 12 ]\r\n"
                                        "BooksStamp=3.0\r\nEnglish:First tip, second tip\r\nthird, tip\r\nEND:\r\n"
                                        "Version=4.70\r\n");
    // The id is trimmed: "OTM: 12 ]" gives "12". The Arabic block ends at the first END: and the
    // English one at the second, so a language gets just its own tips. The line end before END:
    // does not add an empty tip.
    const Online::VersionReply en = Online::ReadVersionReply(page, false);
    EXPECT_TRUE(en.hasVersion);
    EXPECT_EQ(en.version, QStringLiteral("4.70"));
    EXPECT_EQ(en.booksStamp, 3.0);
    EXPECT_EQ(en.otm, QStringLiteral("12"));
    // commas and line ends part the tips alike: a tip holding a comma becomes two
    EXPECT_EQ(en.tips,
              (QStringList{QStringLiteral("First tip"), QStringLiteral("second tip"), QStringLiteral("third"),
                           QStringLiteral("tip")}));
    EXPECT_EQ(Online::ReadVersionReply(page, true).tips,
              (QStringList{QStringLiteral("نصيحة اولى"), QStringLiteral("نصيحة ثانية")}));

    // An empty block and an unfinished one are different results: "English:END:" gives a list
    // without tips, while a block that lacks END: gives no list. The version marker counts with or
    // without "=".
    const struct {
        const char *name;
        const char *body;
        bool version, books, otm, tips;
    } cases[] = {
        {"nothing", "Hello", false, false, false, false},
        {"a stamp that is no number", "Version 4.63 BooksStamp abc", true, false, false, false},
        {"OTM without its bracket", "OTM: 12", false, false, false, false},
        {"a tips block cut short", "English: one, two", false, false, false, false},
        {"an empty tips block", "English:END:", false, false, false, true},
    };
    for (const auto &c : cases) {
        const Online::VersionReply r = Online::ReadVersionReply(QString::fromLatin1(c.body), false);
        EXPECT_EQ(r.hasVersion, c.version) << c.name;
        EXPECT_EQ(r.booksStamp.has_value(), c.books) << c.name;
        EXPECT_EQ(r.otm.has_value(), c.otm) << c.name;
        EXPECT_EQ(r.tips.has_value(), c.tips) << c.name;
    }

    // Of the 150 tips the first 100 are kept. Numbering starts at 0, so the last one kept is "tip
    // 99".
    QString many = QStringLiteral("English:");
    for (int i = 0; i < 150; ++i)
        many += QStringLiteral("tip %1,").arg(i);
    const auto hundred = Online::ReadVersionReply(many + QStringLiteral("END:"), false).tips;
    ASSERT_TRUE(hundred.has_value());
    EXPECT_EQ(hundred->size(), 100);
    EXPECT_EQ(hundred->last(), QStringLiteral("tip 99"));
}

// The version is compared as a decimal number with the program's own 4.63. So 4.7 is newer,
// although 7 is less than 63 when the parts are compared separately, and 4.70 equals 4.7. The same
// version is not newer, nor is text that is not a clean number, such as "4.6x".
TEST(VersionReply, ComparesTheVersionByItsValue)
{
    EXPECT_FALSE(Online::IsNewerVersion(QStringLiteral("4.63")));
    EXPECT_FALSE(Online::IsNewerVersion(QStringLiteral("4.5")));
    EXPECT_FALSE(Online::IsNewerVersion(QStringLiteral("4.6x")));
    EXPECT_TRUE(Online::IsNewerVersion(QStringLiteral("4.7")));
    EXPECT_TRUE(Online::IsNewerVersion(QStringLiteral("4.70")));
}

// A result of 0 or more is a time, -2 means that a page came without the version, and -1 that no
// usable reply came.
TEST(CheckSite, TimesTheVersionPage)
{
    TestServer server;
    server.route(QStringLiteral("/Ver.asp"), {{QStringLiteral("body"), QStringLiteral("Version=4.63")}});
    EXPECT_GE(Online::CheckSite(server.base(), Online::Proxy{}), 0);
    server.route(QStringLiteral("/Ver.asp"), {{QStringLiteral("body"), QStringLiteral("<html>It works</html>")}});
    EXPECT_EQ(Online::CheckSite(server.base(), Online::Proxy{}), -2);
    server.route(QStringLiteral("/Ver.asp"),
                 {{QStringLiteral("status"), 500}, {QStringLiteral("body"), QStringLiteral("Version")}});
    // The body does contain "Version", but the status 500 decides, so the result is -1 and not -2.
    EXPECT_EQ(Online::CheckSite(server.base(), Online::Proxy{}), -1);
    // One request for each of the three calls so far. It is counted here, before the calls with
    // other addresses.
    EXPECT_EQ(server.requests().size(), 3);

    // a site nobody listens on is not asked at all
    QTcpServer closed;
    // Taking a free port and closing it again gives an address where nobody listens.
    closed.listen(QHostAddress::LocalHost);
    const QString dead = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    EXPECT_EQ(Online::CheckSite(dead, Online::Proxy{}), -1);

    // through a proxy the site need not be reachable directly: the proxy is probed and asked
    server.route(QStringLiteral("/Ver.asp"), {{QStringLiteral("body"), QStringLiteral("Version=4.63")}});
    // The test server plays the proxy while the site address is still the dead one, so a direct
    // probe of the site would give -1. The server's log marks the request as a proxied one.
    EXPECT_GE(Online::CheckSite(dead, Online::Proxy{QStringLiteral("127.0.0.1"), QString::number(server.port())}), 0);
    EXPECT_EQ(server.requests().last(), QStringLiteral("GET /Ver.asp proxy Qorvi Rovuzu"));
}

// One fake host serves as both arguments of the check, so boxes, opened pages and tips from either
// side end up in one place. The host is declared before the check, which is built with it.
struct VersionFixture : ::testing::Test {
    TestServer server;
    ChecksFake host;
    Online::VersionCheck check{host, host};
    void SetUp() override
    {
        host.site = server.base();
        // Settings are kept outside the fixture and would carry over from one test to the next, so
        // the ones these tests read start from known values. With CheckFireWall at "2" the
        // connection hint is still due.
        for (const char *key : {"CheckVersion", "BooksVersion", "OTM"})
            Online::SaveSetting(QString::fromLatin1(key), QStringLiteral("0"));
        Online::SaveSetting(QStringLiteral("CheckFireWall"), QStringLiteral("2"));
        // A known old tip lets a test tell a file that was left alone from one that was written
        // again.
        QFile tips(tipsFile());
        tips.open(QIODevice::WriteOnly);
        tips.write("Old tip\r\n");
    }
    // A later call replaces the reply for the same path, so a test can change the page between two
    // checks.
    void page(const QString &body, int status = 200)
    {
        server.route(QStringLiteral("/Ver.asp"), {{QStringLiteral("status"), status}, {QStringLiteral("body"), body}});
    }
    QStringList prompts() const
    {
        QStringList p;
        for (const Box &b : host.boxes)
            p << b.prompt;
        return p;
    }
};

// Runs the whole check with a page of the program's own version. The return value is false because
// there is no newer version, and the other parts of the page are then handled: books, one-time
// message and tips.
TEST_F(VersionFixture, TheSameVersionBringsBooksMessageAndTips)
{
    page(QStringLiteral("Version=4.63\r\nBooksStamp=3.0\r\nOTM:12]\r\nEnglish:Pray on time,Read daily\r\nEND:"));
    // The saved 3.5 is higher than the page's 3.0 and the notice still comes, so a lower stamp
    // brings it too.
    Online::SaveSetting(QStringLiteral("BooksVersion"), QStringLiteral("3.5"));
    // The answers are used up in the order the boxes appear; 6 is the accepting one.
    host.answers = {6, 6}; // "No Updates Found", then the books notice accepted
    EXPECT_FALSE(check.CheckServerVersion(true));
    EXPECT_EQ(prompts(), (QStringList{QStringLiteral("No Updates Found"), QStringLiteral("New Books Can be Added")}));
    EXPECT_EQ(host.boxes[1].timeoutMs, 10000);
    // The stamp is saved as a number, so the page's "3.0" becomes "3". It is saved because the
    // notice was accepted; further down, a box that timed out leaves the old value.
    EXPECT_EQ(Online::Setting(QStringLiteral("BooksVersion")), QStringLiteral("3"));
    EXPECT_EQ(host.opened, QStringList{server.base()});
    // The address is made from the id and a letter for the language, E here and A for an Arabic
    // interface.
    EXPECT_EQ(host.webView, QStringList{server.base() + QStringLiteral("/OTM/12E.html")});
    EXPECT_EQ(Online::Setting(QStringLiteral("OTM")), QStringLiteral("12"));
    EXPECT_NE(Online::Setting(QStringLiteral("CheckVersion")), QStringLiteral("0"));
    EXPECT_EQ(host.tips, (QStringList{QStringLiteral("Pray on time"), QStringLiteral("Read daily")}));
    EXPECT_EQ(readFile(tipsFile()), QByteArray("Pray on time\r\nRead daily\r\n"));

    // the same id again: no page; a books notice left to time out saves nothing
    host.boxes.clear();
    host.opened.clear();
    host.webView.clear();
    // 0 stands for a box that closed by itself. The argument false below means that the user did
    // not ask, so "No Updates Found" is not shown and the books notice is the only box.
    host.answers = {0};
    Online::SaveSetting(QStringLiteral("BooksVersion"), QStringLiteral("2"));
    EXPECT_FALSE(check.CheckServerVersion(false));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("New Books Can be Added")});
    EXPECT_EQ(Online::Setting(QStringLiteral("BooksVersion")), QStringLiteral("2"));
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_TRUE(host.webView.isEmpty());
}

// A newer version ends the check early with true. The page also carries a new books stamp, a
// message id and a tip, and none of them may leave a trace. The time of the check is still
// recorded in CheckVersion.
TEST_F(VersionFixture, ANewerVersionIsReportedBeforeAnythingElseIsRead)
{
    page(QStringLiteral("Version=4.70\r\nBooksStamp=9.0\r\nOTM:13]\r\nEnglish:New tip\r\nEND:"));
    EXPECT_TRUE(check.CheckServerVersion(false));
    EXPECT_TRUE(host.boxes.isEmpty());
    EXPECT_NE(Online::Setting(QStringLiteral("CheckVersion")), QStringLiteral("0"));
    EXPECT_EQ(Online::Setting(QStringLiteral("OTM")), QStringLiteral("0"));
    EXPECT_EQ(readFile(tipsFile()), QByteArray("Old tip\r\n"));
}

TEST_F(VersionFixture, TipsAreReplacedOnlyByABlockReadWhole)
{
    // The first page has a tips block without its END:, the second has no block. In both cases the
    // old tips stay, in the file and in the host.
    for (const char *body :
         {"Version=4.63\r\nBooksStamp=0\r\nOTM:0]\r\nEnglish: cut, short", "Version=4.63\r\nBooksStamp=0\r\nOTM:0]"}) {
        page(QString::fromLatin1(body));
        EXPECT_FALSE(check.CheckServerVersion(false));
        EXPECT_EQ(readFile(tipsFile()), QByteArray("Old tip\r\n")) << body;
        EXPECT_TRUE(host.tips.isEmpty());
    }
    // an Arabic interface reads the Arabic block, written as UTF-8
    host.arabic = true;
    // Both blocks are on the page, so a reader that took the first one would store "x".
    page(QStringLiteral("Version=4.63\r\nBooksStamp=0\r\nOTM:00]\r\nEnglish:x END: Arabic:صل في الوقت END:"));
    EXPECT_FALSE(check.CheckServerVersion(false));
    EXPECT_EQ(readFile(tipsFile()), QStringLiteral("صل في الوقت\r\n").toUtf8());
    // an older server's page in the Arabic code page reads the same
    server.putFile(QStringLiteral("/old.txt"),
                   Platform::toAnsi(QStringLiteral("Version=4.63\r\nBooksStamp=0\r\nOTM:00]\r\nArabic:ذكر END:")));
    server.route(QStringLiteral("/Ver.asp"), {{QStringLiteral("file"), QStringLiteral("old.txt")}});
    EXPECT_FALSE(check.CheckServerVersion(false));
    EXPECT_EQ(host.tips, QStringList{QStringLiteral("ذكر")});
    // an id of value 0 shows no page but is kept
    EXPECT_TRUE(host.webView.isEmpty());
    // The id is kept as the text on the page: "00" and not the "0" saved before.
    EXPECT_EQ(Online::Setting(QStringLiteral("OTM")), QStringLiteral("00"));
}

// The hint about the connection depends on CheckFireWall: it is given at "2", which then becomes
// "5", and later checks go without it. An error status and a page without the version are treated
// alike.
TEST_F(VersionFixture, NoReplyGivesTheConnectionHintOnce)
{
    const struct {
        const char *name;
        int status;
        const char *body;
    } cases[] = {{"404", 404, "Not Found"}, {"a page without the version", 200, "<html>Sign in</html>"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set back for each case, because the case before has already used up the hint.
        Online::SaveSetting(QStringLiteral("CheckFireWall"), QStringLiteral("2"));
        host.boxes.clear();
        host.settingsShown = 0;
        page(QString::fromLatin1(c.body), c.status);
        // Accepting the hint opens the connection settings, which settingsShown counts.
        host.answers = {6};
        EXPECT_FALSE(check.CheckServerVersion(true));
        ASSERT_EQ(host.boxes.size(), 1);
        EXPECT_EQ(host.boxes[0].title, QStringLiteral("Internet Connection"));
        EXPECT_EQ(host.settingsShown, 1);
        EXPECT_EQ(Online::Setting(QStringLiteral("CheckFireWall")), QStringLiteral("5"));
        // A check without a proper reply is not recorded as done, so CheckVersion keeps its old
        // value.
        EXPECT_EQ(Online::Setting(QStringLiteral("CheckVersion")), QStringLiteral("0"));
        // the hint never again; a check the user asked for still says that the site did not answer
        EXPECT_FALSE(check.CheckServerVersion(true));
        ASSERT_EQ(host.boxes.size(), 2);
        EXPECT_EQ(host.boxes[1].title, QStringLiteral("Upgrade"));
        EXPECT_EQ(host.boxes[1].prompt, Common::SiteUnreachableText(false));
        EXPECT_EQ(host.settingsShown, 1);
        // a check of its own (not asked for) stays silent
        EXPECT_FALSE(check.CheckServerVersion(false));
        EXPECT_EQ(host.boxes.size(), 2);
    }
    // offline and not asked for: the server is not asked
    host.online = false;
    // The checks above have already made requests, so the count is compared with itself and not
    // with zero.
    const int before = server.requests().size();
    EXPECT_FALSE(check.CheckServerVersion(false));
    EXPECT_EQ(server.requests().size(), before);
}

// The id is kept in the VersionCheck object, apart from the saved setting that tells which message
// was seen. A new object therefore has to ask the page first. The test uses three objects, one for
// each situation.
TEST_F(VersionFixture, ShowOneTimeMessageAsksThePageFirstWhenNoIdIsKnown)
{
    host.arabic = true;
    page(QStringLiteral("Version=4.63\r\nBooksStamp=0\r\nOTM:7]"));
    // The saved id equals the one on the page, so the check itself shows nothing. The page that
    // opens comes from the command, which shows a message even if it was seen before.
    Online::SaveSetting(QStringLiteral("OTM"), QStringLiteral("7")); // seen before
    check.ShowOneTimeMessage();
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(host.webView, QStringList{server.base() + QStringLiteral("/OTM/7A.html")});
    // The second call shows the page again, which makes two, but sends no further request.
    check.ShowOneTimeMessage(); // the id is known now
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(host.webView.size(), 2);
    EXPECT_TRUE(host.opened.isEmpty());

    // a new id found by that first check: its page is shown once, not twice
    Online::VersionCheck fresh{host, host};
    host.webView.clear();
    page(QStringLiteral("Version=4.63\r\nBooksStamp=0\r\nOTM:8]"));
    // The saved id is still "7", so the check finds "8" new and opens its page itself. The command
    // must notice that and not open it a second time.
    fresh.ShowOneTimeMessage();
    EXPECT_EQ(host.webView, QStringList{server.base() + QStringLiteral("/OTM/8A.html")});
    EXPECT_EQ(Online::Setting(QStringLiteral("OTM")), QStringLiteral("8"));

    // the site has no message: the command says so instead of doing nothing
    Online::VersionCheck none{host, host};
    host.webView.clear();
    host.boxes.clear();
    // The id 0 stands for no message, so there is no page to open and a box is shown instead.
    page(QStringLiteral("Version=4.63\r\nBooksStamp=0\r\nOTM:0]"));
    none.ShowOneTimeMessage();
    EXPECT_TRUE(host.webView.isEmpty());
    ASSERT_EQ(host.boxes.size(), 1);
    EXPECT_EQ(host.boxes[0].title, QStringLiteral("OneTimeMessage"));
    EXPECT_TRUE(host.boxes[0].prompt.contains(QStringLiteral("رسالة")));
}

// Only the accepting answer 6 opens the download page. A refusal (7) and a box that closed after
// its time (0) both count as no, and the return value tells whether the page was opened.
TEST_F(VersionFixture, TheUpgradeNeedsAPressedOk)
{
    const struct {
        const char *name;
        int answer;
        bool opened;
    } cases[] = {{"OK", 6, true}, {"Cancel", 7, false}, {"the box closed itself", 0, false}};
    for (const auto &c : cases) {
        host.opened.clear();
        host.boxes.clear();
        host.answers = {c.answer};
        EXPECT_EQ(check.Upgrade(), c.opened) << c.name;
        ASSERT_EQ(host.boxes.size(), 1);
        EXPECT_EQ(host.boxes[0].title, QStringLiteral("Upgrade Qorvi"));
        EXPECT_EQ(host.boxes[0].timeoutMs, 15000);
        EXPECT_EQ(host.opened,
                  c.opened ? QStringList{server.base() + QStringLiteral("/index.asp?lang=en&page=download")}
                           : QStringList{})
            << c.name;
    }
    // This counter is not cleared in the loop: it rises once in each of the three cases, whatever
    // the answer was.
    EXPECT_EQ(host.appShown, 3);
}

} // namespace
