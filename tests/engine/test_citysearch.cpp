/*
 * Checks the search for a city by name, first its text helpers alone and then the whole round trip
 * of cmdFind_Click against a small web service on this machine. The service runs as a child
 * process and logs what it receives, so the test can compare the requests sent with the boxes
 * shown and the places listed. One store goes through the long test from start to end, and its
 * steps depend on their order: the first search differs from later ones, and the bad replies are
 * measured against coordinates that an earlier choice filled in. The recorded message boxes are
 * cleared before a click whose messages are checked.
 */
#include "citystore_fixture.h"

#include "engine/citysetup/citysearch.h"
#include "engine/citysetup/citystore.h"

#include <QFile>
#include <QProcess>

using namespace CitySetup;
using CityFixture::Env;

namespace {

class SearchServer {
public:
    explicit SearchServer(const QString &logFile) : log(logFile)
    {
        proc.start(QStringLiteral("python3"), {QStringLiteral(ROVUZU_TEST_FIXTURES "/citysearch_server.py"), logFile});
        // The script's first output line is its port number. If nothing arrives within ten seconds
        // the port stays 0, which the test asserts against before it searches.
        if (proc.waitForReadyRead(10000))
            port = QString::fromLatin1(proc.readLine()).trimmed().toInt();
    }
    ~SearchServer() { stop(); }
    void stop()
    {
        // The state check lets the test stop the service early and the destructor call this again.
        // Waiting after the kill makes sure the port is closed before the next search tries it.
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(5000);
        }
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }
    QStringList requests() const
    {
        QFile f(log);
        // The log is read afresh on each call. A log that cannot be opened counts as no requests.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QProcess proc;
    QString log;
    int port = 0;
};

} // namespace

TEST(CitySearchText, BodyAndReplyList)
{
    // Blanks become %20 and not a plus sign, and an ampersand inside a name must not look like the
    // start of the next field.
    EXPECT_EQ(CitySearchBody("United Kingdom", "New"), "country=United%20Kingdom&loc=New");
    EXPECT_EQ(CitySearchBody("Antigua & B", "St J"), "country=Antigua%20%26%20B&loc=St%20J");
    QString list;
    // Text outside the two markers and the line break after the first one are dropped.
    ASSERT_TRUE(ExtractPlaceList("x$START$\nAmman,31.95,35.93$END$y", list));
    EXPECT_EQ(list, "Amman,31.95,35.93");
    EXPECT_FALSE(ExtractPlaceList("$START$ Amman", list));
    // Both markers are there but in the wrong order, which must fail just as a missing one does.
    EXPECT_FALSE(ExtractPlaceList("$END$ $START$", list));
    // The last two fields have to be numbers; a region may stand between the name and them.
    EXPECT_TRUE(IsPlaceEntry("Springfield,Illinois,39.80,-89.64"));
    EXPECT_FALSE(IsPlaceEntry("Springfield,Illinois,north"));
    EXPECT_FALSE(IsPlaceEntry(""));
}

