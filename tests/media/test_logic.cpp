// The media logic without windows: the station list and its file, the web update's merge, the
// stream address check, the lecture catalogue and part files with the advance after a clip, the
// media chooser's catalogue, the slideshow, the tips, and the stories' pages and database.
#include "fixtures.h"
#include "media/lectures.h"
#include "media/stations.h"
#include "media/stories.h"
#include "media/tips.h"
#include "media/videos.h"
#include "platform/system/codepage.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

using Media::StationList;

// Keeps the list's order, so comparing the result checks order as well as content.
QStringList names(const QList<Media::StationEntry> &l)
{
    QStringList out;
    for (const Media::StationEntry &e : l)
        out << e.name;
    return out;
}

// Follows one file through Load and back through FileBytes. Kinds 0, abc and empty land among the
// radio stations, 1 and 2 among TV. Writing normalises them: abc and empty come back as 0, 2 comes
// back as 1, and the fourth field is gone.
TEST(Stations, TheFileGivesTheStationsOfEveryLineWithThreeFields)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("RadioTV.txt"));
    Fixture::Write(file,
                   Platform::toAnsi(QStringLiteral("http://a/1,0,ONE\r\n"
                                                   "http://b/tv,1,TVONE\r\n"
                                                   "http://x,y\r\n"
                                                   "http://c,abc,LETTER,fourth\r\n"
                                                   "http://d,2,TWO\r\n"
                                                   "http://e,,EMPTY\r\n"
                                                   "http://f,0,إذاعة القرآن\r\n")));
    StationList s;
    s.Load(file);
    EXPECT_EQ(names(s.lstRadio),
              (QStringList{QStringLiteral("ONE"), QStringLiteral("LETTER"), QStringLiteral("EMPTY"),
                           QStringLiteral("إذاعة القرآن")}));
    EXPECT_EQ(names(s.lstTV), (QStringList{QStringLiteral("TVONE"), QStringLiteral("TWO")}));
    // the two-field line is skipped: the stations around it keep their own addresses
    EXPECT_EQ(s.urlOf(false, 0), QStringLiteral("http://a/1"));
    EXPECT_EQ(s.urlOf(true, 0), QStringLiteral("http://b/tv"));
    // LETTER is the second radio station though it stands on the fourth line: a position counts
    // within its own list, not within the file.
    EXPECT_EQ(s.urlOf(false, 1), QStringLiteral("http://c"));
    // the window opens on the first TV station
    EXPECT_TRUE(s.opTV);
    EXPECT_EQ(s.EditMode, 2);
    EXPECT_EQ(s.txtName, QStringLiteral("TVONE"));
    EXPECT_EQ(s.radioIndex, 0);
    // written back: radio first, kinds as 0 and 1, the Arabic code page
    EXPECT_EQ(s.FileBytes(),
              Platform::toAnsi(QStringLiteral("http://a/1,0,ONE\r\nhttp://c,0,LETTER\r\nhttp://e,0,EMPTY\r\n"
                                              "http://f,0,إذاعة القرآن\r\nhttp://b/tv,1,TVONE\r\n"
                                              "http://d,1,TWO\r\n")));
}

// Starts from a missing file, which leaves both lists empty, and adds stations through the same
// steps a user takes: New, fill in name and address, Update.
TEST(Stations, WithoutAFileTheFirstUpdateWritesOneTrimmedUpperCaseStation)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("RadioTV.txt"));
    StationList s;
    s.Load(file);
    EXPECT_TRUE(s.lstRadio.isEmpty());
    EXPECT_TRUE(s.lstTV.isEmpty());
    s.New();
    s.txtName = QStringLiteral("  quran radio ");
    s.txtURL = QStringLiteral(" http://127.0.0.1/live ");
    // No question handler is passed: adding a station must not need one.
    EXPECT_EQ(s.Update(true, {}), StationList::Change::Added);
    ASSERT_TRUE(s.Save(file));
    // One line holds address, kind and name. It shows the trimmed address and the name in
    // capitals.
    EXPECT_EQ(Fixture::Read(file), QByteArray("http://127.0.0.1/live,0,QURAN RADIO\r\n"));
    // an Arabic name is only trimmed
    s.New();
    s.txtName = QStringLiteral(" إذاعة ");
    s.txtURL = QStringLiteral("http://x");
    s.Update(false, {});
    EXPECT_EQ(s.lstRadio.last().name, QStringLiteral("إذاعة"));
    // a name or address left empty changes nothing
    s.New();
    s.txtName = QStringLiteral("   ");
    s.txtURL = QStringLiteral("http://y");
    // The name is empty once trimmed. The list keeps the two stations added before.
    EXPECT_EQ(s.Update(false, {}), StationList::Change::Nothing);
    EXPECT_EQ(s.lstRadio.size(), 2);
}

