// The revisions of the stored Quran text: the signed revised text (checked with a throwaway key
// pair, imported into both databases as one change, refused when the signature is wrong), the
// fixed replacements of suras 40 and 53, the built-in corrections, the correction window's
// commands, the tafsir and rules pages of the reader, and its text check.
#include "core/database/schema.h"
#include "core/helpers/notinstalled.h"
#include "platform/system/codepage.h"
#include "quran/corrections.h"
#include "quran/revisions.h"
#include "quran/tafsir.h"
#include "quran/textcheck.h"
#include "support/programfolder.h"
#include "textfixture.h"

#include <QDir>
#include <QFile>

#include <sodium.h>

#include <gtest/gtest.h>

using namespace Quran;

namespace {

// A key pair made for the test; the program is told its public half.
struct ThrowawayKey {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    // sodium_init gives 0 the first time and 1 when the library is already set up, which happens
    // here because several keys are made in one process; a negative value alone is a failure.
    ThrowawayKey()
    {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(pk, sk);
    }
    // The key is raw bytes that may include zeros, so its length comes from the array and not from
    // a terminator. The host hands it out as base64 text.
    QString publicKey() const
    {
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(pk), sizeof pk).toBase64());
    }
    // Makes a detached signature: the data stays as it is and the signature goes into a file of
    // its own, as base64. It covers the exact bytes, so one byte more or less makes it invalid.
    QByteArray sign(const QByteArray &data) const
    {
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(data.constData()),
                             static_cast<unsigned long long>(data.size()), sk);
        return QByteArray(reinterpret_cast<const char *>(sig), sizeof sig).toBase64();
    }
};

// Stands in for the user, the program folder and the site. Answers are set through the fields
// beforehand, and each question, message, report and fetched address is recorded for the test to
// inspect.
struct FakeHost : RevisionHost {
    QString folder;
    QString key;
    // The value yes is the answer given to every question; needsFix is the flag the reader raises
    // and a successful import clears.
    bool ar = false, yes = true, needsFix = false;
    QStringList asked, informed, reports, fetched;
    QMap<QString, QByteArray> site; // what the makers' site serves, by name
    bool arabic() const override { return ar; }
    QString programFolder() const override { return folder; }
    bool askYesNo(const QString &prompt) override
    {
        asked << prompt;
        return yes;
    }
    void inform(const QString &prompt) override { informed << prompt; }
    // Title and prompt are joined by a colon, so an expected report reads as "Rovuzu:Could Not
    // Download Updates".
    void report(const QString &prompt, const QString &title) override { reports << title + u':' + prompt; }
    QString mirrorSite() override { return QStringLiteral("http://127.0.0.1:9"); }
    // No network is used: the last part of the address picks the bytes from site. An unknown name
    // fails without creating a file, and a short write counts as a failed download.
    bool download(const QString &url, const QString &file) override
    {
        fetched << url;
        const QString name = url.section(u'/', -1);
        if (!site.contains(name))
            return false;
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(site[name]) == site[name].size();
    }
    QString publicKey() override { return key; }
    bool quranNeedsFix() const override { return needsFix; }
    void setQuranNeedsFix(bool on) override { needsFix = on; }
    void busy(bool) override {}
};

const QString kAlef = QStringLiteral("ا");

// Each test starts with the same unrevised text in both databases, a program folder of its own,
// and a host that knows the public half of key. Tests then vary the file, the signature, the key
// or the user's answer.
class RevisionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The unrevised wording of 2:14 stands here as the first verse of sura 2. It still brings
        // the offer, so the wording within the sura counts and not the verse's number.
        ASSERT_TRUE(fx.make(
            {{1, {QStringLiteral("بِسْمِ"), QStringLiteral("الْحَمْدُ")}}, {2, {UnrevisedVerse2_14, QStringLiteral("ذَلِكَ")}}}));
        host.folder = home.path();
        host.key = key.publicKey();
    }
    // The revised text's file as the makers publish it: windows-1256, one field per sura.
    QByteArray revisedFile() const
    {
        // The second field is indented and quoted. The import has to drop the indent and the
        // quotes, while the double blank between the verses stays in the stored sura.
        return Platform::toAnsi(QStringLiteral("بِسْمِ اللَّهِ (1) الْحَمْدُ لِلَّهِ (2)\r\n"
                                               "  \"مَعَكُمْ ، إِنَّا (1)  ذَلِكَ الْكِتَابُ (2)\"\r\n"));
    }
    // Writes the text and its signature where the import looks for them, replacing earlier ones,
    // so loops can call it repeatedly. Both files are closed on return, before anything reads
    // them. An empty signature still leaves an empty file.
    void place(const QByteArray &data, const QByteArray &signature)
    {
        QFile t(home.filePath(FixFileName)), s(home.filePath(FixSignatureName));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly) && t.write(data) == data.size());
        ASSERT_TRUE(s.open(QIODevice::WriteOnly) && s.write(signature) == signature.size());
    }
    // Looks at each stored copy: the sura text in both databases and the verse-by-verse reader
    // text. A change that reached just one of them would show here.
    void expectUnchanged()
    {
        EXPECT_TRUE(fx.sora(2).contains(UnrevisedVerse2_14));
        EXPECT_TRUE(fx.holySora(2).contains(UnrevisedVerse2_14));
        EXPECT_EQ(fx.aiaRead(2, 1), UnrevisedVerse2_14);
        EXPECT_EQ(fx.aiaRead(1, 1), QStringLiteral("بِسْمِ"));
    }
    // The order of these members counts: quran borrows the connection that fx owns, so fx has to
    // come before it and outlive it.
    TestSupport::FreshProgramFolder home;
    TextFixture fx;
    QuranText quran{fx.text.get()};
    ThrowawayKey key;
    FakeHost host;
};