TEST(CitySearch, AgainstALocalService)
{
    Env env;
    SearchServer server(env.home.filePath("requests.log"));
    ASSERT_GT(server.port, 0);
    env.host.citySearchServer_ = [&] { return server.url(); };
    env.host.isOnline_ = [] { return true; };
    CityStore s;
    s.frmSource = 1;
    s.FillLists();
    s.LCountry.Caption = "Jordan";
    s.resetWindowState();

    // No usable name: nothing is sent.
    for (const char *name : {"CityName", "A", "  "}) {
        // The untouched default name, a single letter and blanks each count as no name.
        s.txtCity.setText(name);
        env.boxes.clear();
        s.cmdFind_Click();
        ASSERT_EQ(env.boxes.size(), 1);
        EXPECT_EQ(env.boxes[0], "Find City: Fill in the City Name in English, First 2 or 3 letters");
    }
    EXPECT_TRUE(server.requests().isEmpty());

    // The first search of the window's life sends a GET before the POST.
    s.txtCity.setText(" Amman ");
    // 25 is brought down to 3, so the trimmed "Amman" is sent as "Amm" while the box keeps the
    // full name.
    s.txtChars.setText("25");
    env.boxes.clear();
    s.cmdFind_Click();
    EXPECT_EQ(s.txtChars.Text, "3");
    EXPECT_EQ(s.txtCity.Text, "Amman");
    EXPECT_EQ(server.requests(), QStringList({"GET /FindCity.asp", "POST country=Jordan&loc=Amm"}));
    ASSERT_EQ(s.cmbLoc.ListCount(), 2);
    EXPECT_EQ(s.cmbLoc.List[1], "Amman,Balqa,32.00,35.80");
    EXPECT_EQ(s.cmbLoc.ListIndex, 0);
    EXPECT_EQ(s.txtLADeg.Text, ""); // the automatic choice fills no coordinates
    EXPECT_FALSE(s.isSearching());
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_TRUE(env.boxes[0].startsWith("Find City: Choose your area from the list"));
    // Index 0 is already the current one, yet choosing it again must still fill the boxes, or the
    // first place in the list could not be picked.
    s.cmbLoc.setListIndex(0);
    // 31.95 gives 0.95 x 60 = 57 minutes; 35.93 gives 55.8 minutes, that is 55 minutes and 0.8 x
    // 60 = 48 seconds.
    EXPECT_EQ(s.txtLADeg.Text + " " + s.txtLAMin.Text + " " + s.txtLASec.Text, "31 57 0");
    EXPECT_EQ(s.txtLODeg.Text + " " + s.txtLOMin.Text + " " + s.txtLOSec.Text, "35 55 48");

    // Later searches only POST; the list is cut at "$END$" without losing a character.
    s.txtChars.setText("4");
    s.txtCity.setText("Edge");
    s.cmdFind_Click();
    EXPECT_EQ(server.requests().last(), "POST country=Jordan&loc=Edge");
    // One GET and two POSTs so far.
    EXPECT_EQ(server.requests().size(), 3);
    ASSERT_EQ(s.cmbLoc.ListCount(), 1);
    EXPECT_EQ(s.cmbLoc.List[0], "Amman,31.95,35.93");

    // Both values are form-encoded.
    s.LCountry.Caption = "Antigua & B";
    s.txtChars.setText("3");
    s.txtCity.setText("New York");
    s.cmdFind_Click();
    EXPECT_EQ(server.requests().last(), "POST country=Antigua%20%26%20B&loc=New");

    // Bad replies: a clear message, no places, the coordinates untouched.
    s.LCountry.Caption = "Jordan";
    const QString place = s.txtLADeg.Text + s.txtLODeg.Text + s.txtCity.Text;
    struct Case {
        const char *city;
        const char *message;
    };
    const Case cases[] = {
        {"Cut", "Find City: Internet Problem, Try again"},   {"Bad", "Find City: Internet Problem, Try again"},
        {"Empty", "Find City: Internet Problem, Try again"}, {"Error", "Find City: Internet Problem, Try again"},
        {"Mal", "Find City: Page Problem, Try again"},       {"Zzz", "Find City: Page Problem, Try again"},
    };
    for (const Case &c : cases) {
        s.txtCity.setText(c.city);
        env.boxes.clear();
        s.cmdFind_Click();
        EXPECT_EQ(env.boxes, QStringList({c.message})) << c.city;
        EXPECT_EQ(s.cmbLoc.ListCount(), 0) << c.city;
        // The first four characters are the two-digit degrees, 31 and 35; the city name behind
        // them changes with each case and is left out.
        EXPECT_EQ(s.txtLADeg.Text + s.txtLODeg.Text, place.left(4)) << c.city;
        EXPECT_FALSE(s.isSearching());
    }

    // Offline: said first, then the attempt; a service that is gone is an internet problem.
    server.stop();
    env.host.isOnline_ = [] { return false; };
    env.arabic = true;
    s.txtCity.setText("Amman");
    env.boxes.clear();
    s.cmdFind_Click();
    EXPECT_EQ(env.boxes,
              QStringList({QString::fromUtf8("Connection: يجب الوصل بالانترنت اولا"),
                           QString::fromUtf8("Find City: مشكلة بالاتصال، حاول ثانية")}));
}
