// The settings window's tools without a window: places, options that act at once, sounds and
// the partial Quran list, the Internet page, content CDs, codec and compaction.
#include "fixture.h"

#include "core/cipher.h"
#include "core/common.h"
#include "core/helpers/notinstalled.h"
#include "core/windows/formhelpers.h"
#include "platform/system/userstore.h"

#include "../filesizelimit.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <stdexcept>
#include <string>

using Settings::SetupModel;

namespace {
QStringList prompts(const Common::MsgBoxes &msgBoxes)
{
    QStringList p;
    for (const auto &b : msgBoxes.recent())
        p << b.prompt;
    return p;
}
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}
} // namespace

TEST_F(SettingsTest, CountryUpgradeRunsOnlyOnExactly206Rows)
{
    for (int rows : {205, 206, 207}) {
        exec("DELETE FROM Countries");
        db.transaction();
        for (int i = 1; i <= rows; ++i)
            addCountry(i, QString("Country %1").arg(i));
        db.commit();
        SetupModel m;
        m.Form_Load();
        const int want = rows == 206 ? 270 : rows;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Countries"), want) << rows;
        EXPECT_EQ(m.cmbCountry.ListCount(), want) << rows;
        if (rows == 206) {
            for (const char *name : {"Bosnia Herzegovina", "Congo Democratic Republic", "guernsey", "Vatican City"})
                EXPECT_EQ(scalar("SELECT COUNT(*) FROM Countries WHERE Country=?", {name}), 1) << name;
            SetupModel again;
            again.Form_Load();
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM Countries"), 270);
        }
    }
}

TEST_F(SettingsTest, CountryChoiceFillsTheCities)
{
    standardPlaces();
    addCountry(4, "Twice");
    addCountry(5, "Twice");
    addCity(40, 4, "Lost");
    addCountry(6, "Empty Land");
    SetupModel m;
    m.Form_Load();
    struct Case {
        const char *country;
        QStringList cities;
    } cases[] = {
        {"Cote d'Ivoire", {"Abidjan"}},            // the apostrophe is no problem
        {"Syria", {"Aleppo", "Damascus", "Hama"}}, // kept sorted
        {"Twice", {}},                             // a name two rows share
        {"Empty Land", {}},
    };
    for (const Case &c : cases) {
        m.cmbCountry.setText(c.country);
        EXPECT_EQ(m.cmbCity.items(), c.cities) << c.country;
        EXPECT_EQ(m.cmbCity.ListIndex(), c.cities.isEmpty() ? -1 : 0) << c.country;
    }
    // SelectByText: exact text, case counts; otherwise the first item
    SetupModel::SelectByText(m.cmbCountry, "syria");
    EXPECT_EQ(m.cmbCountry.Text(), "Cote d'Ivoire");
    SetupModel::SelectByText(m.cmbCountry, "Syria");
    EXPECT_EQ(m.cmbCountry.Text(), "Syria");
    Settings::ComboBox empty;
    SetupModel::SelectByText(empty, "x");
    EXPECT_EQ(empty.ListIndex(), -1);
}

TEST_F(SettingsTest, AddCityTakesOneAboveTheHighestIdAndCitySetupNeedsACity)
{
    qint32 got = -7;
    QString country;
    int edits = 0;
    seams.newCity_ = [&](qint32 id, const QString &c) {
        got = id;
        country = c;
    };
    seams.editCity_ = [&] { ++edits; };
    addCountry(1, "Egypt");
    SetupModel m;
    m.Form_Load();
    m.cmdNew_Click();
    EXPECT_EQ(got, 1); // an empty table starts at 1
    m.cmdUpdate_Click();
    EXPECT_EQ(edits, 0); // no city chosen: nothing happens
    db.transaction();
    for (int i = 0; i < 799; ++i)
        addCity(100 + i, 1, QString("C%1").arg(i));
    addCity(5000, 1, "Last");
    db.commit();
    m.cmbCountry_Click();
    m.cmdNew_Click();
    EXPECT_EQ(got, 5001);
    EXPECT_EQ(country, "Egypt");
    m.cmdUpdate_Click();
    EXPECT_EQ(edits, 1);
}