// Covers the three outcomes of Update with a filled-in form: the name is found in the list of its
// kind, it is not found there, or a station is selected and the user has to agree. opTV decides
// which list is searched.
TEST(Stations, UpdateFindsTheStationOfItsKindOrAsksBeforeChangingTheSelectedOne)
{
    StationList s;
    // An entry's second value is its slot in URLs: SAME points to slot 0, OTHER to slot 1. The two
    // lists share this one array.
    s.URLs = {QStringLiteral("http://r1"), QStringLiteral("http://t1")};
    s.lstRadio = {{QStringLiteral("SAME"), 0}};
    s.lstTV = {{QStringLiteral("OTHER"), 1}};
    // new-station mode with a name the radio list has: its address changes, no second entry
    s.opTV = false;
    s.New();
    s.txtName = QStringLiteral("same");
    s.txtURL = QStringLiteral("http://r2");
    // "same" finds "SAME", so the comparison ignores case here.
    EXPECT_EQ(s.Update(false, {}), StationList::Change::Changed);
    EXPECT_EQ(s.lstRadio.size(), 1);
    EXPECT_EQ(s.urlOf(false, 0), QStringLiteral("http://r2"));
    // the same name in the other kind's list does not count
    s.opTV = true;
    s.New();
    s.txtName = QStringLiteral("SAME");
    s.txtURL = QStringLiteral("http://t2");
    // SAME exists among the radio stations, but opTV is set, so the TV list is searched and a new
    // entry goes there.
    EXPECT_EQ(s.Update(false, {}), StationList::Change::Added);
    EXPECT_EQ(names(s.lstTV), (QStringList{QStringLiteral("OTHER"), QStringLiteral("SAME")}));
    // a selected station: the user is asked with its current name; No changes nothing
    s.Select(true, 0);
    // The form is edited after the selection; the station itself keeps its old name and address
    // until Update is allowed to go through.
    s.txtName = QStringLiteral("renamed");
    s.txtURL = QStringLiteral("http://t3");
    QString asked;
    EXPECT_EQ(s.Update(true,
                       [&](const QString &n) {
                           asked = n;
                           return false;
                       }),
              StationList::Change::Declined);
    // The question carries the stored name, not the one just typed.
    EXPECT_EQ(asked, QStringLiteral("OTHER"));
    EXPECT_EQ(s.lstTV[0].name, QStringLiteral("OTHER"));
    EXPECT_EQ(s.urlOf(true, 0), QStringLiteral("http://t1"));
    // The form still holds "renamed" and its address after the No, so the same edit now goes
    // through without being typed again.
    EXPECT_EQ(s.Update(true, [](const QString &) { return true; }), StationList::Change::Changed);
    EXPECT_EQ(s.lstTV[0].name, QStringLiteral("RENAMED"));
    EXPECT_EQ(s.urlOf(true, 0), QStringLiteral("http://t3"));
}

// Stations find their address by slot, so removing an element of URLs would shift the ones after
// it. Deleting blanks the slot instead, and the next station is appended behind it.
TEST(Stations, ADeletedStationsSlotStaysEmptyAndIsNotReused)
{
    StationList s;
    s.URLs = {QStringLiteral("http://only")};
    s.lstRadio = {{QStringLiteral("ONLY"), 0}};
    s.Select(false, 0);
    EXPECT_TRUE(s.Delete());
    EXPECT_TRUE(s.lstRadio.isEmpty());
    EXPECT_FALSE(s.Delete()); // nothing selected
    s.New();
    s.txtName = QStringLiteral("NEXT");
    s.txtURL = QStringLiteral("http://next");
    s.Update(false, {});
    EXPECT_EQ(s.lstRadio[0].slot, 1);
    EXPECT_EQ(s.URLs, (QStringList{QString(), QStringLiteral("http://next")}));
    // The blank slot leaves no line in the file.
    EXPECT_EQ(s.FileBytes(), QByteArray("http://next,0,NEXT\r\n"));
}

