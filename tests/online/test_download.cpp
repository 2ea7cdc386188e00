// The download call's transfer against the stand-in site: success only on 200 with exactly the
// announced length, the old file kept on every failure, no temporary file left behind.
#include "core/programstate.h"
#include "online/download.h"
#include "online/http.h"
#include "online/progress.h"
#include "testserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace OnlineTest;
using Online::DownloadEnd;

namespace {

// The tests give TestServer a JSON description of a reply, including faults such as a false
// length, a stall or a trickle, and then fetch it into a temporary folder. Most then compare three
// things: the reason the transfer ended, the bytes now at the target, and whether a .part file
// remains beside it. The target is usually filled with known text first, because readAll returns
// empty bytes for a missing file as well as for an empty one. The last tests cover the blocking
// page requests, through the server's request log, and the progress texts, which need no server.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns from this helper only: the failure is recorded, but the calling test runs
// on. The folder must already exist. The file is flushed and closed when f goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One faulty reply: the name labels failures through SCOPED_TRACE, and end is the reason the
// download must report for it.
struct Case {
    const char *name;
    QJsonObject reply;
    DownloadEnd end;
};

} // namespace

TEST(Download, FailuresKeepTheOldFileAndLeaveNoPart)
{
    TestServer server;
    const QByteArray body(5000, 'x');
    const QString bodyText = QString::fromLatin1(body);
    // The 404 cases must report the status even though their bodies are short or empty. The first
    // case sends 5000 bytes and announces 5001, so a single missing byte is enough to fail. An
    // empty body is refused too, although its status is 200.
    const Case cases[] = {
        {"one byte short of the announced length", {{"body", bodyText}, {"length", 5001}}, DownloadEnd::WrongLength},
        {"no length announced", {{"body", bodyText}, {"no_length", true}}, DownloadEnd::WrongLength},
        {"chunked, so no length", {{"body", bodyText}, {"chunked", true}}, DownloadEnd::WrongLength},
        {"404 with a body", {{"status", 404}, {"body", QStringLiteral("gone")}}, DownloadEnd::HttpStatus},
        {"404 without a body", {{"status", 404}, {"body", QString()}}, DownloadEnd::HttpStatus},
        {"an empty 200 reply", {{"body", QString()}}, DownloadEnd::WrongLength},
    };
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Velkaran.mp3"));
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that damage done by one reply cannot show up as a failure
        // of the next.
        writeFile(target, "the old file");
        const QString path = QStringLiteral("/case%1").arg(++n);
        server.route(path, c.reply);
        // A new state for each case, so no cancel flag carries over.
        Common::ProgramState state;
        const Online::DownloadResult r = Online::QuietDownload(server.url(path), target, {}, state);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.end, c.end) << r.error.toStdString();
        EXPECT_EQ(readAll(target), QByteArray("the old file"));
        EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
    }
}

TEST(Download, WholeFileReplacesTheOldOneWithUserAgentAndProxy)
{
    TestServer server;
    const QByteArray body(70000, 'a');
    server.putFile(QStringLiteral("/Downloads/Athan.tar.gz"), body);
    QTemporaryDir dir;
    // The folder sub does not exist yet; the download has to create it.
    const QString target = dir.filePath(QStringLiteral("sub/Athan.tar.gz"));
    Common::ProgramState state;
    Online::DownloadResult r =
        Online::QuietDownload(server.url(QStringLiteral("/Downloads/Athan.tar.gz")), target, {}, state);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.announced, body.size());
    EXPECT_EQ(readAll(target), body);
    // the folder the download made is the user's alone from the start
    EXPECT_EQ((QFile::permissions(dir.filePath(QStringLiteral("sub"))) & 0x0077).toInt(), 0);

    // through the proxy: the site's name need not resolve, the proxy is asked
    r = Online::QuietDownload(QStringLiteral("http://mirror.invalid/Downloads/Athan.tar.gz"), target,
                              {QStringLiteral("127.0.0.1"), QString::number(server.port())}, state);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    const QStringList log = server.requests();
    // Exactly one request for each download. The assertion also guards the two index accesses that
    // follow.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], QStringLiteral("GET /Downloads/Athan.tar.gz direct Qorvi Rovuzu"));
    EXPECT_EQ(log[1], QStringLiteral("GET /Downloads/Athan.tar.gz proxy Qorvi Rovuzu"));
}

