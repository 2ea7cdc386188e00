// The settings store: defaults, the load rules, Apply's file and the buffer slider.
#include "fixture.h"

#include "core/calendar/hijri.h"
#include "core/database/recordset.h"
#include "platform/numbers/numbers.h"
#include "platform/system/registry.h"

#include <QRegularExpression>

using Settings::SetupModel;

namespace {

// The registry key under which the buffer size is kept, as MaxBufferSize; the buffer tests write
// it and the model reads it.
const QString kJet = "SOFTWARE\\Microsoft\\Jet\\4.0\\Engines\\Jet 4.0";

// Each call builds a new model and reads the ini and the registry again. Calling it after an Apply
// therefore shows what was stored, not what the first model still holds.
std::unique_ptr<SetupModel> loaded()
{
    auto m = std::make_unique<SetupModel>();
    m->Form_Load();
    return m;
}

// Keys of [Setup] in the order they stand in the file.
QStringList fileKeys(const QString &path)
{
    // Reads the raw lines because the order matters here, which a lookup by key would not show.
    // The section line has no '=' and is skipped, and the carriage return stays on the value's
    // side.
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QStringList keys;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            keys << QString::fromLatin1(line.left(eq));
    }
    return keys;
}

} // namespace

// number boxes: the leading number written back as the box shows it
TEST(SettingsNumbers, NumberTextOfTheLeadingNumber)
{
    // Text without a leading number counts as 0, and what follows a number is dropped. The sign
    // and a fraction are kept.
    EXPECT_EQ(Settings::NumberText(Common::BoxNumber("abc")), "0");
    EXPECT_EQ(Settings::NumberText(Common::BoxNumber(" 30 min")), "30");
    EXPECT_EQ(Settings::NumberText(-1), "-1");
    EXPECT_EQ(Settings::NumberText(1.5), "1.5");
}

TEST_F(SettingsTest, WithoutIniEveryDefaultAndTheFirstPlace)
{
    standardPlaces();
    auto m = loaded();
    // sorted lists: the first country and its first city alphabetically
    EXPECT_EQ(m->cmbCountry.Text(), "Cote d'Ivoire");
    EXPECT_EQ(m->cmbCity.Text(), "Abidjan");
    EXPECT_TRUE(m->OpDB.Value());
    EXPECT_FALSE(m->OpCalc.Value());
    EXPECT_TRUE(m->OpEnglish.Value());
    EXPECT_FALSE(m->OpArabic.Value());
    EXPECT_TRUE(m->opGregorian.Value());
    // Each row pairs a box with the text expected without an ini, so a new setting needs one more
    // row.
    struct T {
        const Settings::TextBox *box;
        const char *want;
    } texts[] = {
        {&m->txtTimeSync, "0"},    {&m->txtUpgrade, "15"},  {&m->txtSohour, "45"}, {&m->txtImsak, "10"},
        {&m->txtAzkar, "5"},       {&m->txtIshaDelay, "0"}, {&m->txtRemind, "10"}, {&m->txtBaloon, "3"},
        {&m->txtHijriAdjust, "0"}, {&m->txtIP, ""},         {&m->txtPort, "3128"},
    };
    for (const T &t : texts)
        EXPECT_EQ(t.box->Text(), t.want);
    struct C {
        const Settings::CheckBox *box;
        int want;
        const char *name;
    } checks[] = {
        {&m->chkBasmala, 1, "Basmala"},       {&m->chkTwoDates, 1, "TwoDates"},     {&m->chkTips, 1, "Tips"},
        {&m->chkAllahAkbar, 1, "AllahAkbar"}, {&m->chkMonthNames, 1, "MonthNames"}, {&m->chkIqama, 1, "FullIqama"},
        {&m->chkAfterAthan, 1, "AfterAthan"}, {&m->chkOldAthan, 0, "AllahAkbar2"},  {&m->chkDialUp, 0, "AutoDial"},
        {&m->chkButtons, 0, "Buttons"},       {&m->chkTexts, 0, "Texts"},
    };
    // The name is printed on failure, since the two numbers alone would not tell which box is
    // wrong.
    for (const C &c : checks)
        EXPECT_EQ(c.box->Value(), c.want) << c.name;
    EXPECT_EQ(m->chkQuran.Value(), 1); // "Holy Quran" stays as designed when the stored value is the default
    EXPECT_EQ(m->AthanIndex, 0);
    EXPECT_EQ(m->cmbMirror.ListIndex(), 0);
    EXPECT_EQ(m->cmbMirror.ListCount(), 3);
    // 7 is the slider's position when no buffer size is stored.
    EXPECT_EQ(m->dbOptimize.Value(), 7);
    EXPECT_EQ(m->UserFonts[0].name, "TAHOMA"); // the loaded name is upper-cased
    EXPECT_DOUBLE_EQ(m->UserFonts[1].size, 8.25);
    EXPECT_EQ(m->UserFonts[0].charset, 178);
    EXPECT_EQ(m->UserFonts[1].color, 0xFF0000u);
    EXPECT_EQ(m->LastCountryIndex, 0);
    EXPECT_EQ(m->LastCityIndex, 0);
    EXPECT_TRUE(msgBoxes.recent().isEmpty());
    EXPECT_FALSE(QFile::exists(ini())); // loading writes nothing
}