TEST_F(SettingsTest, LocationImportAddsCitiesWithoutDuplicateCountries)
{
    addCountry(1, "Syria");
    exec("INSERT INTO \"GPS-Final\" VALUES (?, ?, ?, ?, ?, ?)",
         {" Syria ", "  Homs ", 500, "36:43:0E", "34:44:0N", "30:0E"});
    exec("INSERT INTO \"GPS-Final\" VALUES (?, ?, ?, ?, ?, ?)",
         {"Jordan", "Amman", 800, "35:56:0E", "31:57:0N", "30:0E"});
    exec("INSERT INTO \"GPS-Final\" VALUES (?, ?, ?, ?, ?, ?)",
         {"Jordan", "Irbid", 600, "35:51:0E", "32:33:0N", "30:0E"});
    SetupModel m;
    m.ImportLocations();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Countries WHERE Country='Syria'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Countries WHERE Country='Jordan'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Cities"), 3);
    EXPECT_EQ(scalar("SELECT CountryID FROM Cities WHERE City='Homs'"), 1);
    QSqlQuery q(db);
    q.exec("SELECT Location, Altitude, TwilightDeg1, Shafi, AutoGMT, CalcMethod FROM Cities WHERE City='Amman'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(Security::DecryptString(q.value(0).toString(), Security::LocationKey()), "35:56:0E,31:57:0N,30:0E");
    EXPECT_EQ(q.value(1).toInt(), 800);
    EXPECT_EQ(q.value(2).toInt(), 18);
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toInt(), 1);
    EXPECT_EQ(q.value(5).toInt(), 0);
    EXPECT_TRUE(prompts(msgBoxes).isEmpty());
    EXPECT_EQ(Common::MousePointer(), 0);

    exec("DELETE FROM \"GPS-Final\"");
    m.ImportLocations(); // nothing to import
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Cities"), 3);
}

TEST_F(SettingsTest, TabsAndTheOptionsThatActAtOnce)
{
    standardPlaces();
    int previews = 0;
    seams.allahAkbarPreview_ = [&] { ++previews; };
    writeIni("[Setup]\r\nAllah Akbar=1\r\nAllah Akbar 2=1\r\n");
    SetupModel m;
    Common::PlayerState player;
    m.setPlayerState(&player);
    m.Form_Load();
    EXPECT_EQ(previews, 1); // the pop-up shows once at start-up
    m.chkAllahAkbar.setValue(0);
    EXPECT_EQ(m.chkOldAthan.Value(), 0); // cleared with it, no preview without the pop-up
    EXPECT_EQ(previews, 1);

    m.chkTab[1].setValue(1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.chkTab[i].Value(), i == 1 ? 1 : 0);
    m.chkTab[1].setValue(0); // clicking the checked tab clears it and nothing else changes
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.chkTab[i].Value(), 0);

    m.chkAudio.setValue(1);
    EXPECT_EQ(m.chkAudio.Caption(), "SoundVol-Qorvi"); // English interface
    EXPECT_EQ(m.chkAudio.Tag(), "تحكم صوت - قورفي");
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, "Settings", "SoundControl", "?"), "1");
    m.OpArabic.setValue(true);
    m.chkAudio.setValue(0);
    EXPECT_EQ(m.chkAudio.Caption(), "تحكم صوت - وندوز");
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, "Settings", "SoundControl", "?"), "0");

    // the whole recitation needs its database
    m.chkQuran.setValue(0);
    bool open = false;
    seams.holyQuranOpen_ = [&] { return open; };
    m.chkQuran.setValue(1);
    EXPECT_EQ(m.chkQuran.Value(), 0);
    EXPECT_TRUE(m.cmdQuran.Enabled() && m.cmdAddMp3.Enabled() && m.cmdDelMP3.Enabled());
    open = true;
    m.chkQuran.setValue(1);
    EXPECT_FALSE(m.cmdQuran.Enabled() || m.cmdAddMp3.Enabled() || m.cmdDelMP3.Enabled());

    // continuous reading
    QList<bool> menu;
    seams.setReadQuranMenu_ = [&](bool on) { menu << on; };
    m.chkReadQuran.setValue(1);
    EXPECT_TRUE(player.ReadQuranRandom);
    EXPECT_FALSE(player.QuranOptionChanged);
    m.chkReadQuran.setValue(0);
    EXPECT_FALSE(player.ReadQuranRandom);
    EXPECT_TRUE(player.QuranOptionChanged);
    EXPECT_EQ(menu, QList<bool>({true, false}));
}

