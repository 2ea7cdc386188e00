// A call from its number to its line: the number named from the phone book or formatted with
// its country and area, the caller list and its limit, CID.log, the balloon; the settings with
// their defaults from the current country; the phone book's searches and edits.
#include "fakehost.h"

#include "platform/system/paths.h"
#include "platform/system/userstore.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace CallerId;

namespace {

// SetUp empties what outlives a test, the database rows, the saved options and CID.log, then gives
// the model the own country 966, the own area 2 and the areas 1, 2 and 3. The numbers expected
// below rest on these codes.
struct Calls : ::testing::Test {
    void SetUp() override
    {
        host.clear();
        QFile::remove(Platform::Paths::inProgram(QStringLiteral("CID.log")));
        model.txtCountry = QStringLiteral("966");
        model.txtArea = QStringLiteral("2");
        model.setAreas(QStringLiteral("1,2,3"));
        host.addCountry(QStringLiteral("Egypt"), 20, QStringLiteral("Cairo 2, Alexandria 3"));
        host.addCountry(QStringLiteral("Saudi Arabia"), 966, QStringLiteral("Riyadh 1, Jeddah 2"));
        host.addCountry(QStringLiteral("Jamaica"), 1876, QStringLiteral("X none"));
    }
    // The shown number and name of the newest line.
    QString shown() const { return model.lstCID.front().mid(22); }
    // The model is built from host and none, so both must be declared before it; they are then
    // also destroyed after it.
    FakeHost host;
    std::unique_ptr<TapiLibrary> none = NoTelephony();
    CidModel model{host, *none};
};

QString Shown(const QString &number, const QString &name) { return FixPhoneLen(number) + u' ' + name; }

} // namespace

TEST_F(Calls, NumbersAreNamedOrFormatted)
{
    // PhoneInfo goes with the form of the stored digits: 0 for a bare number of the own area, 1
    // for area 1 in front of it, 21 for country 20 and area 2. The spaces around this name must be
    // gone in the line.
    host.addPhone(QStringLiteral("4561234"), QStringLiteral("  Local Friend "), 0);
    host.addPhone(QStringLiteral("14561234"), QStringLiteral("Riyadh Friend"), 1);
    host.addPhone(QStringLiteral("20212345678"), QStringLiteral("Cairo Friend"), 21);
    // Prefixes come off from the left. In 0096624561234, 00 opens a country code, 966 and area 2
    // are the own ones, and 4561234 remains to be looked up. In 0020912345678, 20 is Egypt, but
    // 912345678 begins with neither of its areas 2 and 3, so two digits are shown as the area and
    // 234-5678 as the number. 02 has nothing after the own area and counts as withheld.
    struct Case {
        const char *received;
        QString line;
    } cases[] = {
        {"4561234", Shown(QStringLiteral("456-1234"), QStringLiteral("Local Friend"))},
        {"024561234", Shown(QStringLiteral("456-1234"), QStringLiteral("Local Friend"))},
        {"0096624561234", Shown(QStringLiteral("456-1234"), QStringLiteral("Local Friend"))},
        {"014561234", Shown(QStringLiteral("[1] 456-1234"), QStringLiteral("Riyadh Friend"))},
        {"+20212345678", Shown(QStringLiteral("(20) [2] 12345678"), QStringLiteral("Cairo Friend"))},
        {"7654321", Shown(QStringLiteral("7654321"), QStringLiteral("Unknown Name"))}, // unknown local: no dash
        {"017654321", Shown(QStringLiteral("[1] 765-4321"), QStringLiteral("Unknown Name"))},
        {"097654321", Shown(QStringLiteral("097654321"), QStringLiteral("Unknown Name"))}, // area not in the list
        {"00203123456", Shown(QStringLiteral("(20) [3] 123456"), QStringLiteral("Unknown Name"))},
        {"0020912345678", Shown(QStringLiteral("(20) [91] 234-5678"), QStringLiteral("Unknown Name"))}, // rest of 8+
        {"002091234", Shown(QStringLiteral("(20) 91234"), QStringLiteral("Unknown Name"))},
        {"00187612345678",
         Shown(QStringLiteral("00187612345678"), QStringLiteral("Unknown Name"))},       // codes of 1-3 digits only
        {"00999123", Shown(QStringLiteral("00999123"), QStringLiteral("Unknown Name"))}, // no such country
        {"", Shown(QStringLiteral("PRIVATE"), QStringLiteral("Unknown Name"))},
        {"P", Shown(QStringLiteral("PRIVATE"), QStringLiteral("Unknown Name"))},
        {"02", Shown(QStringLiteral("PRIVATE"), QStringLiteral("Unknown Name"))},
    };
    for (const Case &c : cases) {
        model.NewCall(QString::fromLatin1(c.received), QString());
        // shown() cuts the first 22 characters: 19 of date and time and three of the separator.
        EXPECT_EQ(shown(), c.line) << c.received;
    }
    // an own-area number stored with PhoneInfo 0 is not taken for a call from another area
    host.addPhone(QStringLiteral("17654321"), QStringLiteral("Local Only"), 0);
    model.NewCall(QStringLiteral("017654321"), QString());
    EXPECT_EQ(shown(), Shown(QStringLiteral("[1] 765-4321"), QStringLiteral("Unknown Name")));
}