TEST_F(SettingsTest, LoadRulesOfTheKeys)
{
    standardPlaces();
    // One file with the odd cases together: text where a number belongs, blanks, fractions, other
    // capitalisation and an overlong value.
    writeIni("[Setup]\r\nCountry=Syria\r\nCity=Hama\r\nSohour=abc\r\nImsak= 30 min\r\n"
             "Hijri Adjust=-1\r\nButtons=yes\r\nData Source=db\r\nLanguage=ENGLISH\r\n"
             "Basmala=1.5\r\nTwoDates=0.5\r\nTips=2.5\r\nAthan=2.5\r\nAthan Fajer=1.5\r\n"
             "Calendar=hijri\r\nFont Name 1=arial\r\nFont Bold 1=True\r\nFont Size 2=12.5\r\n"
             "Font Color 2=255\r\nFirewall IP="
             + QByteArray(300, 'x') + "\r\nMirror Site=2\r\n");
    auto m = loaded();
    EXPECT_EQ(m->cmbCountry.Text(), "Syria");
    EXPECT_EQ(m->cmbCity.Text(), "Hama");
    // A key that is present but holds no number gives 0, not the default of 45, which applies only
    // when the key is missing.
    EXPECT_EQ(m->txtSohour.Text(), "0");
    EXPECT_EQ(m->txtImsak.Text(), "30");
    EXPECT_EQ(m->txtHijriAdjust.Text(), "-1");
    // "yes" is accepted in lower case although Apply writes "Yes".
    EXPECT_EQ(m->chkButtons.Value(), 1);
    EXPECT_TRUE(m->OpDB.Value());
    EXPECT_TRUE(m->OpEnglish.Value());
    EXPECT_EQ(m->chkBasmala.Value(), 2); // 1.5 rounds to 2: greyed
    // Halves round to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2 as well. The
    // two athan choices below round the same way, so 2.5 and 1.5 both select 2.
    EXPECT_EQ(m->chkTwoDates.Value(), 0);
    EXPECT_EQ(m->chkTips.Value(), 2);
    EXPECT_EQ(m->AthanIndex, 2);
    EXPECT_EQ(m->AthanFajerIndex, 2);
    EXPECT_TRUE(m->opHijri.Value());
    EXPECT_EQ(m->UserFonts[0].name, "ARIAL");
    EXPECT_TRUE(m->UserFonts[0].bold); // no weight key: the default follows the bold font
    EXPECT_EQ(m->UserFonts[0].weight, 700);
    EXPECT_DOUBLE_EQ(m->UserFonts[1].size, 12.5);
    EXPECT_EQ(m->UserFonts[1].color, 255u);
    // The value written has 300 characters; what is read ends after 249.
    EXPECT_EQ(m->txtIP.Text().size(), 249);
    EXPECT_EQ(m->cmbMirror.ListIndex(), 2);

    // Only "English", in any capitalisation, selects English. Other texts select Arabic, even an
    // empty value, while a missing key gives English, as the test of the defaults shows.
    for (const char *lang : {"arabic", "French", "", "Englis"}) {
        writeIni(QByteArray("[Setup]\r\nLanguage=") + lang + "\r\n");
        EXPECT_TRUE(loaded()->OpArabic.Value()) << lang;
    }
}