// Merges a published text into four local stations and checks what is replaced, added, refused and
// left alone.
TEST(Stations, TheWebUpdateMergesThePublishedListAndTakesOnlyStreamAddresses)
{
    StationList s;
    // Slots 0 to 2 belong to the radio stations below, slot 3 to TV ONE.
    s.URLs = {QStringLiteral("http://old/one"), QStringLiteral("http://old/mixed"), QStringLiteral("http://old/local"),
              QStringLiteral("http://old/tv")};
    s.lstRadio = {{QStringLiteral("ONE"), 0}, {QStringLiteral("Mixed"), 1}, {QStringLiteral("LOCAL"), 2}};
    s.lstTV = {{QStringLiteral("TV ONE"), 3}};
    QStringList rejected;
    // The lines mix the cases on purpose: known names, a kind with a blank before it, one line
    // ending in a bare \n, one with two fields, and three whose address is not a stream. Unlike
    // abc in a loaded file, a kind of " 0" does not end up as radio.
    const int changed = s.Merge(QStringLiteral("http://new/one,0,ONE\r\n"
                                               "http://new/tv,1, tv one \r\n"
                                               "http://new/mixed,0,mixed\r\n"
                                               "rtsp://new/blank, 0,BLANK KIND\r\n"
                                               "mms://new/two,2,TWO\n"
                                               "short,0\r\n"
                                               "file:///etc/passwd,0,LOCAL FILE\r\n"
                                               "--config=/tmp/x,0,OPTION\r\n"
                                               "javascript:alert(1),1,SCRIPT\r\n"
                                               "https://new/https,0,SECURE\r\n"),
                                &rejected);
    // Two addresses replaced (ONE, TV ONE) and four stations added (MIXED, BLANK KIND, TWO,
    // SECURE) make 6. Refused and short lines do not count.
    EXPECT_EQ(changed, 6);
    // Refused addresses come in the order of the text. The two-field line is dropped without being
    // reported.
    EXPECT_EQ(rejected,
              (QStringList{QStringLiteral("file:///etc/passwd"), QStringLiteral("--config=/tmp/x"),
                           QStringLiteral("javascript:alert(1)")}));
    // exact name: the site's address wins; a name that matches only trimmed and upper-cased too
    EXPECT_EQ(s.urlOf(false, 0), QStringLiteral("http://new/one"));
    EXPECT_EQ(s.urlOf(true, 0), QStringLiteral("http://new/tv"));
    // The match on " tv one " changes the address alone; the local name keeps its spelling.
    EXPECT_EQ(s.lstTV[0].name, QStringLiteral("TV ONE"));
    // a local name differing in case only is not the same station: the site's is added
    EXPECT_EQ(names(s.lstRadio),
              (QStringList{QStringLiteral("ONE"), QStringLiteral("Mixed"), QStringLiteral("LOCAL"),
                           QStringLiteral("MIXED"), QStringLiteral("SECURE")}));
    // "mixed" becomes "MIXED", which is not equal to the stored "Mixed", so the local address is
    // untouched.
    EXPECT_EQ(s.urlOf(false, 1), QStringLiteral("http://old/mixed"));
    // " 0" and "2" are TV kinds here; local stations stay
    EXPECT_EQ(names(s.lstTV),
              (QStringList{QStringLiteral("TV ONE"), QStringLiteral("BLANK KIND"), QStringLiteral("TWO")}));
    // LOCAL is not in the published text: a merge removes nothing.
    EXPECT_EQ(s.urlOf(false, 2), QStringLiteral("http://old/local"));
}