TEST_F(RevisionTest, ASignedRevisedTextIsImportedIntoBothDatabases)
{
    const QByteArray data = revisedFile();
    place(data, key.sign(data));
    // The reader's flag is raised beforehand, to see that a successful import takes it down.
    host.needsFix = true;
    // With a file already in the folder the path is: ask the user, check the signature, import
    // into both databases, tell the user, clear the flag.
    UpdateQuranText(quran, fx.holy.get(), host);
    ASSERT_EQ(host.asked.size(), 1);
    EXPECT_TRUE(host.asked[0].startsWith(QStringLiteral("Quran Text is Not Revised\r\n\r\n")));
    EXPECT_TRUE(host.fetched.isEmpty()) << "a file in the program folder is used without a download";
    EXPECT_TRUE(host.reports.isEmpty()) << host.reports.join(u'\n').toStdString();
    EXPECT_EQ(host.informed, QStringList{QStringLiteral("Updated Successfully\r\n\r\n")});
    EXPECT_FALSE(host.needsFix);
    const QString sura2 = QStringLiteral("مَعَكُمْ ، إِنَّا (1)  ذَلِكَ الْكِتَابُ (2)");
    EXPECT_EQ(fx.sora(2), sura2);
    EXPECT_EQ(fx.holySora(2), sura2);
    EXPECT_EQ(fx.sora(1), QStringLiteral("بِسْمِ اللَّهِ (1) الْحَمْدُ لِلَّهِ (2)"));
    // the blank before "(" stays with the verse; the blanks after ")" do not
    EXPECT_EQ(fx.aiaRead(2, 1), QStringLiteral("مَعَكُمْ ، إِنَّا "));
    EXPECT_EQ(fx.aiaRead(2, 2), QStringLiteral("ذَلِكَ الْكِتَابُ "));
    EXPECT_TRUE(QFile::exists(home.filePath(FixFileName)));
    // revised now: the next load offers nothing
    host.asked.clear();
    // Neither reason for an offer is left: sura 2 no longer holds the unrevised wording and the
    // flag is down.
    UpdateQuranText(quran, fx.holy.get(), host);
    EXPECT_TRUE(host.asked.isEmpty());
}

TEST_F(RevisionTest, AWrongSignatureIsRefusedAndNothingChanges)
{
    const QByteArray data = revisedFile();
    // A well-formed key pair, but not the one the host knows, so its signatures are sound in form
    // and still have to be refused.
    ThrowawayKey other;
    const struct {
        const char *name;
        QByteArray signature;
    } cases[] = {
        {"signed by another key", other.sign(data)},
        {"signature of other bytes", key.sign(data + "x")},
        {"no signature", QByteArray()},
        {"not base64", QByteArray("%%%")},
    };
    for (const auto &c : cases) {
        place(data, c.signature);
        host.reports.clear();
        host.ar = false;
        // The import is called directly, which skips the question to the user and the download.
        EXPECT_FALSE(ImportFixFile(quran, fx.holy.get(), host)) << c.name;
        ASSERT_EQ(host.reports.size(), 1) << c.name;
        // All four cases give the same report, whether the signature is missing, unreadable or
        // made for something else.
        EXPECT_TRUE(host.reports[0].contains(QStringLiteral("not signed by the makers"))) << c.name;
        EXPECT_TRUE(host.informed.isEmpty());
        expectUnchanged();
    }
    // no key set: even a good signature is not taken on trust
    const QString set = host.key;
    // An unset key has its own report, so that the user is not told that a properly signed file is
    // a forgery.
    host.key.clear();
    place(data, key.sign(data));
    host.reports.clear();
    EXPECT_FALSE(ImportFixFile(quran, fx.holy.get(), host));
    ASSERT_EQ(host.reports.size(), 1);
    EXPECT_TRUE(host.reports[0].contains(QStringLiteral("no makers' key"))) << host.reports[0].toStdString();
    expectUnchanged();
    // The key goes back first; without it the next call would end at the missing-key report and
    // not reach the refusal in Arabic.
    host.key = set;
    place(data, other.sign(data));
    host.ar = true;
    host.reports.clear();
    ImportFixFile(quran, fx.holy.get(), host);
    ASSERT_EQ(host.reports.size(), 1);
    EXPECT_TRUE(host.reports[0].contains(QStringLiteral("غير موقع"))) << host.reports[0].toStdString();
}