TEST_F(SettingsTest, AnIniNamingAPlaceTheListsLackIsToldAndStandsIn)
{
    standardPlaces();
    // A known country with an unknown city shows that country's first city, so Homs in Syria
    // becomes Aleppo. An unknown country gives the first country and its first city, although Hama
    // exists under Syria.
    struct Case {
        const char *ini;
        const char *country, *city; // what the lists show in its place
        const char *told;           // the box, empty when nothing is told
    } cases[] = {
        {"Country=Syria\r\nCity=Homs\r\n", "Syria", "Aleppo",
         "Rovuzu.ini names the city \"Homs\" of \"Syria\", which is not in the list of cities.\r\n"
         "The times shown are those of Aleppo (Syria) until you choose your city in Setup."},
        {"Country=Atlantis\r\nCity=Hama\r\n", "Cote d'Ivoire", "Abidjan",
         "Rovuzu.ini names the city \"Hama\" of \"Atlantis\", which is not in the list of cities.\r\n"
         "The times shown are those of Abidjan (Cote d'Ivoire) until you choose your city in Setup."},
        // the city of another country
        {"Country=Egypt\r\nCity=Hama\r\n", "Egypt", "Alexandria", "Rovuzu.ini names the city \"Hama\" of \"Egypt\""},
        {"Country=Egypt\r\nCity=Cairo\r\n", "Egypt", "Cairo", ""},
        {"Language=English\r\n", "Cote d'Ivoire", "Abidjan", ""},
    };
    for (const Case &c : cases) {
        writeIni(QByteArray("[Setup]\r\n") + c.ini);
        // The bytes before loading, compared after it to show that the substitute place is not
        // saved behind the user's back.
        const QByteArray before = [&] {
            QFile f(ini());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // The record runs through all cases, so it is emptied to count only the boxes of this
        // load.
        msgBoxes.clearRecent();
        auto m = loaded();
        EXPECT_EQ(m->cmbCountry.Text(), c.country) << c.ini;
        EXPECT_EQ(m->cmbCity.Text(), c.city) << c.ini;
        // An empty text begins with the terminating zero, so this is true exactly for the cases
        // that expect a box.
        EXPECT_EQ(m->LocationStandsIn, *c.told != 0) << c.ini;
        if (*c.told) {
            ASSERT_EQ(msgBoxes.recent().size(), 1) << c.ini;
            EXPECT_EQ(msgBoxes.recent()[0].title, "read Setup INI");
            // Only the beginning is compared, which lets a row give just the first part of a long
            // message.
            EXPECT_TRUE(msgBoxes.recent()[0].prompt.startsWith(c.told)) << msgBoxes.recent()[0].prompt.toStdString();
        } else {
            EXPECT_TRUE(msgBoxes.recent().isEmpty()) << c.ini;
        }
        QFile f(ini());
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), before) << "loading writes nothing";
        // applying the settings makes the shown city the user's own
        if (*c.told) {
            // Comes after the comparison of the file, because Apply does write it.
            EXPECT_TRUE(m->cmdApply_Click());
            EXPECT_FALSE(m->LocationStandsIn);
        }
    }
}