TEST_F(Calls, AWithheldNumberIgnoresTheLinesName)
{
    model.NewCall(QString(), QStringLiteral("Network Name"));
    EXPECT_EQ(shown(), Shown(QStringLiteral("PRIVATE"), QStringLiteral("Unknown Name")));
    host.arabicUi = true;
    model.NewCall(QStringLiteral("ISDN Hidden"), QString());
    EXPECT_EQ(shown(), Shown(QStringLiteral("PRIVATE"), QStringLiteral("اسم غير معروف")));
}

TEST_F(Calls, EveryCallIsListedLoggedAndAnnounced)
{
    model.NewCall(QStringLiteral("00203123456"), QString());
    model.NewCall(QStringLiteral("4561234"), QString());
    ASSERT_EQ(host.balloons.size(), 2);
    EXPECT_EQ(host.balloons[0].title, QStringLiteral("Qorvi Rovuzu - New Call مكالمة جديدة"));
    EXPECT_EQ(host.balloons[0].text,
              QStringLiteral("Egypt\r\n") + Shown(QStringLiteral("(20) [3] 123456"), QStringLiteral("Unknown Name")));
    EXPECT_EQ(host.balloons[1].text,
              Shown(QStringLiteral("4561234"), QStringLiteral("Unknown Name"))); // country emptied

    QFile log(model.logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    // Two lines ending in CR LF, split at LF, give three parts, the last one empty; the lines keep
    // their CR.
    ASSERT_EQ(lines.size(), 3);
    // The file grows downwards and the list upwards, so the first line of the file is entry 1 of
    // the list.
    EXPECT_EQ(QString::fromUtf8(lines[0]), model.lstCID[1] + u'\r');
    EXPECT_EQ(QString::fromUtf8(lines[1]), model.lstCID[0] + u'\r');
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d : "))
                    .match(model.lstCID[0])
                    .hasMatch());

    // read back: oldest at the bottom, the marker on top
    model.ClearLog();
    // ClearLog empties the list but not the file, or ReadLog would find no calls to bring back.
    EXPECT_TRUE(model.lstCID.isEmpty());
    model.ReadLog();
    ASSERT_EQ(model.lstCID.size(), 3);
    EXPECT_TRUE(model.lstCID[0].contains(QString(63, u'-') + QStringLiteral("  Started  ")));
    EXPECT_TRUE(model.lstCID[1].endsWith(QStringLiteral("4561234 Unknown Name")));
    QFile::remove(model.logFile());
    model.ReadLog();
    // A missing file is no error, and ReadLog replaces the list instead of adding to it: three
    // entries became one.
    EXPECT_EQ(model.lstCID.size(), 1); // only the marker
}

TEST_F(Calls, TheListKeeps5000LinesAndTheLogKeepsAll)
{
    for (int i = 0; i < 5001; ++i)
        model.AddToCallerList(QString::number(i));
    ASSERT_EQ(model.lstCID.size(), 5000);
    EXPECT_EQ(model.lstCID.front(), QStringLiteral("5000"));
    EXPECT_EQ(model.lstCID.back(), QStringLiteral("1"));

    QFile log(model.logFile());
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    for (int i = 0; i < 5003; ++i)
        log.write(QByteArray::number(i) + "\r\n");
    log.close();
    model.ReadLog();
    ASSERT_EQ(model.lstCID.size(), 5001); // 5000 lines and the marker
    EXPECT_EQ(model.lstCID[1], QStringLiteral("5002"));
    EXPECT_EQ(model.lstCID.back(), QStringLiteral("3"));
    // The size also shows that the marker goes into the list and not into the file.
    EXPECT_EQ(QFile(model.logFile()).size(), log.size()); // never shortened
}

TEST_F(Calls, PopUpAsksForTheWindow)
{
    int asked = 0;
    // Without a receiver object the lambda runs inside the emit, so asked can be read as soon as
    // NewCall returns.
    QObject::connect(&model, &CidModel::popUpRequested, [&] { ++asked; });
    model.NewCall(QStringLiteral("1"), QString());
    EXPECT_EQ(asked, 0);
    model.chkPopUP = true;
    model.NewCall(QStringLiteral("1"), QString());
    EXPECT_EQ(asked, 1);
}