TEST_F(RevisionTest, TheDownloadedFileIsCheckedAndDroppedWhenItIsNotSigned)
{
    const QByteArray data = revisedFile();
    host.site[FixFileName] = data;
    // Signed by a temporary key that the host does not know.
    host.site[FixSignatureName] = ThrowawayKey().sign(data);
    UpdateQuranText(quran, fx.holy.get(), host);
    // The text and its signature are fetched separately, hence two downloads.
    EXPECT_EQ(host.fetched.size(), 2);
    EXPECT_TRUE(host.fetched.contains(QStringLiteral("http://127.0.0.1:9/FixQorvi.txt")));
    expectUnchanged();
    // Refused files must go. A file left in the folder would be taken at the next load without a
    // download, and a good one on the site would not be reached.
    EXPECT_FALSE(QFile::exists(home.filePath(FixFileName)));
    EXPECT_FALSE(QFile::exists(home.filePath(FixSignatureName)));

    // the makers' signature: imported
    host.site[FixSignatureName] = key.sign(data);
    host.fetched.clear();
    UpdateQuranText(quran, fx.holy.get(), host);
    // One message after two runs: the refused run reported no success.
    EXPECT_EQ(host.informed.size(), 1);
    EXPECT_FALSE(fx.sora(2).contains(UnrevisedVerse2_14));

    // a site that serves nothing: the plain report, nothing changes
    host.site.clear();
    host.reports.clear();
    // A file in the folder is used before any download, so it has to be removed for the site to be
    // asked. The flag is raised on the next line because the text is revised by now and would
    // bring no offer by itself.
    QFile::remove(home.filePath(FixFileName));
    host.needsFix = true;
    UpdateQuranText(quran, fx.holy.get(), host);
    EXPECT_EQ(host.reports, QStringList{QStringLiteral("Rovuzu:Could Not Download Updates")});
}

// Without a key no file could pass the check, so asking the user or downloading would lead
// nowhere. The user gets one message instead: that the text is not revised, followed by the
// explanation about the key.
TEST_F(RevisionTest, WithoutTheMakersKeyTheUserIsToldAndNothingIsOfferedOrFetched)
{
    const QByteArray data = revisedFile();
    host.site[FixFileName] = data;
    host.site[FixSignatureName] = key.sign(data);
    host.key.clear();
    for (bool arabic : {false, true}) {
        for (bool fileHere : {false, true}) {
            // Names the language and the file's presence in any failure message, since all rounds
            // share the same checks.
            SCOPED_TRACE(std::string(arabic ? "arabic" : "english") + (fileHere ? ", file here" : ""));
            if (fileHere)
                place(data, key.sign(data));
            host.ar = arabic;
            host.asked.clear();
            host.informed.clear();
            host.fetched.clear();
            UpdateQuranText(quran, fx.holy.get(), host);
            EXPECT_TRUE(host.asked.isEmpty()) << host.asked.join(u'|').toStdString();
            EXPECT_TRUE(host.fetched.isEmpty());
            ASSERT_EQ(host.informed.size(), 1);
            EXPECT_TRUE(host.informed[0].endsWith(Common::NoDownloadKeyText(arabic))) << host.informed[0].toStdString();
            EXPECT_TRUE(host.informed[0].startsWith(arabic ? QStringLiteral("نسخة المصحف الشريف غير مدققة")
                                                           : QStringLiteral("Quran Text is Not Revised")));
            expectUnchanged();
        }
    }
}

TEST_F(RevisionTest, NoOfferWhenRevisedNoChangeWhenDeclined)
{
    host.yes = false;
    UpdateQuranText(quran, fx.holy.get(), host);
    // The unrevised wording is enough for the question; the reader's flag is down here. A refusal
    // ends the matter before anything is fetched.
    EXPECT_EQ(host.asked.size(), 1);
    EXPECT_TRUE(host.fetched.isEmpty());
    expectUnchanged();

    // no sura 2 row: no offer even when the reader flagged the text
    ASSERT_TRUE(fx.text->Execute(QStringLiteral("DELETE FROM Soras WHERE SoraNo = 2")));
    host.asked.clear();
    host.needsFix = true;
    UpdateQuranText(quran, fx.holy.get(), host);
    EXPECT_TRUE(host.asked.isEmpty());
}

TEST_F(RevisionTest, AFaultyFileChangesNeitherDatabase)
{
    // a verse number that the HolyQuran database does not have, found only in the second field
    // after the first was read: the first sura must not have changed either
    const struct {
        const char *name;
        QString text;
        const char *reason;
    } cases[] = {
        {"unknown verse", QStringLiteral("أ (1) ب (2)\r\nج (1) د (3)\r\n"), "no verse 2:3"},
        {"open bracket", QStringLiteral("أ (1) ب (2)\r\nج (1) د (2\r\n"), "File Error at 2,1"},
        {"text after the last verse", QStringLiteral("أ (1) ب (2) تتمة\r\n"), "text after the last verse of sura 1"},
        {"not a number", QStringLiteral("أ (1) ب (x)\r\n"), "is not a verse number"},
        {"empty sura", QStringLiteral("أ (1)\r\n\r\n"), "sura 2 holds no verse"},
    };
    for (const auto &c : cases) {
        const QByteArray data = Platform::toAnsi(c.text);
        // The signature is good in every case, so the refusal has to come from reading the
        // contents.
        place(data, key.sign(data));
        host.reports.clear();
        // Raised in each round, to see that a failed import leaves it up and the user will be
        // offered the revision again.
        host.needsFix = true;
        EXPECT_FALSE(ImportFixFile(quran, fx.holy.get(), host)) << c.name;
        ASSERT_EQ(host.reports.size(), 1) << c.name;
        EXPECT_TRUE(host.reports[0].contains(QString::fromUtf8(c.reason))) << host.reports[0].toStdString();
        EXPECT_TRUE(host.needsFix) << c.name;
        expectUnchanged();
        // The whole of sura 1 is compared because in some cases its field was valid and could have
        // been written before the fault in sura 2 was met.
        EXPECT_EQ(fx.sora(1), TextFixture::whole({QStringLiteral("بِسْمِ"), QStringLiteral("الْحَمْدُ")})) << c.name;
    }
}