TEST_F(SettingsTest, AMalformedValueFallsBackAloneAndTheRestLoad)
{
    standardPlaces();
    // Each of the first four values is out of range for its key: a check box knows 0 to 2, for
    // example, and the mirror list has 3 entries. The last three keys are valid and differ from
    // their default of 1.
    writeIni("[Setup]\r\nBasmala=3\r\nAthan=99999\r\nMirror Site=7\r\nFont Size 1=-4\r\n"
             "MonthNames=0\r\nFullIqama=0\r\nAfterAthan=0\r\n");
    mRegistry::CreateKey(mRegistry::HKEY_LOCAL_MACHINE, kJet);
    mRegistry::WriteValue(mRegistry::HKEY_LOCAL_MACHINE, kJet, "MaxBufferSize", 1024, mRegistry::REG_DWORD);
    auto m = loaded();
    EXPECT_EQ(m->chkBasmala.Value(), 1); // its default
    EXPECT_EQ(m->AthanIndex, 0);
    EXPECT_EQ(m->cmbMirror.ListIndex(), 0);
    EXPECT_DOUBLE_EQ(m->UserFonts[0].size, 8.25);
    // keys after the bad ones still load
    EXPECT_EQ(m->chkMonthNames.Value(), 0);
    EXPECT_EQ(m->chkIqama.Value(), 0);
    EXPECT_EQ(m->chkAfterAthan.Value(), 0);
    // 1024 is the fourth size, counting 128, 256, 512, 1024 from position 0. The bad keys in the
    // ini did not keep the registry value from loading.
    EXPECT_EQ(m->dbOptimize.Value(), 3);
    // each bad value was reported once, naming its key
    QStringList reported;
    for (const auto &b : msgBoxes.recent())
        reported << b.prompt;
    // Exactly four: the valid keys cause no report, and no bad one is reported twice.
    ASSERT_EQ(reported.size(), 4) << reported.join(" | ").toStdString();
    for (const char *key : {"Basmala=3", "Athan=99999", "Mirror Site=7", "Font Size 1=-4"})
        EXPECT_TRUE(reported.join("|").contains(key)) << key;
    // the next Apply keeps the user's later keys
    ASSERT_TRUE(m->cmdApply_Click());
    // Had loading stopped at the first bad value, Apply would now overwrite these keys with the
    // default of 1.
    EXPECT_EQ(iniValue("MonthNames"), "0");
    EXPECT_EQ(iniValue("AfterAthan"), "0");
    EXPECT_EQ(iniValue("Basmala"), "1");
}

TEST_F(SettingsTest, BufferSliderPositionsAndWhatApplyStores)
{
    standardPlaces();
    // Position p from 0 to 6 stands for 128 doubled p times, up to 8192. A stored size moves up to
    // the next step, so 3000 lies between 2048 and 4096 and gives position 5, and Apply writes
    // 4096. Position 7 covers no value, 0 and sizes above 8192, and is written as 0.
    struct Case {
        qint64 stored;
        bool present;
        int position;
        qint32 written;
    } cases[] = {
        {0, false, 7, 0},      {0, true, 7, 0},     {9000, true, 7, 0},  {8192, true, 6, 8192},
        {3000, true, 5, 4096}, {100, true, 0, 128}, {128, true, 0, 128}, {129, true, 1, 256},
    };
    // an open database takes what Apply stores as its page cache at once
    DataBase::Connection open(QStringLiteral("settings-cache"));
    ASSERT_TRUE(open.Open(home.filePath("Rovuzu.db")));
    // Asks the open connection itself, so the check covers the running database and not only the
    // stored number.
    const auto cachePages = [&] {
        QSqlQuery q(open.db());
        return q.exec(QStringLiteral("PRAGMA cache_size")) && q.next() ? q.value(0).toInt() : 0;
    };
    // Read before the first Apply, as the later cases change it on this connection.
    const int sqliteDefault = cachePages();
    for (const Case &c : cases) {
        mRegistry::CreateKey(mRegistry::HKEY_LOCAL_MACHINE, kJet);
        if (c.present)
            mRegistry::WriteValue(mRegistry::HKEY_LOCAL_MACHINE, kJet, "MaxBufferSize", c.stored, mRegistry::REG_DWORD);
        else
            QFile::remove(mRegistry::storeFile());
        auto m = loaded();
        EXPECT_EQ(m->dbOptimize.Value(), c.position) << c.stored;
        ASSERT_TRUE(m->cmdApply_Click());
        EXPECT_EQ(SetupModel::GetMDACBuffer(), c.written) << c.stored;
        // SQLite takes a negative cache_size as KiB and a positive one as pages, so a buffer of
        // 4096 appears as -4096. Writing 0 puts the connection back to its own default.
        EXPECT_EQ(cachePages(), c.written ? -c.written : sqliteDefault) << c.stored;
    }
}