TEST(Stations, StreamAddresses)
{
    const struct {
        const char *url;
        bool stream;
    } cases[] = {
        {"http://host/a", true},   {"HTTPS://host/a.mp3", true},  {"rtsp://host:554/x", true}, {"mms://host/x", true},
        {"ftp://host/x", false},   {"file:///etc/passwd", false}, {"http://", false},          {"", false},
        {"-x http://host", false}, {"realplay.exe", false}};
    // The address is added to the message, since the line number alone would not tell which row
    // failed.
    for (const auto &c : cases)
        EXPECT_EQ(Media::IsStreamUrl(QString::fromLatin1(c.url)), c.stream) << c.url;
    // The endings .ram and .rm are recognised whatever their case.
    EXPECT_TRUE(Media::IsRealMedia(QStringLiteral("http://h/live.RaM")));
    EXPECT_TRUE(Media::IsRealMedia(QStringLiteral("http://h/live.rM")));
    EXPECT_FALSE(Media::IsRealMedia(QStringLiteral("http://h/live.mp3")));
    // The same text is given once as UTF-8 and once in the Arabic code page, with no hint which it
    // is: the decoder has to tell from the bytes.
    EXPECT_EQ(Media::DecodeListText(QStringLiteral("a,0,إذاعة").toUtf8()), QStringLiteral("a,0,إذاعة"));
    EXPECT_EQ(Media::DecodeListText(Platform::toAnsi(QStringLiteral("a,0,إذاعة"))), QStringLiteral("a,0,إذاعة"));
}

// ---- lectures ------------------------------------------------------------------------------------

TEST(Lectures, RowsAndIndexFiles)
{
    // Serial, lecturer and number of parts are split at the dashes; everything after the first
    // blank is the title, comma included.
    const Media::CatalogueRow r = Media::ParseRow(QStringLiteral("007-06-3 Title, with a comma"));
    EXPECT_EQ(r.serial, 7);
    EXPECT_EQ(r.lecturer, 6);
    EXPECT_EQ(r.parts, 3);
    EXPECT_EQ(r.title, QStringLiteral("Title, with a comma"));
    // A field that is not wholly a number becomes 0: "ab1" gives 0, not 1.
    const Media::CatalogueRow bad = Media::ParseRow(QStringLiteral("ab1-x2-? T"));
    EXPECT_EQ(bad.serial, 0);
    EXPECT_EQ(bad.lecturer, 0);
    EXPECT_EQ(bad.parts, 0);

    QTemporaryDir dir;
    Media::Catalogue c;
    // The two files are named in different case, and both have to be found.
    Fixture::Write(dir.filePath(QStringLiteral("LC_Index.DAT")),
                   Platform::toAnsi(QStringLiteral("0,  أناشيد  \r\n1,\"Lecturer, One\"\r\n")));
    EXPECT_FALSE(Media::ReadIndexFiles(dir.path(), c)); // one of the two is not enough
    EXPECT_TRUE(c.Lecturers.isEmpty());
    Fixture::Write(
        dir.filePath(QStringLiteral("fl_index.dat")),
        Platform::toAnsi(QStringLiteral("001-00-1 نشيد\r\n\"002-01-5 Five, parts\"\r\n003-01-1 One part\r\n")));
    ASSERT_TRUE(Media::ReadIndexFiles(dir.path(), c));
    // Quotes keep a comma inside a name, and blanks around it are trimmed. The position in the
    // list is the lecturer's number, so 1 is "Lecturer, One".
    EXPECT_EQ(c.Lecturers, (QStringList{QStringLiteral("أناشيد"), QStringLiteral("Lecturer, One")}));
    EXPECT_EQ(c.Files.size(), 3);
    const QList<Media::LectureItem> l = Media::LecturesOf(c, 1);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].title, QStringLiteral("Five, parts"));
    // The value packs serial and parts into one number: 2 * 10 + 5 = 25, and for the next row 3 *
    // 10 + 1 = 31.
    EXPECT_EQ(l[0].value, 25);
    EXPECT_EQ(l[1].value, 31);
    // A lecturer without rows gives an empty list.
    EXPECT_TRUE(Media::LecturesOf(c, 7).isEmpty());
    // Unpacks that value again: 25 / 10 is serial 2, padded to 002, then lecturer 01. The parts
    // digit is dropped, and the part number is added behind the last dash later.
    EXPECT_EQ(Media::Stem(25, 1), QStringLiteral("002-01-"));
    EXPECT_EQ(Media::Stem(72, 6), QStringLiteral("007-06-"));
}