TEST_F(Calls, SettingsAndTheirDefaults)
{
    const auto set = [](const char *section, const char *key, const QString &v) {
        Platform::SaveSetting(Platform::AppName, QString::fromLatin1(section), QString::fromLatin1(key), v);
    };
    // A missing key reads as ?, which tells it apart from a saved empty value.
    const auto get = [](const char *key) {
        return Platform::GetSetting(Platform::AppName, QStringLiteral("CIDOptions"), QString::fromLatin1(key),
                                    QStringLiteral("?"));
    };
    {
        // a first start: the own codes of the current country, the area box "02"
        CidModel m(host, *none);
        m.Form_Load();
        EXPECT_EQ(m.txtCountry, QStringLiteral("966"));
        EXPECT_EQ(m.txtAreas, QStringLiteral("1,2"));
        EXPECT_EQ(m.txtArea, QStringLiteral("02"));
        EXPECT_EQ(m.cmbCID, QStringLiteral("AT#CCID=1"));
        EXPECT_EQ(m.Interface, 1);
        EXPECT_EQ(m.RingVol, 5);
        EXPECT_FALSE(m.chkCID);
        EXPECT_EQ(get("Enabled"), QStringLiteral("?")); // loading saves nothing
        m.RingVol = 9;
        m.ModemBusy = true;
        m.SaveOptions(); // not while a modem test waits
        EXPECT_EQ(get("RingVol"), QStringLiteral("?"));
        m.ModemBusy = false;
        m.SaveOptions();
        EXPECT_EQ(get("RingVol"), QStringLiteral("9"));
        EXPECT_EQ(get("Country"), QStringLiteral("966"));
        EXPECT_EQ(Platform::GetSetting(Platform::AppName, QStringLiteral("CIDoptions"), QStringLiteral("Interface"),
                                       QString()),
                  QStringLiteral("1"));
    }
    // For Jamaica only the 1 of 1876 becomes the own code, and X none gives no areas. Interface 2
    // is kept, while 7 is out of range and becomes 0.
    struct Case {
        const char *country;
        const char *iface;
        QString code, areas;
        int interface;
    } cases[] = {
        {"Jamaica", "2", QStringLiteral("1"), QString(), 2},
        {"Atlantis", "7", QStringLiteral("966"), QStringLiteral("1,2,3,4,7"), 0},
    };
    for (const Case &c : cases) {
        // Also drops the countries of SetUp. Saudi Arabia is then gone from the table, so the 966
        // and the areas expected for Atlantis are built-in defaults and not a lookup.
        host.clear();
        host.addCountry(QStringLiteral("Jamaica"), 1876, QStringLiteral("X none"));
        host.country = QString::fromLatin1(c.country);
        set("CIDoptions", "Interface", QString::fromLatin1(c.iface));
        CidModel m(host, *none);
        m.capiLoader = [] { return std::unique_ptr<CapiLibrary>(); };
        m.Form_Load();
        EXPECT_EQ(m.txtCountry, c.code) << c.country;
        EXPECT_EQ(m.txtAreas, c.areas) << c.country;
        EXPECT_EQ(m.Interface, c.interface) << c.country;
    }
}