TEST_F(SettingsTest, EveryKeyRoundTripsThroughApplyInItsOrder)
{
    standardPlaces();
    // The folder has to exist, because loading drops a content root that is not there.
    QDir(home.path()).mkpath("lectures-copy");
    auto m = loaded();
    m->cmbCountry.setText("Syria");
    m->cmbCity.setText("Damascus");
    m->OpCalc.setValue(true);
    m->OpArabic.setValue(true);
    m->opHijri.setValue(true);
    // The values differ from the defaults, so reading back a default would be noticed. Two carry
    // blanks to show the trimming.
    struct T {
        Settings::TextBox *box;
        const char *value;
    } texts[] = {
        {&m->txtTimeSync, "3"},     {&m->txtUpgrade, "30"},     {&m->txtSohour, "50"},  {&m->txtImsak, "12"},
        {&m->txtAzkar, "0"},        {&m->txtIshaDelay, "7"},    {&m->txtRemind, "4"},   {&m->txtBaloon, "6"},
        {&m->txtHijriAdjust, "-2"}, {&m->txtIP, "  10.0.0.1 "}, {&m->txtPort, "8080 "},
    };
    for (const T &t : texts)
        t.box->setText(t.value);
    // These six are on by default, so 0 shows that the stored value is read.
    for (Settings::CheckBox *c :
         {&m->chkBasmala, &m->chkTwoDates, &m->chkTips, &m->chkMonthNames, &m->chkIqama, &m->chkAfterAthan})
        c->setValue(0);
    m->chkAllahAkbar.setValue(1);
    // This box and the three after it are off by default and are switched on for the same reason.
    m->chkOldAthan.setValue(1);
    m->chkDialUp.setValue(1);
    m->chkButtons.setValue(1);
    m->chkTexts.setValue(1);
    m->AthanIndex = 4;
    m->AthanFajerIndex = 2;
    m->cmbMirror.setListIndex(1);
    m->cmbCDs[0].setText(home.filePath("lectures-copy"));
    m->dbOptimize.setValue(4);
    m->UserFonts[0].name = "DEJAVU SANS";
    m->UserFonts[0].setSize(10.5);
    m->UserFonts[0].italic = true;
    m->UserFonts[1].setBold(true);
    m->UserFonts[1].underline = true;
    m->UserFonts[1].strikethrough = true;
    m->UserFonts[1].color = 0x123456;
    m->UserFonts[1].setCharset(0);

    ASSERT_TRUE(m->cmdApply_Click());
    EXPECT_EQ(m->txtIP.Text(), "10.0.0.1"); // trimmed in the box itself
    EXPECT_EQ(iniValue("Firewall Port"), "8080");
    EXPECT_EQ(iniValue("Data Source"), "Calc");
    EXPECT_EQ(iniValue("Language"), "Arabic");
    EXPECT_EQ(iniValue("Buttons"), "Yes");
    EXPECT_EQ(iniValue("Font Size 1"), "10.5");
    EXPECT_EQ(iniValue("Font Bold 2"), "True");

    // Apply's order of writing, as the keys stand in a new file
    QStringList want;
    // The fonts come first, all nine keys of slot 1 and then those of slot 2, before the keys
    // listed below.
    for (const char *slot : {"1", "2"})
        for (const char *k : {"Font Color", "Font Bold", "Font CharSet", "Font Italic", "Font Name", "Font Size",
                              "Font Strikethrough", "Font Underline", "Font Weight"})
            want << QString("%1 %2").arg(k, slot);
    want << "Country"
         << "City"
         << "Data Source"
         << "Time Sync"
         << "Upgrade"
         << "Sohour"
         << "Imsak"
         << "Azkar"
         << "IshaDelay"
         << "CDDrive 0"
         << "CDDrive 1"
         << "CDDrive 2"
         << "Remind"
         << "Baloon"
         << "Hijri Adjust"
         << "Firewall IP"
         << "Firewall Port"
         << "Language"
         << "Athan"
         << "Athan Fajer"
         << "Mirror Site"
         << "Calendar"
         << "Buttons"
         << "Texts"
         << "Basmala"
         << "TwoDates"
         << "Holy Quran"
         << "Tips"
         << "Allah Akbar"
         << "Allah Akbar 2"
         << "DialUp"
         << "AutoDial"
         << "MonthNames"
         << "FullIqama"
         << "AfterAthan";
    // Compares the whole list, so a missing, additional or moved key fails as well.
    EXPECT_EQ(fileKeys(ini()), want);

    // A second model that knows only what was written. The first one stays alive for the
    // comparisons below.
    auto r = loaded();
    EXPECT_EQ(r->cmbCountry.Text(), "Syria");
    EXPECT_EQ(r->cmbCity.Text(), "Damascus");
    EXPECT_TRUE(r->OpCalc.Value());
    EXPECT_TRUE(r->OpArabic.Value());
    EXPECT_TRUE(r->opHijri.Value());
    for (const T &t : texts) {
        // The table points into the first model. The distance of a box from the start of that
        // object, added to the start of the second, gives the same box there, since both are of
        // the same type.
        const ptrdiff_t off = reinterpret_cast<char *>(t.box) - reinterpret_cast<char *>(m.get());
        const auto *back = reinterpret_cast<Settings::TextBox *>(reinterpret_cast<char *>(r.get()) + off);
        EXPECT_EQ(back->Text(), QString(t.value).trimmed());
    }
    // Pointers to members name each box once and read it from both models. Holy Quran is included
    // although the test leaves it as loaded.
    for (Settings::CheckBox SetupModel::*c :
         {&SetupModel::chkBasmala, &SetupModel::chkTwoDates, &SetupModel::chkTips, &SetupModel::chkMonthNames,
          &SetupModel::chkIqama, &SetupModel::chkAfterAthan, &SetupModel::chkAllahAkbar, &SetupModel::chkOldAthan,
          &SetupModel::chkDialUp, &SetupModel::chkButtons, &SetupModel::chkTexts, &SetupModel::chkQuran})
        EXPECT_EQ(((*r).*c).Value(), ((*m).*c).Value());
    EXPECT_EQ(r->AthanIndex, 4);
    EXPECT_EQ(r->AthanFajerIndex, 2);
    EXPECT_EQ(r->cmbMirror.ListIndex(), 1);
    EXPECT_EQ(r->cmbCDs[0].Text(), home.filePath("lectures-copy"));
    EXPECT_EQ(r->dbOptimize.Value(), 4);
    // Slider position 4 is 128 doubled four times, 2048.
    EXPECT_EQ(SetupModel::GetMDACBuffer(), 2048);
    for (int i = 0; i < 2; ++i) {
        // A copy, because the name comes back in capitals and the other fields must match as they
        // are. It hides the key list of the same name above.
        Settings::FontSlot want = m->UserFonts[i];
        want.name = want.name.toUpper();
        EXPECT_EQ(r->UserFonts[i], want) << i;
    }
}