// Names alone decide here, so the files hold one byte. Part 1 exists as rm and mp3 and rm wins;
// part 2 exists as mp3 and wma and mp3 wins, though both endings are in mixed case.
TEST(Lectures, PartFilesComeFromTheirFolderInTheOrderRmMp3Wma)
{
    QTemporaryDir dir;
    Fixture::Write(dir.filePath(QStringLiteral("Lectures/007-06-1.rm")), "x");
    Fixture::Write(dir.filePath(QStringLiteral("Lectures/007-06-1.mp3")), "x");
    Fixture::Write(dir.filePath(QStringLiteral("Lectures/007-06-2.WMA")), "x");
    Fixture::Write(dir.filePath(QStringLiteral("Lectures/007-06-2.Mp3")), "x");
    Fixture::Write(dir.filePath(QStringLiteral("Lectures/anasheed/001-00-1.wma")), "x");
    // By type this rm would come before the wma, but it lies in the folder for lecturers other
    // than 00, so it must not be found.
    Fixture::Write(dir.filePath(QStringLiteral("Lectures/001-00-1.rm")), "x");
    EXPECT_EQ(QFileInfo(Media::PartFile(dir.path(), QStringLiteral("007-06-"), 1)).fileName(),
              QStringLiteral("007-06-1.rm"));
    EXPECT_EQ(QFileInfo(Media::PartFile(dir.path(), QStringLiteral("007-06-"), 2)).fileName(),
              QStringLiteral("007-06-2.Mp3"));
    EXPECT_TRUE(Media::PartFile(dir.path(), QStringLiteral("007-06-"), 3).isEmpty());
    // the chants come from their own folder only
    EXPECT_TRUE(
        Media::PartFile(dir.path(), QStringLiteral("001-00-"), 1).endsWith(QStringLiteral("anasheed/001-00-1.wma")));
    // With no folder given there is no file, even though a matching one exists elsewhere.
    EXPECT_TRUE(Media::PartFile(QString(), QStringLiteral("007-06-"), 1).isEmpty());
}

TEST(Lectures, TheEndOfAClipLeadsToTheNextPartOrTheQuestion)
{
    using A = Media::Advance;
    // A clip has ended when the position has reached a length above 0, so 0 of 0 is not an end.
    // Then a part below enabled leads to the next one: part 2 of 3 gives 3, whatever shutdown
    // says. At the last part shutdown decides between the question and a plain stop.
    const struct {
        qint64 position, length;
        int part, enabled;
        bool shutdown;
        A::Kind kind;
        int next;
    } cases[] = {
        {0, 0, 1, 3, true, A::Nothing, 0},           {500, 1000, 1, 3, true, A::Nothing, 0},
        {1000, 1000, 1, 3, true, A::NextPart, 2},    {1000, 1000, 2, 3, false, A::NextPart, 3},
        {1000, 1000, 3, 3, true, A::AskPowerOff, 0}, {1000, 1000, 3, 3, false, A::Stop, 0},
        {1000, 1000, 4, 5, true, A::NextPart, 5},    {1000, 1000, 5, 5, true, A::AskPowerOff, 0},
        {1000, 1000, 1, 1, false, A::Stop, 0},
    };
    for (const auto &c : cases) {
        const A a = Media::AfterClip(c.position, c.length, c.part, c.enabled, c.shutdown);
        EXPECT_EQ(a.kind, c.kind) << c.position << "/" << c.length << " part " << c.part;
        // The part number is 0 for outcomes other than NextPart.
        EXPECT_EQ(a.part, c.next) << c.position << "/" << c.length << " part " << c.part;
    }
    // only the user's own Cancel powers off; a box closed or timed out (0) does not
    EXPECT_FALSE(Media::PowerOffChosen(6));
    EXPECT_TRUE(Media::PowerOffChosen(7));
    EXPECT_FALSE(Media::PowerOffChosen(0));
    EXPECT_FALSE(Media::PowerOffChosen(2));
}

// ---- videos and the slideshow --------------------------------------------------------------------