TEST_F(SettingsTest, MuezzinListsFollowTheWindowLanguageAndMendABadPosition)
{
    standardPlaces();
    writeIni("[Setup]\r\nAthan=9\r\nAthan Fajer=2\r\n");
    SetupModel m;
    m.Form_Load(); // the window is still in its Arabic design language
    EXPECT_EQ(prompts(msgBoxes), QStringList({"Invalid property value"}));
    EXPECT_EQ(msgBoxes.recent().first().title, "chkAthan");
    EXPECT_EQ(m.AthanIndex, 0);
    EXPECT_EQ(m.cmbAthanFajer.ListCount(), 0); // the Fajer list was left as it was
    m.Form_Paint(false, nullptr);              // shown in English: both lists refilled, no second message
    EXPECT_EQ(prompts(msgBoxes).size(), 1);
    EXPECT_EQ(m.Tag, "English");
    EXPECT_EQ(m.cmbAthan.Text(), "Variable");
    EXPECT_EQ(m.cmbAthanFajer.Text(), "Egypt-3");
    m.cmbAthan.setListIndex(8);
    m.OpArabic.setValue(true);
    m.Form_Paint(false, nullptr);
    EXPECT_EQ(m.cmbAthan.Text(), "الفلكران");
    EXPECT_EQ(m.AthanIndex, 8);
    EXPECT_EQ(m.cmbSupport.ListCount(), 5);
    EXPECT_EQ(m.LinkTarget, "mailto:" + SetupModel::ContactEmail());
}

TEST_F(SettingsTest, PartialQuranListLoadsRepairsAndSaves)
{
    const QString qlist = home.filePath("qlist.m3l");
    SetupModel m;
    m.LoadQuranList(); // no file: three defaults, the file stays absent
    EXPECT_EQ(m.QuranList.items(),
              QStringList({home.filePath("1.mp3"), home.filePath("2.mp3"), home.filePath("3.mp3")}));
    EXPECT_FALSE(QFile::exists(qlist));

    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath("kept.mp3"), "x");
    writeFile(home.filePath("Shared.mp3"), "x");
    const QString dev = SetupModel::DevSharePrefix();
    writeFile(qlist,
              (elsewhere.filePath("kept.mp3") + "\r\n" + dev + "sub\\Shared.mp3\r\n" + dev
               + "Gone.mp3\r\n"
                 "/nowhere/Missing.mp3\r\n\r\n  \r\n/nowhere/folder/\r\nC:\\Qorvi\\..\r\n"
               + elsewhere.filePath("a,b.mp3") + "\r\n\r\n")
                  .toUtf8());
    writeFile(elsewhere.filePath("a,b.mp3"), "x");
    m.LoadQuranList();
    EXPECT_EQ(m.QuranList.items(),
              QStringList({elsewhere.filePath("kept.mp3"), "Shared.mp3", home.filePath("Gone.mp3"),
                           home.filePath("Missing.mp3"), elsewhere.filePath("a,b.mp3")}));

    // "No" changes nothing; "Yes" without a selection rewrites the same list
    int answer = 7;
    seams.mbox_ = [&](const QString &p, int, int, int, const QString &) {
        EXPECT_EQ(p, "Are You Sure ?");
        return answer;
    };
    const QByteArray before = readFile(qlist);
    m.QuranList.setListIndex(1);
    m.cmdDelMP3_Click();
    EXPECT_EQ(readFile(qlist), before);
    answer = 6;
    m.QuranList.setListIndex(-1);
    m.cmdDelMP3_Click();
    EXPECT_EQ(m.QuranList.ListCount(), 5);
    m.QuranList.setListIndex(1);
    m.cmdDelMP3_Click();
    m.AddToQuranList("  " + elsewhere.filePath("new.mp3"));
    SetupModel back;
    back.LoadQuranList();
    EXPECT_EQ(back.QuranList.ListCount(), 5);
    EXPECT_EQ(back.QuranList.List(3), elsewhere.filePath("a,b.mp3")); // the comma stays inside one entry
    EXPECT_TRUE(readFile(qlist).endsWith("\r\n"));

    // a list that cannot be saved: told in the window's language, the old file kept whole
    const QByteArray saved = readFile(qlist);
    m.OpArabic.setValue(true);
    msgBoxes.clearRecent();
    {
        FileSizeLimit limit(8);
        m.AddToQuranList(elsewhere.filePath("more.mp3"));
    }
    ASSERT_EQ(msgBoxes.recent().size(), 1);
    EXPECT_EQ(msgBoxes.recent().first().title, "SaveList");
    EXPECT_TRUE(msgBoxes.recent().first().prompt.startsWith(QString::fromUtf8("تعذّرت كتابة الملف")))
        << msgBoxes.recent().first().prompt.toStdString();
    EXPECT_EQ(readFile(qlist), saved);
    EXPECT_FALSE(QDir(home.path()).entryList().join(' ').contains("qlist.m3l."));
}