TEST_F(SettingsTest, ApplyWithoutCityWritesNothingAndAFailedWriteIsReported)
{
    addCountry(1, "Nowhere"); // a country without cities
    auto m = loaded();
    // -1 means that nothing is selected; the rest of the test depends on it.
    ASSERT_EQ(m->cmbCity.ListIndex(), -1);
    QStringList themed;
    // Answers in place of the message box and notes title, text and buttons, so the test does not
    // wait for a user.
    seams.mbox_ = [&](const QString &p, int, int buttons, int, const QString &t) {
        themed << t + ": " + p + " " + QString::number(buttons);
        return 6;
    };
    EXPECT_FALSE(m->cmdApply_Click());
    EXPECT_EQ(themed, QStringList({"Setup: City is not selected 1"}));
    EXPECT_FALSE(QFile::exists(ini()));

    // an unwritable settings file: reported, nothing further applied
    addCity(5, 1, "Somewhere");
    // The list of cities was filled before the city was added. Choosing the country again fills it
    // anew, so that Apply gets past the city check.
    m->cmbCountry_Click();
    // A folder with the name of the settings file: it cannot be opened for writing, whatever
    // rights the test runs with.
    QDir(home.path()).mkdir("Rovuzu.ini");
    int refreshed = 0;
    seams.refreshCity_ = [&] { ++refreshed; };
    msgBoxes.clearRecent();
    EXPECT_FALSE(m->cmdApply_Click());
    ASSERT_EQ(msgBoxes.recent().size(), 1);
    EXPECT_TRUE(msgBoxes.recent().first().prompt.startsWith("Cannot write"));
    // Apply stops at the failed write, so the program does not go on with settings that were not
    // saved.
    EXPECT_EQ(refreshed, 0);
}