TEST(Videos, CategoriesListTheirItemsAndItemsTheirFiles)
{
    // The sections differ in form: Flash has file and title split by a comma, Ijaz splits them at
    // the first blank, and Videos rows begin with a number whose middle field is the category.
    const Media::VideoCatalogue c =
        Media::ParseVideoCatalogue(QStringLiteral("[Flash]\nyarb.exe,يا رب\nsecond.exe,ثاني\n"
                                                  "[Ijaz]\nsun الشمس والقمر\n"
                                                  "[Videos]\n001-01-1 مكة\n002-01-1 الحرم\n"
                                                  "003-02-1 المدينة\n004-05-1 محاضرة\n"));
    ASSERT_EQ(c.lstTitles.size(), 8);
    const QList<Media::MediaItem> flash = Media::ItemsOf(c, 0);
    ASSERT_EQ(flash.size(), 2);
    EXPECT_EQ(flash[0].title, QStringLiteral("يا رب"));
    EXPECT_EQ(flash[0].value, -1);
    const QList<Media::MediaItem> ijaz = Media::ItemsOf(c, 1);
    ASSERT_EQ(ijaz.size(), 1);
    EXPECT_EQ(ijaz[0].title, QStringLiteral("الشمس والقمر"));
    // Index 0 is Flash and 1 is Ijaz; from 2 on the index is the video category plus one. So 2
    // lists category 01, 5 finds nothing for 04, and 6 lists the single row of 05.
    const QList<Media::MediaItem> makkah = Media::ItemsOf(c, 2);
    ASSERT_EQ(makkah.size(), 2);
    EXPECT_EQ(makkah[1].value, 1);
    EXPECT_TRUE(Media::ItemsOf(c, 5).isEmpty()); // category 4 has no videos
    ASSERT_EQ(Media::ItemsOf(c, 6).size(), 1);

    QTemporaryDir dir;
    // Three different roots, so that a path built from the wrong one shows up.
    const Media::MediaFolders f{dir.filePath(QStringLiteral("v")), dir.filePath(QStringLiteral("f")),
                                dir.filePath(QStringLiteral("p"))};
    // None of these files exist: the path is put together from text without looking at the disk.
    // Videos and Ijaz rows get .rm added, while a Flash row already carries its ending.
    EXPECT_EQ(Media::MediaPath(c, makkah[0], 0, f), f.videos + QStringLiteral("/Videos/001-01-1.rm"));
    EXPECT_EQ(Media::MediaPath(c, flash[0], 0, f), f.flash + QStringLiteral("/Flash/yarb.exe"));
    EXPECT_EQ(Media::MediaPath(c, ijaz[0], 0, f), f.program + QStringLiteral("/Ijaz/video/pres/rm/sun.rm"));
    EXPECT_TRUE(Media::IsFlashProgram(QStringLiteral("/x/Flash/yarb.EXE")));
    EXPECT_FALSE(Media::IsFlashProgram(QStringLiteral("/x/Videos/001-01-1.rm")));
}

// Positions run from 1 to 10. Going back from 1 gives 10 and going on from 10 gives 1. Both prev
// and next switch the timer off, and autoPlay switches it on.
TEST(Videos, TheSlideshowWrapsAndAHandStepStopsIt)
{
    Media::UniverseShow s;
    s.step();
    EXPECT_EQ(s.position, 1);
    // The flag picks the language of the caption: false gives English, true Arabic.
    EXPECT_EQ(s.caption(false), QStringLiteral("Solar System"));
    s.prev();
    EXPECT_EQ(s.position, 10);
    EXPECT_FALSE(s.timerOn);
    EXPECT_EQ(s.caption(true), QStringLiteral("14 مليار سنة ضوئية"));
    s.autoPlay();
    EXPECT_TRUE(s.timerOn);
    s.next();
    EXPECT_EQ(s.position, 1);
    EXPECT_FALSE(s.timerOn);
}

// No tip sends the user to a disc or to the makers' site, in either language.
TEST(Tips, NoneSendsTheUserToADiscOrASite)
{
    // The four words are looked for in both languages' tips. The search respects case, and the
    // Arabic word for disc is cut to its stem so that it matches with different endings.
    for (const QString &tip : Media::EnglishTips() + Media::ArabicTips())
        for (const char *word : {"CD", "our site", "اسطوان", "موقعنا"})
            EXPECT_FALSE(tip.contains(QString::fromUtf8(word))) << qPrintable(tip);
}