TEST_F(SettingsTest, PreviewsPlayWholeFilesOrStopThePlayer)
{
    struct Played {
        QString file, from, to;
        int volume;
    };
    QList<Played> played;
    int stops = 0;
    bool busy = false;
    seams.play_ = [&](const QString &f, const QString &a, const QString &b, int v) { played.append({f, a, b, v}); };
    seams.playerBusy_ = [&] { return busy; };
    seams.stopPlayer_ = [&] { ++stops; };
    writeFile(home.filePath("wakeup.MP3"), "x");
    SetupModel m;
    Common::PlayerState player;
    m.setPlayerState(&player);
    m.cmdPLayShour_Click();
    m.cmdTakbeer_Click();
    m.cmdQuran_Click(); // nothing selected: nothing plays
    EXPECT_FALSE(player.QuranPlaying);
    ASSERT_EQ(played.size(), 2);
    EXPECT_EQ(played[0].file, home.filePath("wakeup.MP3")); // found case-blind
    EXPECT_TRUE(played[0].from.isEmpty() && played[0].to.isEmpty());
    EXPECT_EQ(played[0].volume, -1);
    EXPECT_TRUE(played[1].file.endsWith("Eid.mp3"));
    m.QuranList.AddItem("/x/1.mp3");
    m.QuranList.setListIndex(0);
    m.cmdQuran_Click();
    EXPECT_TRUE(player.QuranPlaying);
    EXPECT_EQ(played.last().file, "/x/1.mp3");
    busy = true;
    m.cmdPLayShour_Click();
    m.cmdTakbeer_Click();
    m.cmdQuran_Click();
    EXPECT_EQ(stops, 3);
    EXPECT_EQ(played.size(), 3);
}