TEST_F(SettingsTest, ApplyRefreshesTheProgramInOrder)
{
    standardPlaces();
    auto m = loaded();
    QStringList calls;
    // AfterAthan is the last key in Apply's order and there was no ini before, so finding it at
    // this moment means that the whole file has been written.
    seams.hideWindow_ = [&] { calls << (iniValue("AfterAthan") == "<none>" ? "hide:unsaved" : "hide:saved"); };
    // install() does not register the view. Without this line the hide hook would not be called.
    Settings::setSetupView(&seams);
    seams.refreshCity_ = [&] { calls << "city"; };
    seams.checkCityValidity_ = [&] { calls << "valid"; };
    seams.readDatabase_ = [&] { calls << "times"; };
    seams.mainFormPaint_ = [&] { calls << "paint"; };
    seams.setupDate_ = [&] { calls << "date"; };
    m->cmbCountry.setText("Egypt");
    m->cmbCity.setText("Cairo");
    ASSERT_TRUE(m->cmdApply_Click());
    // the window hides once every key is saved, in one write of the file
    EXPECT_EQ(calls, QStringList({"hide:saved", "city", "valid", "times", "paint", "city", "date"}));
    // Apply remembers the applied place in these two indexes, here the one chosen after loading.
    EXPECT_EQ(m->LastCountryIndex, m->cmbCountry.ListIndex());
    EXPECT_EQ(m->LastCityIndex, m->cmbCity.ListIndex());
}

TEST_F(SettingsTest, ContentRootsKeepOnlyExistingFoldersAndPreferCopiedContent)
{
    standardPlaces();
    QTemporaryDir cd;
    // Replaces the empty list from SetUp with one drive that has a label, backed by a temporary
    // folder.
    Settings::SetupModel::volumeSource() = [&] { return QList<SetupModel::Volume>{{cd.path(), "QORVI_CD1"}}; };
    QDir(home.path()).mkdir("videos"); // found case-blind
    // Root 0 names a folder that does not exist, root 1 has no key, and root 2 is a real folder
    // with blanks around it, so each takes a different way through the rules.
    writeIni("[Setup]\r\nCDDrive 0=" + home.filePath("gone").toUtf8() + "\r\nCDDrive 2=  " + home.path().toUtf8()
             + "  \r\n");
    auto m = loaded();
    EXPECT_EQ(m->cmbCDs[0].Text(), cd.path());   // a missing folder gives the first drive
    EXPECT_EQ(m->cmbCDs[1].Text(), home.path()); // a bare drive gives way to Videos beside the program
    EXPECT_EQ(m->cmbCDs[2].Text(), home.path()); // trimmed, existing: kept
}

TEST_F(SettingsTest, ReadersBelowTheSettingsSeeTheLiveValues)
{
    // This model stands for the settings in use. It is local, so it must be withdrawn from the
    // live sources before the test ends.
    Settings::SetupModel live(Settings::SetupModel::Role::Live);
    Settings::InstallLiveSources(&live);
    live.txtHijriAdjust.setText("-2");
    // The calendar code below the settings asks for the box at the time of the call: no Apply is
    // needed, and a changed text counts from the next call.
    EXPECT_EQ(M_convert::HijriAdjust(), -2);
    live.txtHijriAdjust.setText("1.5");
    // 1.5 is rounded to 2, not cut to 1.
    EXPECT_EQ(M_convert::HijriAdjust(), 2);
    // once the live settings go, the readers are back to their defaults
    Settings::InstallLiveSources(nullptr);
    // The box still holds 1.5, so the 0 shows that the model is no longer asked.
    EXPECT_EQ(M_convert::HijriAdjust(), 0);
}