TEST(Tips, TheFirstTipIsTheOneAfterTheRandomPosition)
{
    // The fractions below are worked out for 13 tips, so another count would make them
    // meaningless.
    ASSERT_EQ(Media::EnglishTips().size(), 13);
    ASSERT_EQ(Media::ArabicTips().size(), 13);
    // randomStart multiplies the fraction by the number of tips and rounds; next() then moves on
    // by one before it returns a tip.
    Media::TipList t(Media::EnglishTips());
    t.randomStart(12.0 / 13); // position 12: the step after it wraps
    EXPECT_EQ(t.next(), Media::EnglishTips()[0]);
    t.randomStart(0.99); // 12.87 rounds to 13: no selection, the first tip
    EXPECT_EQ(t.index, -1);
    EXPECT_EQ(t.next(), Media::EnglishTips()[0]);
    t.randomStart(0.5); // 6.5 rounds half to even
    // 6.5 rounds to 6, and the step after it is 7. Rounding half up would have given tip 8.
    EXPECT_EQ(t.next(), Media::EnglishTips()[7]);
    Media::TipList a(Media::ArabicTips());
    EXPECT_EQ(a.prev(), Media::ArabicTips()[12]); // no selection: the last
    // Moves from the last tip round to the first, which is where the next prev() starts.
    a.next();
    EXPECT_EQ(a.prev(), Media::ArabicTips()[12]); // from the first: the last
}

// ---- stories -------------------------------------------------------------------------------------

TEST(Stories, PageNumbersAndPictureNames)
{
    // Both arguments count from 0, but the first is raised by one: (2 + 1) * 1000 + 1 = 3001 and
    // (39 + 1) * 1000 + 0 = 40000.
    EXPECT_EQ(Media::PageNumber(2, 1), 3001);
    EXPECT_EQ(Media::PageNumber(39, 0), 40000);
    EXPECT_EQ(Media::PictureFile(QStringLiteral("/p"), QStringLiteral("sHead"), 1000, QStringLiteral("Image.BMP")),
              QStringLiteral("/p/sHead1000.BMP"));
    // The last four characters of the stored name serve as the ending. "Image.BMP" gives ".BMP",
    // but "photo.jpeg" gives "jpeg" without a dot. In the third case they are "/etc", and the
    // slash turns into an underscore.
    EXPECT_EQ(Media::PictureFile(QStringLiteral("/p"), QStringLiteral("sPart"), 3001, QStringLiteral("photo.jpeg")),
              QStringLiteral("/p/sPart3001jpeg"));
    // a stored name cannot lead the file out of the folder
    EXPECT_EQ(Media::PictureFile(QStringLiteral("/p"), QStringLiteral("sBG"), 1000, QStringLiteral("../../etc")),
              QStringLiteral("/p/sBG1000_etc"));
}

// Builds the page in three forms: text with picture, picture without text, and text without
// picture. Pages with a picture also go through ForViewer, which may move the picture but change
// nothing else.
TEST(Stories, ThePartPagePlacesItsPictureByItsText)
{
    const QString withText =
        Media::PartPage(QStringLiteral("T"), QStringLiteral("a\r\nb\r\nc"), QStringLiteral("/p/h.BMP"),
                        QStringLiteral("/p/bg.BMP"), QStringLiteral("/p/part.BMP"));
    EXPECT_TRUE(withText.contains(QStringLiteral("<Body bgcolor=#FEF4EB\r\n background=\"/p/bg.BMP\">\r\n")));
    EXPECT_TRUE(withText.contains(QStringLiteral("<center><img src=\"/p/h.BMP\"></center>\r\n")));
    // With text the picture floats at the left, straight before the first word, and the line
    // breaks of the text become <br>.
    EXPECT_TRUE(withText.contains(QStringLiteral("<img align=left width=200 src=\"/p/part.BMP\">\r\na<br>b<br>c\r\n")));
    EXPECT_TRUE(withText.contains(QStringLiteral("<center> <font color=Blue size=6>T</font></center>")));
    // the viewer gets the floated picture ahead of the right-to-left paragraph; the rest as written
    const QString shown = Media::ForViewer(withText);
    EXPECT_GT(shown.indexOf(QStringLiteral("<img align=left")), shown.indexOf(QStringLiteral("<div class=Section1")));
    EXPECT_LT(shown.indexOf(QStringLiteral("<img align=left")), shown.indexOf(QStringLiteral("<p class=MsoNormal")));
    // With the picture line taken out of both, the pages must be equal: it was moved, not copied
    // or altered.
    EXPECT_EQ(QString(shown).remove(QStringLiteral("<img align=left width=200 src=\"/p/part.BMP\">\r\n")),
              QString(withText).remove(QStringLiteral("<img align=left width=200 src=\"/p/part.BMP\">\r\n")));
    // A null body centres the picture instead, and an empty background path leaves the attribute
    // out of the body tag.
    const QString noText = Media::PartPage(QStringLiteral("T"), QVariant(), {}, {}, QStringLiteral("/p/part.BMP"));
    EXPECT_TRUE(noText.contains(QStringLiteral("<center><img align=center src=\"/p/part.BMP\"></center>\r\n</span>")));
    EXPECT_TRUE(noText.contains(QStringLiteral("<Body bgcolor=#FEF4EB\r\n>\r\n")));
    // There is no floated picture to move, so the page comes back unchanged.
    EXPECT_EQ(Media::ForViewer(noText), noText);
    const QString noPicture = Media::PartPage(QStringLiteral("T"), QStringLiteral("text"), {}, {}, {});
    // Empty paths leave no image tag behind, neither for the heading nor for the part.
    EXPECT_FALSE(noPicture.contains(QStringLiteral("<img")));
    EXPECT_TRUE(noPicture.endsWith(QStringLiteral("text\r\n</span></p></Div></body></html>\r\n")));

    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("story.htm"));
    ASSERT_TRUE(Media::WritePage(page, Media::EmptyStoryPage()));
    // Compared as raw bytes, since the encoding on disk is what matters here.
    const QByteArray bytes = Fixture::Read(page);
    EXPECT_EQ(bytes, Platform::toAnsi(Media::EmptyStoryPage()));
    EXPECT_TRUE(bytes.contains("\xE1\xC7 \xED\xE6\xCC\xCF")); // "لا يوجد" in windows-1256
}