TEST_F(SettingsTest, ProxyComesFromTheSessionAsAUrl)
{
    SetupModel m;
    m.txtIP.setText("keep");
    m.txtPort.setText("1");
    int questions = 0;
    int answer = 7;
    seams.mbox_ = [&](const QString &p, int, int, int, const QString &t) {
        ++questions;
        EXPECT_EQ(p, "Proxy is Disabled, Use proxy?");
        EXPECT_EQ(t, "Detect Proxy");
        return answer;
    };
    for (const char *v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
        qunsetenv(v);
    m.cmdGetProxy_Click(); // none set: asked, "No" keeps the boxes
    EXPECT_EQ(questions, 1);
    answer = 6;
    m.cmdGetProxy_Click(); // "Yes" without a proxy: the failure is reported
    EXPECT_EQ(prompts(msgBoxes).size(), 1);
    EXPECT_EQ(msgBoxes.recent().last().title, "Guess Proxy");
    EXPECT_EQ(m.txtIP.Text(), "keep");

    struct Case {
        const char *var, *value, *host, *port;
    } cases[] = {
        {"http_proxy", "http://proxy.example:8080/", "proxy.example", "8080"},
        {"http_proxy", "proxy.example:3128", "proxy.example", "3128"},
        {"https_proxy", "https://user:pw@secure.example", "secure.example", "443"},
        {"http_proxy", "http://[::1]:9000", "::1", "9000"},
    };
    for (const Case &c : cases) {
        qputenv(c.var, c.value);
        m.cmdGetProxy_Click();
        EXPECT_EQ(m.txtIP.Text(), c.host) << c.value;
        EXPECT_EQ(m.txtPort.Text(), c.port) << c.value;
        qunsetenv(c.var);
    }
    m.txtIP.setText("keep");
    for (const char *bad : {"http://:99", "http://exa mple:80", "::::"}) {
        qputenv("http_proxy", bad);
        msgBoxes.clearRecent();
        m.cmdGetProxy_Click();
        EXPECT_EQ(m.txtIP.Text(), "keep") << bad;
        ASSERT_EQ(msgBoxes.recent().size(), 1) << bad;
        EXPECT_EQ(msgBoxes.recent().first().style, 16);
    }
    // the report of a broken setting names it but never shows its password
    qputenv("http_proxy", "http://kim:s3cret@bad host:8080");
    msgBoxes.clearRecent();
    m.cmdGetProxy_Click();
    ASSERT_EQ(msgBoxes.recent().size(), 1);
    EXPECT_TRUE(msgBoxes.recent().first().prompt.contains("http_proxy"));
    EXPECT_TRUE(msgBoxes.recent().first().prompt.contains("bad host:8080"));
    EXPECT_FALSE(msgBoxes.recent().first().prompt.contains("s3cret"));
    qunsetenv("http_proxy");
}

TEST_F(SettingsTest, MirrorSpeedCheckAgainstTheConfiguredSite)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QByteArray reply;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s, &reply] {
            s->readAll();
            s->write(reply);
            s->disconnectFromHost();
        });
    });
    const auto saved = Common::MirrorSites;
    Common::MirrorSites.fill(QString());
    Common::MirrorSites[1] = QString("http://127.0.0.1:%1").arg(server.serverPort());
    QStringList shown;
    seams.mbox_ = [&](const QString &p, int, int buttons, int, const QString &) {
        EXPECT_EQ(buttons, 1);
        shown << p;
        return 6;
    };
    SetupModel m;
    m.OpEnglish.setValue(true);
    m.cmbMirror.setListIndex(1);
    const auto answer = [](int status, const QByteArray &body) {
        return QByteArray("HTTP/1.0 ") + QByteArray::number(status)
            + " X\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    };
    reply = answer(200, "Version=4.63");
    m.cmdCheckSite_Click();
    reply = answer(200, "hello");
    m.cmdCheckSite_Click();
    reply = answer(404, "Version");
    m.cmdCheckSite_Click();
    m.OpArabic.setValue(true);
    m.cmbMirror.setListIndex(2); // no site there
    m.cmdCheckSite_Click();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown[0].startsWith("Time : ")) << shown[0].toStdString();
    EXPECT_EQ(shown[1], "Page Problem");
    EXPECT_EQ(shown[2], "Site Problem");
    EXPECT_EQ(shown[3], "مشكلة في الموقع");
    EXPECT_EQ(Common::HourglassTop, 0);
    Common::MirrorSites = saved;
}

TEST_F(SettingsTest, ContentCdsByLabelAndCopyToDisk)
{
    QTemporaryDir cd1, cd2, both;
    Settings::SetupModel::volumeSource() = [&] {
        return QList<SetupModel::Volume>{
            {cd1.path(), "Qorvi_CD1"}, {cd2.path(), "qorvi cd 2"}, {both.path(), "QORVI CD12"}};
    };
    SetupModel m;
    m.OpEnglish.setValue(true);
    m.ListCDDrives();
    EXPECT_EQ(m.cmbCDs[0].ListCount(), 3);
    EXPECT_EQ(m.cmbCDs[2].Text(), cd1.path());
    EXPECT_EQ(m.FindCDPath("2"), cd2.path());
    EXPECT_EQ(m.FindCDPath("1"), cd1.path());
    EXPECT_EQ(m.FindCDPath("3"), "");

    m.cmbCDs[1].setText(cd2.path() + "//");
    m.RememberCDPath(1);
    m.RememberCDPath(1);
    EXPECT_EQ(m.cmbCDs[1].Text(), cd2.path());
    EXPECT_EQ(m.cmbCDs[1].items().count(cd2.path()), 1);

    // lectures on the second CD
    QDir(cd2.path()).mkpath("Lectures/sub");
    writeFile(cd2.filePath("Lectures/001-01-1.rm"), "lecture");
    writeFile(cd2.filePath("Lectures/sub/b.rm"), "b");
    writeFile(cd2.filePath("LC_Index.dat"), "index");
    QTemporaryDir dest;
    writeFile(dest.filePath("LC_Index.dat"), "old");
    m.cmbCDs[0].setText(cd1.path()); // a bare drive: every listed drive is tried
    m.CopyContent(0, dest.path() + "/");
    EXPECT_EQ(readFile(dest.filePath("Lectures/001-01-1.rm")), "lecture");
    EXPECT_EQ(readFile(dest.filePath("Lectures/sub/b.rm")), "b");
    EXPECT_EQ(readFile(dest.filePath("LC_Index.dat")), "index");
    EXPECT_EQ(m.cmbCDs[0].Text(), dest.path());
    EXPECT_EQ(iniValue("CDDrive 0"), dest.path());
    EXPECT_EQ(msgBoxes.recent().first().prompt, "Do You Want To Copy Lectures To " + dest.path() + " ?");

    // a folder rather than a drive: nothing copied, the CD is asked for
    QStringList asked;
    seams.mbox_ = [&](const QString &p, int, int, int, const QString &) {
        asked << p;
        return 6;
    };
    m.OpArabic.setValue(true);
    msgBoxes.clearRecent();
    QTemporaryDir dest2;
    m.CopyContent(0, dest2.path());
    EXPECT_TRUE(msgBoxes.recent().first().prompt.startsWith(dest2.path() + "هل تريد نسخ "));
    EXPECT_FALSE(QFileInfo::exists(dest2.filePath("Lectures")));
    // what was looked for, and that lectures already here are only pointed at: no disc is asked for
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), Common::NotInstalledText(Common::Missing::LecturesToCopy, true));
    EXPECT_FALSE(asked.first().contains("قورفي")) << asked.first().toStdString();
}