TEST_F(Calls, PhoneBookSearchesInSevenWays)
{
    for (const char *n : {"Ahmad Ali", "Ali Hassan", "Khalid Alim", "Omar O'Neil", "Salim Ali Omar", "100% Sure_Shop"})
        host.addPhone(QStringLiteral("555"), QString::fromUtf8(n), 0);
    host.addPhone(QStringLiteral("4561234"), QStringLiteral("Number Only"), 0);
    // Takes mode by value: Search may change its argument, and the change then stays in this copy.
    const auto names = [&](int mode, const QString &name, const EntryBoxes &boxes = {}) {
        QStringList out;
        for (const PhoneEntry &e : model.Search(mode, name, boxes))
            out << e.Name;
        return out.join(u'|');
    };
    // Mode 1 finds the text anywhere and ignores case, so ali is also found inside Khalid. Mode 2
    // wants the whole word, which leaves out Khalid Alim. Mode 3 wants all the words in whatever
    // order and ignores extra spaces, mode 4 is content with one of them. In mode 5 Ali also finds
    // Alim, which begins with it; in mode 6 lim finds Alim and Salim, which end in it.
    struct Case {
        int mode;
        const char *name;
        const char *found;
    } cases[] = {
        {1, "ali", "Ahmad Ali|Ali Hassan|Khalid Alim|Salim Ali Omar"},
        {2, "Ali", "Ahmad Ali|Ali Hassan|Salim Ali Omar"},
        {3, "Omar    Ali", "Salim Ali Omar"},
        {4, "Hassan Omar", "Ali Hassan|Omar O'Neil|Salim Ali Omar"},
        {5, "Ali", "Ahmad Ali|Ali Hassan|Khalid Alim|Salim Ali Omar"},
        {6, "lim", "Khalid Alim|Salim Ali Omar"},
        {1, "O'Neil", "Omar O'Neil"},
        {1, "0%", "100% Sure_Shop"},
        {1, "e_S", "100% Sure_Shop"},
        {1, "_", "100% Sure_Shop"},
    };
    // The signs % and _ are wildcards of SQL LIKE and must be taken literally here: as a wildcard,
    // _ would match all the names.
    for (const Case &c : cases)
        EXPECT_EQ(names(c.mode, QString::fromUtf8(c.name)), QString::fromUtf8(c.found)) << c.mode << " " << c.name;
    // by number; without a number the mode falls back to "Normal"
    int mode = 0;
    // The leading 0 of the area and the space in the number do not hinder the search, which finds
    // the stored 4561234.
    EXPECT_EQ(model.Search(mode, QString(), {QString(), QStringLiteral("02"), QStringLiteral("456 1234")}).size(), 1);
    EXPECT_EQ(mode, 0);
    // With neither number nor name the mode moves to 1, and the empty name matches the 7 entries
    // stored so far.
    EXPECT_EQ(model.Search(mode, QString(), {}).size(), 7);
    EXPECT_EQ(mode, 1);
    for (int i = 0; i < 600; ++i)
        host.addPhone(QStringLiteral("1"), QStringLiteral("Many"), 0);
    EXPECT_EQ(model.Search(mode, QString(), {}).size(), PhoneBook::MaxListed);
}

TEST_F(Calls, PhoneBookEntriesAreStoredAsTypedAndFoundByCalls)
{
    PhoneEntry saved;
    QString error;
    int asked = 0;
    const auto yes = [&] {
        ++asked;
        return true;
    };
    // the own country and area drop out; another country keeps everything
    ASSERT_TRUE(model.Update({QStringLiteral("966"), QStringLiteral("02"), QStringLiteral("4561234")},
                             QStringLiteral(" O'Brien "), yes, saved, error));
    // 02 loses its leading 0, equals the own area 2 and falls away like 966, so the bare number is
    // stored with PhoneInfo 0, the form in which the call below finds it.
    EXPECT_EQ(saved.PhoneNo, QStringLiteral("4561234"));
    EXPECT_EQ(saved.PhoneInfo, 0);
    EXPECT_EQ(saved.Name, QStringLiteral("O'Brien"));
    EXPECT_EQ(asked, 0); // a new entry is not asked about
    model.NewCall(QStringLiteral("024561234"), QString());
    EXPECT_TRUE(shown().endsWith(QStringLiteral("456-1234 O'Brien")));

    // nothing without a number or a name
    EXPECT_FALSE(
        model.Update({QString(), QString(), QStringLiteral("PRIVATE")}, QStringLiteral("X"), yes, saved, error));
    EXPECT_FALSE(model.Update({QString(), QString(), QStringLiteral("123")}, QStringLiteral("  "), yes, saved, error));
    EXPECT_TRUE(error.isEmpty());

    // changing a picked entry asks first; No keeps it
    model.EntryID = saved.ID;
    EXPECT_FALSE(model.Update(
        {QStringLiteral("20"), QStringLiteral("2"), QStringLiteral("12345678")}, QStringLiteral("Changed"),
        [] { return false; }, saved, error));
    model.EntryID = saved.ID;
    ASSERT_TRUE(model.Update({QStringLiteral("20"), QStringLiteral("3"), QStringLiteral("12345678")},
                             QStringLiteral("Changed"), yes, saved, error));
    // One question for the accepted change; neither the new entry nor the two refused inputs had
    // asked.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(saved.PhoneNo, QStringLiteral("20312345678"));
    EXPECT_EQ(saved.PhoneInfo, 21);
    // A successful change drops the pick. That is why the first Delete below has nothing to
    // delete, even with Yes as the answer.
    EXPECT_EQ(model.EntryID, -1);
    model.NewCall(QStringLiteral("+20312345678"), QString());
    EXPECT_TRUE(shown().endsWith(QStringLiteral("(20) [3] 12345678 Changed")));

    // delete: only a picked entry, after Yes
    EXPECT_FALSE(model.Delete(yes, error));
    model.EntryID = saved.ID;
    EXPECT_FALSE(model.Delete([] { return false; }, error));
    PhoneEntry still;
    EXPECT_TRUE(model.phoneBook().Find(saved.ID, still));
    model.EntryID = saved.ID;
    EXPECT_TRUE(model.Delete(yes, error));
    EXPECT_FALSE(model.phoneBook().Find(saved.ID, still));
}