// One field is one sura, so a wrong split would shift every later sura. Blanks before a field and
// before its delimiter are dropped, a line end after the last field adds no empty one, and a last
// field without a line end still counts.
TEST(FixFields, ReadByTheDelimitedFieldRule)
{
    const struct {
        const char *text;
        QStringList fields;
    } cases[] = {
        {"a (1)\r\nb (1)\r\n", {"a (1)", "b (1)"}},
        {"  a (1) , b (1)\n", {"a (1)", "b (1)"}},                  // a comma ends an unquoted field
        {"\"a, (1)\"\r\n\"b\r\n(1)\"\r\n", {"a, (1)", "b\r\n(1)"}}, // quotes hold commas and line ends
        {"\"a (1)\" tail\r\nb (1)", {"a (1)", "b (1)"}},            // after the closing quote up to the delimiter
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadFixFields(QString::fromUtf8(c.text)), c.fields) << c.text;
}

TEST(Revision, TheReplacementOf40_18KeepsItsLastDamma)
{
    ASSERT_EQ(KnownReplacements.size(), 2);
    for (const Replacement &r : KnownReplacements) {
        // Equal lengths let the loop compare position by position, and keep it from reading past
        // the end of the new text.
        ASSERT_EQ(r.from.size(), r.to.size());
        int changed = 0;
        // The two wordings may differ in a single character: alef with madda, U+0622, becomes alef
        // with hamza above, U+0623. A second difference, such as a lost vowel sign, makes the
        // count wrong.
        for (qsizetype i = 0; i < r.from.size(); ++i)
            if (r.from[i] != r.to[i]) {
                ++changed;
                EXPECT_EQ(r.from[i], QChar(0x0622));
                EXPECT_EQ(r.to[i], QChar(0x0623));
            }
        EXPECT_EQ(changed, 1) << r.sura;
    }
    // A replacement cut short at its end would still match an equally cut original in the loop
    // above, so the ending is checked by itself.
    EXPECT_TRUE(KnownReplacements[0].to.endsWith(QStringLiteral("يُطَاعُ")));
}

TEST(Revision, KnownTextsAreRevisedOnceAndTheCorrectionsReachBothDatabases)
{
    const QString v40 = KnownReplacements[0].from, v53 = KnownReplacements[1].from;
    TextFixture fx;
    // 18:26 unrevised, after 25 short verses
    QStringList sura18(25, QStringLiteral("أ"));
    sura18 << UnrevisedVerse18_26 << QStringLiteral("ج");
    ASSERT_TRUE(fx.make({{2, {UnrevisedVerse2_14.left(30), QStringLiteral("ب")}},
                         {18, sura18},
                         {40, {v40, QStringLiteral("ب"), v40}},
                         {53, {v53}}}));
    // the HolyQuran copy of sura 18 differs, to see the copy
    ASSERT_TRUE(fx.holy->Execute(QStringLiteral("UPDATE Soras SET Sora = 'old' WHERE SoraNo = 18")));
    QuranText quran(fx.text.get());
    QString why;
    ASSERT_TRUE(FixKnownTexts(quran, fx.holy.get(), &why)) << why.toStdString();
    // The wording was stored as verses 1 and 3 of sura 40; both occurrences have to change, not
    // just the first.
    EXPECT_EQ(fx.sora(40).count(KnownReplacements[0].to), 2);
    EXPECT_FALSE(fx.sora(40).contains(v40));
    // In the stored form a verse is followed by a blank, its number in brackets and another blank.
    EXPECT_EQ(fx.sora(53), KnownReplacements[1].to + QStringLiteral(" (1) "));
    // 18:26 as the built-in list writes it, in both databases
    const BuiltInEntry e55 = BuiltInEntries().value(1);
    ASSERT_EQ(e55.number, 55);
    sura18[25] = e55.text;
    EXPECT_EQ(fx.sora(18).toStdString(), TextFixture::whole(sura18).toStdString());
    EXPECT_EQ(fx.holySora(18), fx.sora(18));
    EXPECT_EQ(fx.aiaRead(18, 26).toStdString(), e55.text.toStdString());
    // A built-in correction is given as sura, verse and text joined by commas; a number that the
    // list does not hold gives an empty string.
    EXPECT_EQ(BuiltInFix(55), QStringLiteral("18,26,") + e55.text);
    EXPECT_TRUE(BuiltInFix(2).isEmpty());
    EXPECT_TRUE(BuiltInFix(287).isEmpty());

    // a second load finds the revised texts and changes nothing
    const QString before = fx.sora(18) + fx.sora(40) + fx.sora(53);
    ASSERT_TRUE(FixKnownTexts(quran, fx.holy.get(), &why));
    EXPECT_EQ(fx.sora(18) + fx.sora(40) + fx.sora(53), before);
}