// The first content disc's folders open only from a disc that holds them; otherwise the notice
// says so and nothing is opened.
TEST_F(SettingsTest, TheFirstDiscsFoldersOpenOnlyWhereADiscHoldsThem)
{
    QTemporaryDir disc, other;
    QDir(disc.path()).mkpath("Arabic Fonts");
    QStringList opened, told;
    seams.openFolder_ = [&](const QString &f) {
        opened << f;
        return true;
    };
    seams.mbox_ = [&](const QString &p, int, int, int, const QString &) {
        told << p;
        return 6;
    };
    const struct {
        const char *name;
        QList<SetupModel::Volume> volumes;
        int item; // 3: Arabic Fonts, 0: New Books
        bool opens;
    } cases[] = {
        {"no disc", {}, 3, false},
        {"a disc of another label", {{other.path(), "HOLIDAY"}}, 3, false},
        {"the first disc, the folder there", {{disc.path(), "Qorvi_CD1"}}, 3, true},
        {"the first disc, the folder not there", {{disc.path(), "Qorvi_CD1"}}, 0, false},
    };
    for (bool arabic : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            Settings::SetupModel::volumeSource() = [&] { return c.volumes; };
            SetupModel m;
            m.OpArabic.setValue(arabic);
            m.OpEnglish.setValue(!arabic);
            m.ListCDDrives();
            m.FillSupportList();
            opened.clear();
            told.clear();
            m.cmbSupport.setListIndex(c.item); // the user's pick
            if (c.opens) {
                EXPECT_EQ(opened, QStringList{QDir(disc.path()).filePath("Arabic Fonts")});
                EXPECT_TRUE(told.isEmpty());
            } else {
                EXPECT_TRUE(opened.isEmpty());
                EXPECT_EQ(told, QStringList{Common::NotInstalledText(Common::Missing::DiscFolder, arabic)});
            }
        }
    }
}

TEST_F(SettingsTest, CodecInstallerStartsDetachedAndTheLibraryButtonExplains)
{
    QStringList started;
    QStringList boxes;
    bool startOk = false;
    seams.startDetached_ = [&](const QString &p) {
        started << p;
        return startOk;
    };
    seams.mbox_ = [&](const QString &p, int, int, int, const QString &t) {
        boxes << t + ": " + p;
        return 6;
    };
    SetupModel m;
    m.OpEnglish.setValue(true);
    m.cmdCodec_Click();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first(), QCoreApplication::applicationDirPath() + "/quendril");
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0], "Install Audio Codecs: Install quendril Audio Codec?");
    // the installer that did not start is named with the folder it was looked for in
    EXPECT_EQ(boxes[1],
              "Rovuzu: The sound-codec installer quendril could not be started from "
                  + QCoreApplication::applicationDirPath()
                  + ". It is built and installed beside Rovuzu, as the README says under \"The sound-codec "
                    "installer\".");
    EXPECT_EQ(boxes[2], "Upgrade Audio: The system sound library needs no upgrade on Linux");
    startOk = true;
    boxes.clear();
    m.OpArabic.setValue(true);
    m.cmdCodec_Click();
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes.last().contains("لينكس"));
}