TEST(Download, StallEndsAtTheIdleLimitAndCancelEndsAtOnce)
{
    TestServer server;
    // The server sends 100 of the 9000 bytes and then goes quiet, which is why exactly 100 are
    // expected as received.
    server.route(QStringLiteral("/stall"), {{"body", QString(9000, u'z')}, {"stall_after", 100}});
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("f.bin"));
    writeFile(target, "old");
    Common::ProgramState state;
    QElapsedTimer t;
    t.start();
    Online::DownloadResult r =
        Online::QuietDownload(server.url(QStringLiteral("/stall")), target, {}, state, {600, 100});
    EXPECT_EQ(r.end, DownloadEnd::Stalled);
    EXPECT_EQ(r.received, 100);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(readAll(target), QByteArray("old"));

    // DownloadCancelled ends every running wait
    Online::Transfer transfer;
    // The flag has to start out false, or the wait could end without the timer having had any part
    // in it.
    state.DownloadCancelled = false;
    transfer.start(server.url(QStringLiteral("/stall")), target, {});
    // The timer fires only while events are processed, so this also shows that WaitFor keeps the
    // event loop running. The lambda holds state by reference; state must outlive the wait.
    QTimer::singleShot(200, [&state] { state.DownloadCancelled = true; });
    t.restart();
    r = Online::WaitFor(transfer, state);
    // Aborted, not Stalled: the flag ended the wait, not the idle limit, although the server has
    // gone quiet here too.
    EXPECT_EQ(r.end, DownloadEnd::Aborted);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(readAll(target), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
}

TEST(Download, AServerThatTricklesAByteNowAndThenIsStalledToo)
{
    // never quiet for the idle limit, yet far too slow to be a download
    TestServer server;
    // One byte every 150 ms is well inside the 600 ms idle limit, so a check for silence alone
    // would never fire. Only about four bytes arrive in 600 ms, far below the 1024 named in the
    // error.
    server.route(QStringLiteral("/trickle"), {{"body", QString(40, u't')}, {"trickle_ms", 150}});
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("f.bin"));
    writeFile(target, "old");
    Common::ProgramState state;
    QElapsedTimer t;
    t.start();
    const Online::DownloadResult r =
        Online::QuietDownload(server.url(QStringLiteral("/trickle")), target, {}, state, {600, 100});
    EXPECT_EQ(r.end, DownloadEnd::Stalled) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QStringLiteral("less than 1024 bytes"))) << r.error.toStdString();
    // The whole reply would take about 40 x 150 = 6000 ms, so ending before 4000 shows that the
    // transfer was cut short and not merely completed.
    EXPECT_LT(t.elapsed(), 4000);
    EXPECT_EQ(readAll(target), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
}

TEST(Download, ALinkPlantedInPlaceOfThePartFileIsNeverWrittenThrough)
{
    TestServer server;
    server.putFile(QStringLiteral("/Downloads/x"), QByteArray(70000, 'a'));
    QTemporaryDir dir, outside;
    const QString target = dir.filePath(QStringLiteral("Updates/x"));
    // The folder is made here because the link has to be in place before the download starts.
    QDir().mkpath(dir.filePath(QStringLiteral("Updates")));
    const QString theirs = outside.filePath(QStringLiteral("theirs"));
    writeFile(theirs, "another user's file");
    // The link takes the exact name of the temporary file and leads to a file in another folder.
    // Without it the test would prove nothing, hence the assertion.
    ASSERT_TRUE(QFile::link(theirs, target + QStringLiteral(".part")));
    Common::ProgramState state;
    const Online::DownloadResult r =
        Online::QuietDownload(server.url(QStringLiteral("/Downloads/x")), target, {}, state);
    EXPECT_FALSE(r.ok);
    // The download must give up here; writing through the link would replace the bytes of the file
    // it leads to.
    EXPECT_EQ(r.end, DownloadEnd::WriteFailed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("link"))) << r.error.toStdString();
    EXPECT_EQ(readAll(theirs), QByteArray("another user's file"));
    EXPECT_FALSE(QFile::exists(target));
}