// Follows one verse through FixAia, which changes the sura text in one database and the reader's
// verse in the other. The steps build on each other: each starts from the text the previous one
// left.
TEST(Correction, OneVerseInBothDatabases)
{
    TextFixture fx;
    ASSERT_TRUE(
        fx.make({{5, {QStringLiteral("أ ب"), QStringLiteral("ج {س} د"), QStringLiteral("أ ب"), QStringLiteral("ه")}}}));
    QuranText quran(fx.text.get());
    QString why;
    // every occurrence of the verse's text is corrected; the blank pass runs once
    ASSERT_TRUE(FixAia(quran, fx.holy.get(), 5, 1, QStringLiteral("  X  "), &why)) << why.toStdString();
    EXPECT_EQ(fx.sora(5), QStringLiteral(" X (1) ج {س} د (2) X (3) ه (4) "));
    EXPECT_EQ(fx.aiaRead(5, 1), QStringLiteral("X"));
    // a verse with the sign inside is not found in the stored text; its reader text is still set
    ASSERT_TRUE(FixAia(quran, fx.holy.get(), 5, 2, QStringLiteral("Y"), &why));
    EXPECT_TRUE(fx.sora(5).contains(QStringLiteral("ج {س} د")));
    EXPECT_EQ(fx.aiaRead(5, 2), QStringLiteral("Y"));
    // without the HolyQuran database only the sura text changes
    ASSERT_TRUE(FixAia(quran, nullptr, 5, 4, QStringLiteral("Z"), &why));
    EXPECT_TRUE(fx.sora(5).contains(QStringLiteral(" Z (4)")));
    EXPECT_EQ(fx.aiaRead(5, 4), QStringLiteral("ه"));

    // a failing write leaves both databases as they were
    const QString sora = fx.sora(5), read = fx.aiaRead(5, 3);
    // The trigger makes every update of the reader text fail, as a database that cannot be written
    // would. The sura text lives in the other database, so its change has to be withdrawn as well.
    ASSERT_TRUE(fx.holy->Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Quran BEGIN SELECT RAISE(ABORT, 'read only'); END")));
    EXPECT_FALSE(FixAia(quran, fx.holy.get(), 5, 3, QStringLiteral("W"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("read only"))) << why.toStdString();
    EXPECT_EQ(fx.sora(5), sora);
    EXPECT_EQ(fx.aiaRead(5, 3), read);
}

TEST(Correction, TheWindowsCommandsRefuseWhatIsNoVerse)
{
    TextFixture fx;
    ASSERT_TRUE(fx.make({{2, {QStringLiteral("أَ"), QStringLiteral("بُ")}}}));
    QuranText quran(fx.text.get());
    // The last argument picks the language of the messages; false is English.
    FixModel m(quran, fx.holy.get(), false);
    m.txtQuran = QStringLiteral("بِ");
    QString why;
    // Empty, letters, a fraction, zero, and numbers above 114, the count of suras. The verse box
    // holds a valid 2 throughout, so the sura is what both commands refuse.
    for (const char *bad : {"", "x", "2.5", "0", "115", "99999"}) {
        m.txtSora = QString::fromLatin1(bad);
        m.txtAia = QStringLiteral("2");
        EXPECT_FALSE(m.cmdFix_Click(&why)) << bad;
        EXPECT_FALSE(m.cmdFixDB_Click(&why)) << bad;
        EXPECT_TRUE(why.startsWith(QStringLiteral("The sura and verse boxes"))) << bad;
    }
    // A refused command must not leave a record behind.
    EXPECT_EQ(TextFixture::value(*fx.text, QStringLiteral("SELECT COUNT(*) FROM Fixes")), QStringLiteral("0"));
    FixModel arabic(quran, fx.holy.get(), true);
    arabic.txtSora = QStringLiteral("abc");
    EXPECT_FALSE(arabic.cmdFix_Click(&why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("يجب")));

    // a verse number without a Quran row: said, and the search box keeps its text
    m.txtSora = QStringLiteral("2");
    m.txtAia = QStringLiteral("9");
    m.txtSearch = QStringLiteral("keep");
    EXPECT_FALSE(m.cmdFixDB_Click(&why));
    EXPECT_TRUE(why.contains(QStringLiteral("no row"))) << why.toStdString();
    EXPECT_EQ(m.txtSearch, QStringLiteral("keep"));
    EXPECT_FALSE(m.searchWritten);

    // unlock, edit, record, rewrite the search form; original puts the unlocked text back
    m.txtAia = QStringLiteral("2");
    // Before an unlock there is no kept text, and putting that back would empty the box.
    m.cmdOriginal_Click();
    EXPECT_EQ(m.txtQuran, QStringLiteral("بِ")); // still locked: nothing
    // Unlocking keeps a copy of the verse as it stands. Both the way back and the record of the
    // correction depend on that copy, so a second unlock must not overwrite it with the edited
    // text.
    m.cmdUnlock_Click();
    m.txtQuran = QStringLiteral("بَ");
    m.cmdUnlock_Click(); // a second unlock keeps the first text
    EXPECT_EQ(m.UnlockedAia, QStringLiteral("بِ"));
    ASSERT_TRUE(m.cmdFix_Click(&why)) << why.toStdString();
    EXPECT_TRUE(m.quranWritten);
    // The record pairs the text as it was at the unlock with the edited one.
    EXPECT_EQ(TextFixture::value(
                  *fx.text, QStringLiteral("SELECT Aia || '|' || FixedAia FROM Fixes WHERE SoraNo = 2 AND AiaNo = 2")),
              QStringLiteral("بِ|بَ"));
    ASSERT_TRUE(m.cmdFixDB_Click(&why));
    // The search form is the edited verse without its vowel signs: "بَ" is stored as "ب", in the
    // row and in the search box alike.
    EXPECT_EQ(fx.aia(2, 2), QStringLiteral("ب"));
    EXPECT_EQ(m.txtSearch, QStringLiteral("ب"));
    m.cmdOriginal_Click();
    EXPECT_EQ(m.txtQuran, QStringLiteral("بِ"));
    // Sizes stop at 8 and 200: from 9 two steps down give 8, and from 199 two steps up give 200.
    m.fontSize = 9;
    m.cmdFontM_Click();
    m.cmdFontM_Click();
    EXPECT_EQ(m.fontSize, 8);
    m.fontSize = 199;
    m.cmdFontP_Click();
    m.cmdFontP_Click();
    EXPECT_EQ(m.fontSize, 200);
}

// ---- the reader's tafsir and rules pages ---------------------------------------------------------

struct BooksFixture {
    // Declared first so that it is destroyed last: both connections are gone before the folder
    // with their files is removed.
    QTemporaryDir dir;
    std::unique_ptr<DataBase::Connection> books = std::make_unique<DataBase::Connection>(QStringLiteral("fxBooks"));
    std::unique_ptr<DataBase::Connection> pictures = std::make_unique<DataBase::Connection>(QStringLiteral("fxPic"));
    // Builds the tafsir book and the nine rule pages, and gives false at the first step that
    // fails, which the tests assert on before they go further.
    bool make()
    {
        using DataBase::Schema::Kind;
        if (!books->Create(dir.filePath(QStringLiteral("Hadeeth.db")))
            || !DataBase::Schema::create(*books, Kind::Hadeeth) || !DataBase::Schema::upgradeHadeeth(*books))
            return false;
        // book 200: sura 2's chapter found by its number, sura 3's by its name
        const QList<QVariantList> titles = {{1, 200, QStringLiteral("1 الفاتحة")},
                                            {2, 200, QStringLiteral("2 سورة\r\nالبقرة")},
                                            {3, 200, QStringLiteral("سُورَةُ 3 آلِ عِمْرَانَ")}};
        for (const QVariantList &t : titles)
            if (!books->Execute(QStringLiteral("INSERT INTO Titles (TitleID, BookNo, Title) VALUES (?, ?, ?)"), t))
                return false;
        // The number that opens an entry is the first verse it covers, so sura 2 has entries from
        // 1, 6 and 12, and sura 3 begins at 3. The last column is the vowelled text, empty for all
        // but one entry.
        const QList<QVariantList> entries = {
            {1, 200, 1, QStringLiteral("1 الحمد"), QVariant()},
            {2, 200, 2, QStringLiteral("1 الم$"), QStringLiteral("1 الم مشكولة$")},
            {3, 200, 2, QStringLiteral("6 إن الذين"), QVariant()},
            {4, 200, 2, QStringLiteral("12 الا'\r\nانهم"), QVariant()},
            {5, 200, 3, QStringLiteral("3 نزل عليك"), QVariant()},
        };
        for (const QVariantList &e : entries)
            if (!books->Execute(QStringLiteral("INSERT INTO Hadeeths (HadeethID, BookNo, TitleID, Hadeeth, Tashkeel) "
                                               "VALUES (?, ?, ?, ?, ?)"),
                                e))
                return false;
        if (!pictures->Create(dir.filePath(QStringLiteral("QuranPic.db")))
            || !DataBase::Schema::create(*pictures, Kind::QuranPIC))
            return false;
        for (int id = 1; id <= 9; ++id)
            if (!pictures->Execute(QStringLiteral("INSERT INTO Ahkam (ID, Page) VALUES (?, ?)"),
                                   {id, QByteArray("<html>rule ") + QByteArray::number(id) + "</html>"}))
                return false;
        return true;
    }
};

// Goes through the choices in the order of the window: list the books, pick one, which loads its
// chapters, then ask for a verse or pick a chapter, which loads its entries.
TEST(TafsirBook, TheEntryOfAVerseIsTheLastThatStartsAtOrBeforeIt)
{
    BooksFixture fx;
    ASSERT_TRUE(fx.make());
    Tafsir t(fx.books.get());
    // The number before the first comma identifies the book. Book 215 has no rows in the fixture
    // and serves as the book without content.
    t.LoadBooks({QStringLiteral("200,تفسير, الجزء الأول"), QStringLiteral("215,Quran Translation")});
    ASSERT_EQ(t.cmbBook.size(), 3);
    EXPECT_EQ(t.cmbBook[0].text, NoBook);
    EXPECT_EQ(t.cmbBook[1].text, QStringLiteral("تفسير")); // only up to the name's first comma
    EXPECT_EQ(t.cmbBook[2].data, 215);
    // With no book chosen the answer is empty, which differs from the message for a chosen book
    // that has nothing on the verse.
    EXPECT_TRUE(t.getText(2, 5, QString()).isEmpty()); // no book

    QString why;
    ASSERT_TRUE(t.cmbBook_Click(1, &why)) << why.toStdString();
    ASSERT_EQ(t.cmbTitle.size(), 3);
    // The line break inside the stored title is removed without leaving a blank, so the two words
    // join.
    EXPECT_EQ(t.cmbTitle[1].text, QStringLiteral("2 سورةالبقرة"));
    const struct {
        int sura, verse;
        const char *text;
    } cases[] = {
        {2, 5, "1 الم مشكولة"},                               // the vowelled text first, "$" dropped
        {2, 6, "6 إن الذين"},     {2, 20, "12 الا'\r\nانهم"}, // the stored text, unchanged but for "$"
        {3, 2, "النص غير موجود"},                             // the chapter's first entry lies beyond the verse
        {3, 3, "3 نزل عليك"},                                 // the chapter found by the sura's name
        {1, 1, "1 الحمد"},
    };
    // The starts in sura 2 are 1, 6 and 12: verse 5 gets 1, verse 6 gets 6 and verse 20 gets 12.
    // The name is passed for sura 3 alone, whose title does not begin with its number; it matches
    // despite the vowels and the doubled blank.
    for (const auto &c : cases)
        EXPECT_EQ(t.getText(c.sura, c.verse, c.sura == 3 ? QStringLiteral("3  آل عمران") : QString()),
                  QString::fromUtf8(c.text))
            << c.sura << ":" << c.verse;
    // the entry list shows the entries cleaned
    t.cmbTitle_Click(1);
    ASSERT_EQ(t.HList.size(), 3);
    // An entry is identified by its book times a million plus its own ID: book 200 and entry 3
    // give 200000003.
    EXPECT_EQ(t.HList[1].data, 200 * 1000000LL + 3);
    // The list drops the apostrophe and turns the line break into a blank, while getText above
    // returned both untouched.
    EXPECT_EQ(t.HList[2].text, QStringLiteral("12 الا انهم"));
    // a book without chapters has nothing for any verse
    ASSERT_TRUE(t.cmbBook_Click(2, &why));
    EXPECT_EQ(t.getText(2, 5, QString()), NoTafsir);
}

TEST(RulesPages, TheNinthOptionShowsPageNine)
{
    BooksFixture fx;
    ASSERT_TRUE(fx.make());
    TestSupport::FreshProgramFolder home;
    QString why;
    // The option counts from 0 and the stored IDs from 1, so option 8 reads ID 9.
    const auto page = RulesPage(fx.pictures.get(), 8, &why);
    ASSERT_TRUE(page.has_value()) << why.toStdString();
    const QString file = WriteRulesPage(home.path(), *page, &why);
    ASSERT_FALSE(file.isEmpty()) << why.toStdString();
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("$x$.html"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The page reaches the file byte for byte.
    EXPECT_EQ(f.readAll(), QByteArray("<html>rule 9</html>"));
    // Without a database, or with an option past the last rule (9 would need ID 10), there is no
    // page, and the caller has to handle the empty result.
    EXPECT_FALSE(RulesPage(nullptr, 0).has_value());
    EXPECT_FALSE(RulesPage(fx.pictures.get(), 9).has_value());
    EXPECT_EQ(RuleCaption(8, true), QStringLiteral("صفات الحروف"));
    // English captions are numbered from 1, one more than the option's index.
    EXPECT_EQ(RuleCaption(0, false), QStringLiteral("Rule-1"));
}

// ---- the reader's text check ---------------------------------------------------------------------

TEST(TextCheckMarks, TheMarkStandsAfterTheFirstDifference)
{
    const struct {
        const char *reader, *other, *marked;
        int t;
    } cases[] = {
        {"ABCD", "ABXD", "ABX$D", 3},
        {"ABC", "ABCD", "ABCD$", 4},
        {"ABC", "", "$", 1},
    };
    for (const auto &c : cases) {
        // Positions count from 1. "ABCD" and "ABXD" part at 3, so the mark follows the X. When the
        // reader's text ends first, the position is one past its end: "ABC" against "ABCD" gives
        // 4. Against an empty text it is 1, and the mark stands alone.
        const int t = FirstDifference(QString::fromLatin1(c.reader), QString::fromLatin1(c.other));
        EXPECT_EQ(t, c.t) << c.reader;
        EXPECT_EQ(MarkDifference(QString::fromLatin1(c.other), t), QString::fromLatin1(c.marked)) << c.reader;
    }
    // The right-to-left mark, U+200F, goes together with the blank or full stop after it. Directly
    // before a letter it stays.
    EXPECT_EQ(DropLeadingMark(QString(QChar(0x200F)) + QStringLiteral(" أ")), QStringLiteral("أ"));
    EXPECT_EQ(DropLeadingMark(QString(QChar(0x200F)) + QStringLiteral(".أ")), QStringLiteral("أ"));
    EXPECT_EQ(DropLeadingMark(QString(QChar(0x200F)) + QStringLiteral("أ")),
              QString(QChar(0x200F)) + QStringLiteral("أ"));
}

// Plays the window during a text check: it records each verse selected and each difference shown,
// and can act or ask to close while the check waits.
struct CheckHost : TextCheckHost {
    QList<Mismatch> shown;
    QStringList moves;
    int closeAfter = -1; // close while waiting at that difference
    bool closing = false;
    std::function<void(const Mismatch &)> atWait;
    // These counts have to match the verses the test stores, because they tell the check where to
    // go on to the next sura.
    int verseCount(int sura) const override { return sura == 1 ? 3 : 2; }
    void moveTo(int s, int v) override { moves << QStringLiteral("%1:%2").arg(s).arg(v); }
    bool closePending() const override { return closing; }
    // The order matters: atWait runs while the check still waits, so it may store a sura, and the
    // wish to close is raised after it, for the check to see on return.
    void waitForMaintainer(const Mismatch &m) override
    {
        shown << m;
        if (atWait)
            atWait(m);
        if (closeAfter == shown.size())
            closing = true;
    }
};

TEST(TextCheckRun, StopsAtDifferencesAndStoresTheEditedSura)
{
    TextFixture fx;
    ASSERT_TRUE(fx.make({{1, {QStringLiteral("بِسْمِ"), QStringLiteral("أَلْحَمْدُ"), QStringLiteral("رَبِّ")}},
                         {2, {QStringLiteral("الم"), QStringLiteral("ذَلِكَ")}}}));
    // the reader's texts: 1:2 differs only in its alef form and vowels (equal), 1:3 and 2:2 differ
    ASSERT_TRUE(fx.holy->Execute(QStringLiteral("UPDATE Quran SET AiaRead = 'الحمد' WHERE SoraNo = 1 AND AiaNo = 2")));
    // Without vowels the reader has "ربكم" and the stored text "رب". They part at position 3, past
    // the end of the shorter one, which puts the mark at its end.
    ASSERT_TRUE(fx.holy->Execute(QStringLiteral("UPDATE Quran SET AiaRead = 'رَبُّكُمْ' WHERE SoraNo = 1 AND AiaNo = 3")));
    ASSERT_TRUE(fx.holy->Execute(
        QStringLiteral("UPDATE Quran SET AiaRead = 'ذلك' || char(1614) || 'X' WHERE SoraNo = 2 AND AiaNo = 2")));
    QuranText quran(fx.text.get());
    TextCheck check(quran, fx.holy.get());
    QString why;
    // StoreSura takes no sura number; it writes to the one the check is waiting at, so outside a
    // wait it has to refuse.
    EXPECT_FALSE(check.StoreSura(QStringLiteral("x"), false, &why)); // no check waits
    EXPECT_TRUE(why.startsWith(QStringLiteral("No text check waits")));

    CheckHost host;
    // The edit is stored from inside the wait at sura 2, the one time when StoreSura knows its
    // target.
    host.atWait = [&](const Mismatch &m) {
        if (m.sura == 2) {
            EXPECT_TRUE(check.StoreSura(QStringLiteral("edited"), false, &why)) << why.toStdString();
        }
    };
    // The range runs from 1:2 to 2:2 and crosses into the next sura after 1:3. The result is the
    // number of differences, and the equal verses 1:2 and 2:1 are visited without a stop.
    EXPECT_EQ(check.Run({1, 2, 2, 2}, host), 2);
    EXPECT_EQ(
        host.moves,
        (QStringList{QStringLiteral("1:2"), QStringLiteral("1:3"), QStringLiteral("2:1"), QStringLiteral("2:2")}));
    ASSERT_EQ(host.shown.size(), 2);
    EXPECT_EQ(host.shown[0].qText, QStringLiteral("ربكم"));
    EXPECT_EQ(host.shown[0].OText, QStringLiteral("رب"));
    EXPECT_EQ(host.shown[0].zText, QStringLiteral("رب$"));
    EXPECT_EQ(host.shown[0].txtFixed, QStringLiteral("رَبُّكُمْ"));
    EXPECT_EQ(host.shown[0].SText, fx.holySora(1));
    // The sura text is replaced as a whole in the HolyQuran database.
    EXPECT_EQ(fx.holySora(2), QStringLiteral("edited"));
    EXPECT_EQ(fx.aiaRead(2, 2).left(3), QStringLiteral("ذلك")); // the reader text itself stays
    // Back to 0 after the run, so a later store is refused again.
    EXPECT_EQ(check.waitingSura(), 0);

    // closing while it waits ends the check: no further verse is selected
    CheckHost closing;
    closing.closeAfter = 1;
    // The first difference is at 1:3 and the close comes there, so the run reports one difference
    // and 2:1 is not selected.
    EXPECT_EQ(check.Run({1, 1, 2, 2}, closing), 1);
    EXPECT_EQ(closing.moves.last(), QStringLiteral("1:3"));
    // one verse without a difference ends at once
    CheckHost once;
    // First and last verse are the same here; the loop has to stop after it and not run on.
    EXPECT_EQ(check.Run({1, 1, 1, 1}, once), 0);
    EXPECT_EQ(once.moves, QStringList{QStringLiteral("1:1")});
}

} // namespace