// The volume button: the first volume control the computer has opens without a word; with none,
// the user is told so in the interface language.
TEST_F(SettingsTest, TheVolumeButtonOpensTheDesktopsControlOrSaysThereIsNone)
{
    QStringList started, boxes;
    QString present;
    seams.startDetached_ = [&](const QString &p) {
        started << p;
        return p == present;
    };
    seams.mbox_ = [&](const QString &p, int, int, int, const QString &t) {
        boxes << t + ": " + p;
        return 6;
    };
    struct Case {
        QString present;
        bool arabic;
        qsizetype tries;
        QString told; // the start of the box, empty for none
    };
    const Case cases[] = {
        {"pavucontrol", false, 1, ""},
        {"mate-volume-control", true, 4, ""},
        {"", false, 6, "Volume Control: No volume control was found on this computer"},
        {"", true, 6, "Volume Control: لا يوجد على هذا الجهاز برنامج للتحكم بمستوى الصوت"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.present.toStdString() + (c.arabic ? " arabic" : " english"));
        started.clear();
        boxes.clear();
        present = c.present;
        SetupModel m;
        (c.arabic ? m.OpArabic : m.OpEnglish).setValue(true);
        m.Image1_Click();
        EXPECT_EQ(started.size(), c.tries) << started.join(u' ').toStdString();
        if (c.told.isEmpty()) {
            EXPECT_TRUE(boxes.isEmpty());
        } else {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].startsWith(c.told)) << boxes[0].toStdString();
        }
    }
}

TEST_F(SettingsTest, CompactionReplacesTheBooksFileInOneStep)
{
    const QString books = home.filePath("Hadeeth.db");
    {
        QSqlDatabase b = QSqlDatabase::addDatabase("QSQLITE", "books");
        b.setDatabaseName(books);
        ASSERT_TRUE(b.open());
        QSqlQuery q(b);
        q.exec("CREATE TABLE Books (ID INTEGER PRIMARY KEY, Body TEXT)");
        b.transaction();
        for (int i = 0; i < 400; ++i)
            q.exec(QString("INSERT INTO Books (Body) VALUES ('%1')").arg(QString(500, u'a')));
        b.commit();
        q.exec("DELETE FROM Books WHERE ID > 10");
        b.close();
    }
    QSqlDatabase::removeDatabase("books");
    const qint64 before = QFileInfo(books).size();
    bool open = true;
    seams.closeBooksDatabase_ = [&] { return open; };
    seams.mbox_ = [](const QString &, int, int, int, const QString &t) {
        EXPECT_EQ(t, "Compact Dtaabase");
        return 6;
    };
    SetupModel m;
    m.cmdCompact_Click();
    EXPECT_TRUE(seams.state.Closing); // the program ends either way
    EXPECT_LT(QFileInfo(books).size(), before);
    EXPECT_FALSE(QFileInfo::exists(home.filePath("HadeethX.db")));
    {
        QSqlDatabase b = QSqlDatabase::addDatabase("QSQLITE", "books2");
        b.setDatabaseName(books);
        ASSERT_TRUE(b.open());
        QSqlQuery q(b);
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM Books") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 10);
    }
    QSqlDatabase::removeDatabase("books2");

    // a temporary file left behind: the error is shown and the books file stays as it was
    seams.state.Closing = false;
    writeFile(home.filePath("HadeethX.db"), "left over");
    const QByteArray whole = readFile(books);
    m.cmdCompact_Click();
    EXPECT_TRUE(seams.state.Closing);
    EXPECT_EQ(readFile(books), whole);
    ASSERT_FALSE(msgBoxes.recent().isEmpty());
    EXPECT_TRUE(msgBoxes.recent().last().prompt.contains("HadeethX"));
}

TEST_F(SettingsTest, ASeamNobodyInstalledIsAWiringFaultNamedAtOnce)
{
    SetupModel m;
    FakeSeams::uninstall();
    EXPECT_THROW(m.cmdAthan_Click(), std::logic_error);
    try {
        m.cmdRuruz_Click();
        ADD_FAILURE() << "the guide button reached no display and said nothing";
    } catch (const std::logic_error &e) {
        EXPECT_NE(std::string(e.what()).find("main display"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Settings::RequireSeams(), std::logic_error);
    seams.install();
    EXPECT_NO_THROW(Settings::RequireSeams());
    int athans = 0;
    seams.athan1_ = [&] { ++athans; };
    m.cmdAthan_Click();
    EXPECT_EQ(athans, 1);
}