TEST(Download, AReplyLongerThanItsLimitIsCutOffThereAndTheOldFileStays)
{
    TestServer server;
    const QString block(5000, u'y'); // sent 400 times over: 2 MB
    const struct {
        const char *name;
        QJsonObject reply;
    } cases[] = {
        {"more than the manifest's length, no length announced",
         {{"body", block}, {"repeat", 400}, {"no_length", true}}},
        {"chunked, more than the manifest's length", {{"body", block}, {"repeat", 400}, {"chunked", true}}},
        {"announces more than the manifest's length", {{"body", block}, {"repeat", 400}}},
    };
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Athan.zip"));
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(target, "the old file");
        const QString path = QStringLiteral("/long%1").arg(++n);
        server.route(path, c.reply);
        Common::ProgramState state;
        Online::DownloadLimits limits;
        // The limit equals one block of the body, so the reply is 400 times too long.
        limits.maxBytes = 5000;
        const Online::DownloadResult r = Online::QuietDownload(server.url(path), target, {}, state, limits);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.end, DownloadEnd::TooLarge) << r.error.toStdString();
        // One byte beyond the limit is enough to know that the reply is too long, so 5001 is the
        // most that may be taken.
        EXPECT_LE(r.received, 5001) << "nothing past the limit is taken";
        EXPECT_EQ(readAll(target), QByteArray("the old file"));
        EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
    }
    // without a known length the cap holds
    EXPECT_GE(Online::DownloadCap, qint64(64) * 1024 * 1024);
    // Only the announced length is too large; the body is a mere 5000 bytes. If the announcement
    // were not checked against the cap, the result would be WrongLength, as in the short reply of
    // the first test.
    server.route(QStringLiteral("/huge"), {{"body", block}, {"length", QString::number(Online::DownloadCap + 1)}});
    Common::ProgramState state;
    const Online::DownloadResult r = Online::QuietDownload(server.url(QStringLiteral("/huge")), target, {}, state);
    EXPECT_EQ(r.end, DownloadEnd::TooLarge) << r.error.toStdString();
    // The text is still the one written in the last round of the loop above.
    EXPECT_EQ(readAll(target), QByteArray("the old file"));

    // a page read into memory stops at its cap and is no reply
    server.route(QStringLiteral("/Ver.asp"), {{"body", block}, {"repeat", 400}, {"no_length", true}});
    // The 5000 is a time limit, like the 300 in the test below, and not the size cap. No cap is
    // passed: the 2 MB body runs past the one Get applies by itself.
    const Online::Reply page = Online::Get(server.url(QStringLiteral("/Ver.asp")), 5000, {});
    EXPECT_TRUE(page.tooLarge);
    EXPECT_FALSE(page.usable());
    // The part already read is dropped, so a caller cannot mistake a cut-off page for a whole one.
    EXPECT_TRUE(page.body.isEmpty());
}

TEST(Http, BlockingGetAndPostCarryTheUserAgent)
{
    TestServer server;
    server.route(QStringLiteral("/Ver.asp"), {{"body", QStringLiteral("Version=4.70")}});
    Online::Reply r = Online::Get(server.url(QStringLiteral("/Ver.asp")), 5000, {});
    EXPECT_TRUE(r.usable());
    EXPECT_EQ(r.body, QByteArray("Version=4.70"));
    // The reply is held back for longer than the limit of 300 given to Get, so the call has to
    // return without it.
    server.route(QStringLiteral("/slow"), {{"body", QStringLiteral("late")}, {"delay", 3}});
    r = Online::Get(server.url(QStringLiteral("/slow")), 300, {});
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.usable());
    // No reply was set up for this path, hence the 404. The request is logged all the same, and
    // the log is what the test is after.
    r = Online::Post(server.url(QStringLiteral("/Evaluate.asp")), "a=1&b=2", 5000, {});
    EXPECT_EQ(r.status, 404);
    const QStringList log = server.requests();
    // The two GETs come first, including the one that timed out, so the POST is at index 2 and its
    // body follows as an entry of its own.
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log[2], QStringLiteral("POST /Evaluate.asp direct Qorvi Rovuzu"));
    EXPECT_EQ(log[3], QStringLiteral("BODY a=1&b=2"));
}

TEST(Progress, TheDisplayTexts)
{
    EXPECT_EQ(Online::MinutesSeconds(75), QStringLiteral("1:15"));
    // 125 seconds are 2 minutes and 5 seconds; the seconds are not padded to two digits.
    EXPECT_EQ(Online::MinutesSeconds(125), QStringLiteral("2:5"));
    EXPECT_EQ(Online::MinutesSeconds(0), QStringLiteral("0:0"));
    // 1536 / 1024 = 1.5. The blank at the end belongs to the text of the KB form only.
    EXPECT_EQ(Online::SpeedLine(1536), QStringLiteral("1.50 KB/Sec "));
    // Exactly 1024 is still shown in bytes; the KB form begins above it.
    EXPECT_EQ(Online::SpeedLine(1024), QStringLiteral("1024.00 Byte/Sec"));
    // A value below one is written without its leading zero.
    EXPECT_EQ(Online::SpeedLine(0.5), QStringLiteral(".50 Byte/Sec"));
    EXPECT_EQ(Online::PercentText(1, 8), QStringLiteral("12%")); // 12.5 to even
    EXPECT_EQ(Online::PercentText(3, 8), QStringLiteral("38%")); // 37.5 to even
    // With a total of zero there is no percentage, so the text is empty and nothing is divided by
    // zero.
    EXPECT_EQ(Online::PercentText(5, 0), QString());
    // 250 of 1000 bytes in 10 seconds is 25 a second; the remaining 750 need 30 seconds more.
    EXPECT_EQ(Online::RemainingSeconds(250, 1000, 10), 30);
    // With nothing received there is no speed to reckon with, and -1 stands for an unknown time.
    EXPECT_EQ(Online::RemainingSeconds(0, 1000, 10), -1);
}