TEST(Stories, TheDatabaseListsNamedStoriesAndTitledParts)
{
    QTemporaryDir dir;
    {
        // The inner block ends the life of the database handle, the query and the StoriesDb before
        // the connection is removed; Qt warns about a connection that is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stories-test"));
        db.setDatabaseName(dir.filePath(QStringLiteral("s.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE stories (StoryId INTEGER PRIMARY KEY, StoryName TEXT, AutherName TEXT, "
                              "Description TEXT, Picture BLOB, BGPicture BLOB)"));
        q.exec(QStringLiteral(
            "CREATE TABLE Parts (StoryID INTEGER, PartID INTEGER, Title TEXT, Body TEXT, Picture BLOB)"));
        // Story 6 has no name and must be left out. Story 7 has nothing but a name and must stay.
        q.exec(QStringLiteral(
            "INSERT INTO stories VALUES (5, 'First', 'W', 'D', NULL, NULL), (6, NULL, 'x', 'y', NULL, NULL), "
            "(7, 'Third', NULL, NULL, NULL, NULL)"));
        // Part 2 has no title and is left out. Part 3 has a title and a picture of two bytes, but
        // no body.
        q.exec(QStringLiteral(
            "INSERT INTO Parts VALUES (5, 1, 'P1', 'b', NULL), (5, 2, NULL, 'b', NULL), (5, 3, 'P3', NULL, x'0102')"));
        Media::StoriesDb s(db);
        const QList<Media::StoryRow> stories = s.stories();
        ASSERT_EQ(stories.size(), 2);
        EXPECT_EQ(stories[1].name, QStringLiteral("Third"));
        const QList<Media::PartRow> parts = s.parts(5);
        ASSERT_EQ(parts.size(), 2);
        // The second part listed carries its id from the table, 3, not its position. That id is
        // what part() is asked for below.
        EXPECT_EQ(parts[1].partId, 3);
        Media::PartRow p;
        ASSERT_TRUE(s.part(5, 3, p));
        // A missing body stays null instead of turning into empty text; the null body is the case
        // in which PartPage centres the picture.
        EXPECT_TRUE(p.body.isNull());
        EXPECT_EQ(p.picture, QByteArray("\x01\x02"));
        // Story 7 exists but has no parts, which gives an empty list.
        EXPECT_TRUE(s.parts(7).isEmpty());
        // A default-constructed QSqlDatabase is not a valid connection, and StoriesDb has to
        // report that without failing.
        EXPECT_FALSE(Media::StoriesDb(QSqlDatabase()).isOpen());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("stories-test"));
}

} // namespace
