// The Quran reader's logic: the page geometry (verse rectangles, the click's verse, the two marks,
// scrolling and the page follower), the hizb list, the single-owner lock, moving to a verse from
// every control, and the recitation with its repeats, clips and ways of ending.
#include "core/helpers/notinstalled.h"
#include "quran/reader.h"
#include "readerfixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using Quran::ReaderModel;

// ---- page geometry ------------------------------------------------------------------------------------

TEST(ReaderPage, VerseRectanglesOneLineAndSeveral)
{
    EXPECT_EQ(Quran::VerseRects(3, 3, 400, 100), (QList<QRect>{QRect(QPoint(100, 120), QPoint(400, 179))}));
    EXPECT_EQ(Quran::VerseRects(2, 4, 300, 200),
              (QList<QRect>{QRect(QPoint(0, 60), QPoint(300, 119)), QRect(QPoint(0, 120), QPoint(510, 179)),
                            QRect(QPoint(200, 180), QPoint(510, 239))}));
}

TEST(ReaderPage, AClickBelongsToTheFirstVerseThatHoldsIt)
{
    // line 2: verse A ends at 300, verse B begins at 280 and runs on to line 3; verse C spans 4-6
    const QList<Quran::VersePlace> rows = {
        {1, 1, 1, 1, 1, 2, 510, 300}, {2, 1, 1, 2, 2, 3, 280, 100}, {3, 1, 1, 3, 4, 6, 200, 50}};
    struct Case {
        int x, y, want;
    } cases[] = {
        {400, 70, 0},                       // right of A's end on A's last line
        {250, 70, 1},                       // left of B's start
        {290, 70, -1},                      // the gap between them
        {300, 70, 0},                       // A's end exactly
        {280, 70, 1},                       // B's start exactly
        {5, 280, 2},                        // C's middle line, anywhere
        {505, 280, 2},  {100, 900 - 1, -1}, // a line no verse covers
        {250, 200, -1},                     // C's first line right of its start
    };
    for (const Case &c : cases)
        EXPECT_EQ(Quran::HitTest(rows, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(ReaderPage, TheTintRaisesRedAndTheBlueBackgroundInverts)
{
    QImage page(512, 900, QImage::Format_RGB32);
    page.fill(Qt::black);
    page.setPixel(150, 70, qRgb(0xD0, 0x10, 0x20)); // already red enough
    page.setPixel(150, 71, qRgb(0x40, 0x10, 0x20));
    const QImage tinted = Quran::MarkVerse(page, 2, 2, 200, 100, false);
    EXPECT_EQ(tinted.pixel(100, 60) & 0xFFFFFF, 0xC00000u);
    EXPECT_EQ(tinted.pixel(200, 119) & 0xFFFFFF, 0xC00000u);
    EXPECT_EQ(tinted.pixel(150, 70) & 0xFFFFFF, 0xD01020u);
    EXPECT_EQ(tinted.pixel(150, 71) & 0xFFFFFF, 0xC01020u);
    EXPECT_EQ(tinted.pixel(99, 60) & 0xFFFFFF, 0u);
    EXPECT_EQ(tinted.pixel(201, 60) & 0xFFFFFF, 0u);
    EXPECT_EQ(tinted.pixel(150, 120) & 0xFFFFFF, 0u);

    const QImage inverted = Quran::MarkVerse(page, 2, 2, 200, 100, true);
    EXPECT_EQ(inverted.pixel(100, 60) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(inverted.pixel(199, 119) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(inverted.pixel(200, 60) & 0xFFFFFF, 0u); // the right edge stays out
    EXPECT_EQ(inverted.pixel(150, 120) & 0xFFFFFF, 0u);
}

TEST(ReaderPage, ScrollingToAVerseAndFollowingALongOne)
{
    EXPECT_EQ(Quran::ScrollFor(0, 13, 15), 600); // 720 is past the end
    EXPECT_EQ(Quran::ScrollFor(0, 2, 4), 0);     // already in view
    EXPECT_EQ(Quran::ScrollFor(300, 2, 4), 60);  // above the view
    // eight lines from line 4: below half, from half, at the end
    EXPECT_EQ(Quran::FollowerTop(8, 4, 0), -180);
    EXPECT_EQ(Quran::FollowerTop(8, 4, 49), -180);
    EXPECT_EQ(Quran::FollowerTop(8, 4, 50), -420);
    EXPECT_EQ(Quran::FollowerTop(8, 4, 99), -420);
    EXPECT_EQ(Quran::FollowerTop(8, 4, 100), -660);
}

TEST(ReaderPage, TheTafsirPageIsWholeEvenWhenEmpty)
{
    const QString empty = QString::fromUtf8(Quran::TafsirPage(QString(), true));
    EXPECT_TRUE(empty.startsWith(QStringLiteral("<html><head>\r\n")));
    EXPECT_TRUE(empty.contains(
        QStringLiteral("dir=rtl><font name=Tahoma color=blue size=4><p>\r\n\r\n</p></font></body></html>\r\n")));
    const QString two = QString::fromUtf8(Quran::TafsirPage(QStringLiteral("a<b\r\nc"), false));
    EXPECT_TRUE(two.contains(QStringLiteral("a&lt;b</p><p>c")));
    EXPECT_FALSE(two.contains(QStringLiteral("dir=rtl")));
}

// ---- the hizb list and the lock ---------------------------------------------------------------------

TEST(ReaderHizbs, CaptionsAndStarts)
{
    EXPECT_EQ(Quran::HizbCaption(1), QStringLiteral(" الحزب 1  جزء  1"));
    EXPECT_EQ(Quran::HizbCaption(2), QStringLiteral(" الحزب 2"));
    EXPECT_EQ(Quran::HizbCaption(59), QStringLiteral(" الحزب 59  جزء  30"));
    EXPECT_EQ(Quran::HizbStarts[1], 2075);
    EXPECT_EQ(Quran::HizbStarts[48], 41047); // juz 25
    EXPECT_EQ(Quran::HizbStarts[59], 87001);
    // without a stored division the list is the built-in one
    EXPECT_EQ(Quran::ReadHizbStarts(nullptr), Quran::HizbStarts);
}

TEST(ReaderLock, OneOwnerAtATime)
{
    ReaderFixture f;
    FakeReaderHost host(f);
    ReaderModel m(host);
    EXPECT_TRUE(m.MasterLock(2));
    EXPECT_FALSE(m.MasterLock(2)); // not even its owner takes it twice
    EXPECT_FALSE(m.MasterLock(5));
    EXPECT_TRUE(m.MasterCheck(2));
    m.MasterRelease(5); // only the owner frees it
    EXPECT_TRUE(m.MasterCheck(2));
    m.MasterRelease(2);
    EXPECT_EQ(m.masterOwner(), 0);
}

// ---- the reader on the small Quran ---------------------------------------------------------------------

class Reader : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(f.make({2002})); }
    void load()
    {
        m.Form_Load();
        m.opDisplay_Click(2);
    }
    int pickerVerse() const { return (m.QSoras1Index + 1) * 1000 + m.qAia1Index + 1; }
    void pick(int fromSura, int fromVerse, int toSura, int toVerse)
    {
        m.selectQSoras1(fromSura - 1);
        m.selectqAia1(fromVerse - 1);
        for (int i = 0; i < m.QSoras2.size(); ++i)
            if (m.QSoras2[i].key == toSura)
                m.selectQSoras2(i);
        m.qAia2Index = m.qAia2.indexOf(QString::number(toVerse));
    }
    QStringList verses() const
    {
        QStringList out;
        for (const QString &p : host.played)
            if (p.startsWith(QLatin1String("ca:")))
                out << p.mid(3);
        return out;
    }

    ReaderFixture f;
    FakeReaderHost host{f};
    ReaderModel m{host};
};

TEST_F(Reader, LoadFillsThePickersAndTheHizbListWithoutMoving)
{
    host.settings[QStringLiteral("CurSora")] = QStringLiteral("3002");
    host.settings[QStringLiteral("ToSora")] = QStringLiteral("4003");
    m.Form_Load();
    EXPECT_EQ(m.positionings, 0);
    EXPECT_EQ(m.opDisplay, Quran::Display::None);
    ASSERT_EQ(m.QSoras1.size(), 114);
    EXPECT_EQ(m.QSoras1[1].text, QStringLiteral("2  S2"));
    ASSERT_EQ(m.cmbParts.size(), 60);
    EXPECT_EQ(m.cmbParts[0].text, QStringLiteral(" الحزب 1  جزء  1"));
    // the reader opens where the last recitation was
    EXPECT_EQ(pickerVerse(), 3002);
    EXPECT_EQ(m.QSoras2[m.QSoras2Index].key, 4);
    EXPECT_EQ(m.qAia2[m.qAia2Index], QStringLiteral("3"));
    EXPECT_EQ(m.masterOwner(), 0);
    EXPECT_TRUE(m.PictureMode);
}

TEST_F(Reader, TheOneTimeTextStepRunsOnceAndOnlyOnTheOldTexts)
{
    const QString old947 = QStringLiteral(
        "لو خرجوا فيكم ما زادوكم إلا خبالا ولأوضعوا خللكم يبغونكم الفتنة وفيكم سمعون لهم والله عليم بالظلمين");
    ASSERT_TRUE(
        f.holy->Execute(QStringLiteral("INSERT INTO Quran (SoraNo, AiaNo, AiaOthmani) VALUES (9, 47, ?)"), {old947}));
    ASSERT_TRUE(f.holy->Execute(
        QStringLiteral("INSERT INTO Quran (SoraNo, AiaNo, AiaRead) VALUES (2, 14, ?)"),
        {QStringLiteral("وَإِذَا لَقُواْ الَّذِينَ آمَنُواْ قَالُواْ آمَنَّا وَإِذَا خَلَوْاْ إِلَى شَيَاطِينِهِمْ قَالُواْ إِنَّا مَعَكْمْ إِنَّمَا نَحْنُ مُسْتَهْزِءُونَ")}));
    m.Form_Load();
    ASSERT_FALSE(host.saved.isEmpty());
    EXPECT_EQ(host.saved.first(), QStringLiteral("FixQTEXT=400"));
    DataBase::Recordset rs;
    rs.ActiveConnection = f.holy.get();
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT AiaOthmani FROM Quran WHERE SoraNo=9 AND AiaNo=47")));
    EXPECT_TRUE(rs.Fields(0).toString().contains(QStringLiteral("خلالكم")));
    EXPECT_EQ(host.revisions, 1);
    m.Form_Load();
    EXPECT_EQ(host.revisions, 1);
}

TEST_F(Reader, ChoosingASuraAndThenAVersePositionsOnceEach)
{
    load();
    const int before = m.positionings;
    m.selectQSoras1(2); // sura 3
    EXPECT_EQ(m.positionings, before + 1);
    EXPECT_EQ(m.CurAya, 1);
    EXPECT_EQ(m.LSoraCount, QStringLiteral("1/4"));
    EXPECT_EQ(m.qAia2, (QStringList{"1", "2", "3", "4"}));
    m.selectqAia1(2);
    EXPECT_EQ(m.positionings, before + 2);
    EXPECT_EQ(m.LSoraCount, QStringLiteral("3/4"));
    EXPECT_EQ(m.qAia2, (QStringList{"3", "4"}));
    EXPECT_EQ(m.qText, QStringLiteral("آية 3 من 3"));
    const Quran::VersePlace p = f.places.value(3003);
    EXPECT_EQ(m.qPages, p.PageNo);
    EXPECT_EQ(m.HScrollAya, p.ID);
    EXPECT_EQ(m.txtPageNo, QString::number(p.PageNo));
    // the verse is marked on its page and the page written beside the program
    const QRect r = Quran::VerseRects(p.FirstLine, p.LastLine, p.FirstX, p.LastX).first();
    EXPECT_EQ(m.page.pixel(r.left(), r.top() + 25) & 0xFFFFFF, 0xC00000u);
    EXPECT_TRUE(QFile::exists(f.dir.filePath(QStringLiteral("QPic/%1.gif").arg(p.PageNo))));
    EXPECT_TRUE(QFile::exists(f.dir.filePath(QStringLiteral("QPic/S3.jpg"))));
    // an end sura chosen: the end verses again, and the start verse once more
    m.selectQSoras2(1);
    EXPECT_EQ(m.positionings, before + 3);
    EXPECT_EQ(m.qAia2, (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(m.masterOwner(), 0);
}

TEST_F(Reader, TheHizbListMovesThePickers)
{
    load();
    m.selectCmbParts(59); // hizb 60: 87:1
    EXPECT_EQ(pickerVerse(), 87001);
    m.selectCmbParts(1); // hizb 2: 2:75, past the small sura's end: the pickers stay at its start
    EXPECT_EQ(m.QSoras1Index, 1);
    EXPECT_EQ(m.masterOwner(), 0);
}

TEST_F(Reader, ThePageBoxTakesOnlyPageNumbers)
{
    load();
    m.selectQSoras1(3); // sura 4
    const int shown = m.qPages;
    for (const char *typed : {"0", "605", "", "abc", "-3", "1e999"}) {
        const int before = m.positionings;
        m.txtPageNo_Change(QString::fromLatin1(typed));
        EXPECT_EQ(m.txtPageNo, QString::number(shown)) << typed;
        EXPECT_EQ(m.positionings, before + 1) << typed;
        EXPECT_EQ(m.masterOwner(), 0);
    }
    m.txtPageNo_Change(QStringLiteral("2"));
    EXPECT_EQ(m.qPages, 2);
    // the first verse of page 2
    int first = 0;
    for (const Quran::VersePlace &p : f.places)
        if (p.PageNo == 2 && (first == 0 || p.ID < f.places.value(first).ID))
            first = p.SoraNo * 1000 + p.AyaNo;
    EXPECT_EQ(m.LSoraNo.toInt() * 1000 + m.CurAya, first);
}

TEST_F(Reader, AClickOnThePageMovesThePickers)
{
    load();
    const Quran::VersePlace p = f.places.value(2004);
    m.selectQSoras1(p.SoraNo - 1);
    m.selectqAia1(0);
    // same sura: once
    int before = m.positionings;
    m.img_MouseDown(p.FirstX - 2, (p.FirstLine - 1) * 60 + 30);
    EXPECT_EQ(pickerVerse(), 2004);
    EXPECT_EQ(m.positionings, before + 1);
    // a verse of another sura on the same page: its first verse, then the verse
    const Quran::VersePlace q = f.places.value(1007);
    if (q.PageNo == p.PageNo) {
        before = m.positionings;
        m.img_MouseDown(q.FirstX - 2, (q.FirstLine - 1) * 60 + 30);
        EXPECT_EQ(pickerVerse(), 1007);
        EXPECT_EQ(m.positionings, before + 2);
    }
    // a line no verse covers changes nothing
    before = m.positionings;
    m.img_MouseDown(5, 899 + 60 * 15);
    EXPECT_EQ(m.positionings, before);
    EXPECT_EQ(m.masterOwner(), 0);
}

TEST_F(Reader, ScrollBarsPositionAndAVerseWithoutAPlaceLeavesTheLockFree)
{
    load();
    m.HScrollSora_Change(4);
    EXPECT_EQ(pickerVerse(), 4001);
    m.HScrollAya_Change(f.places.value(3002).ID);
    EXPECT_EQ(pickerVerse(), 3002);
    EXPECT_EQ(m.CurAya, 2);
    // incomplete data: no place for the verse
    ASSERT_TRUE(f.pic->Execute(QStringLiteral("DELETE FROM QuranIndex WHERE SoraNo=4")));
    m.HScrollSora_Change(4);
    EXPECT_EQ(m.masterOwner(), 0);
    EXPECT_FALSE(m.Positioning);
    m.selectqAia1(2);
    EXPECT_EQ(m.CurAya, 3);
}

TEST_F(Reader, WithoutPagePicturesTheTextShowsAndThePageKeysStayOff)
{
    host.picturesOpen = false;
    m.Form_Load();
    m.PicKeys(true);
    EXPECT_FALSE(m.pageKeysEnabled);
    // the page view is asked for: the text view says that the pages are not installed, in the
    // interface language, and nothing is asked or opened
    for (bool arabic : {false, true}) {
        host.isArabic = arabic;
        host.askAnswer = 6;
        m.opDisplay_Click(2);
        EXPECT_EQ(host.asked, 0);
        EXPECT_TRUE(host.urls.isEmpty());
        EXPECT_EQ(m.opDisplay, Quran::Display::Text);
        EXPECT_TRUE(m.qTextVisible);
        EXPECT_EQ(m.qText, Common::NotInstalledText(Common::Missing::QuranPages, arabic));
    }
    host.isArabic = false;
    m.selectQSoras1(1);
    EXPECT_EQ(m.curSora, QStringLiteral("S2 - 1 "));
    m.HScrollAya_Change(40);
    EXPECT_EQ(pickerVerse(), 2001);
}

TEST_F(Reader, ARangeIsRecitedAcrossSurasSkippingVersesWithoutRecording)
{
    load();
    pick(2, 5, 4, 3);
    m.cmdRead_Click();
    EXPECT_EQ(verses(), (QStringList{"2:5", "2:6", "3:1", "3:2", "3:3", "3:4", "4:1", "4:2", "4:3"}));
    EXPECT_FALSE(m.Reciting);
    EXPECT_TRUE(host.stopped);
    EXPECT_TRUE(host.quranPlaying);
    EXPECT_EQ(host.settings.value(QStringLiteral("ToSora")), QStringLiteral("4003"));
    EXPECT_EQ(host.settings.value(QStringLiteral("CurSora")), QStringLiteral("4003"));
    EXPECT_FALSE(QFile::exists(f.dir.filePath(QStringLiteral("ca.mp3"))));

    // 2:2 has no recording: passed over, and said
    host.played.clear();
    pick(2, 1, 2, 3);
    m.cmdRead_Click();
    EXPECT_EQ(verses(), (QStringList{"2:1", "2:3"}));
    EXPECT_EQ(host.notes, QStringList{QStringLiteral("No recording of verse 2:2")});
}

TEST_F(Reader, OpeningAndClosingClips)
{
    QFile(f.dir.filePath(QStringLiteral("a.mp3"))).open(QIODevice::WriteOnly); // any case
    QFile(f.dir.filePath(QStringLiteral("S.Mp3"))).open(QIODevice::WriteOnly);
    load();
    struct Case {
        int sura, verse;
        bool opening;
    } cases[] = {{1, 1, false}, {9, 1, false}, {1, 2, true}, {3, 1, true}};
    for (const Case &c : cases) {
        host.played.clear();
        pick(c.sura, c.verse, c.sura, c.verse);
        m.cmdRead_Click();
        ASSERT_FALSE(host.played.isEmpty());
        EXPECT_EQ(host.played.first() == QLatin1String("a.mp3"), c.opening) << c.sura << ":" << c.verse;
        EXPECT_EQ(host.played.last(), QStringLiteral("S.Mp3"));
    }
    // no clips without the Bismilla box
    host.played.clear();
    m.chkBismila = false;
    pick(1, 2, 1, 2);
    m.cmdRead_Click();
    EXPECT_EQ(host.played, QStringList{QStringLiteral("ca:1:2")});
}

TEST_F(Reader, RepeatsOfEachVerseAndOfTheRange)
{
    QFile(f.dir.filePath(QStringLiteral("A.Mp3"))).open(QIODevice::WriteOnly);
    QFile(f.dir.filePath(QStringLiteral("S.Mp3"))).open(QIODevice::WriteOnly);
    load();
    pick(3, 1, 3, 2);
    m.chkRepeat_Click(true);
    m.CmbTimesIndex = 2; // three times
    host.saved.clear();
    m.cmdRead_Click();
    EXPECT_EQ(verses(), (QStringList{"3:1", "3:1", "3:1", "3:2", "3:2", "3:2"}));
    EXPECT_EQ(host.saved.count(QStringLiteral("CurSora=3001")), 3);

    host.played.clear();
    m.chkGroupRepeat_Click(true);
    EXPECT_FALSE(m.chkRepeat);
    m.CmbTimesIndex = 1; // twice
    m.cmdRead_Click();
    EXPECT_EQ(host.played, (QStringList{"A.Mp3", "ca:3:1", "ca:3:2", "ca:3:1", "ca:3:2", "S.Mp3"}));
    EXPECT_EQ(pickerVerse(), 3001);

    for (bool one : {true, false}) {
        host.played.clear();
        if (one)
            m.chkRepeat_Click(true);
        else
            m.chkGroupRepeat_Click(true);
        m.CmbTimesIndex = 0;
        m.cmdRead_Click();
        EXPECT_EQ(verses(), (QStringList{"3:1", "3:2"})) << one;
    }
}

TEST_F(Reader, AStopACloseOrAnotherSoundEndsTheRecitation)
{
    QFile(f.dir.filePath(QStringLiteral("S.Mp3"))).open(QIODevice::WriteOnly);
    load();
    // the stop request during the second verse
    pick(4, 1, 4, 5);
    host.whilePlaying = [this](const QString &name) {
        if (name == QLatin1String("ca:4:2"))
            m.cmdRead_Click();
    };
    m.cmdRead_Click();
    EXPECT_EQ(verses(), (QStringList{"4:1", "4:2"}));
    EXPECT_EQ(host.played.last(), QStringLiteral("S.Mp3"));
    EXPECT_FALSE(m.Reciting);
    EXPECT_TRUE(m.cmbPartsEnabled);

    // an athan during a verse plays in full, then the recitation ends with its closing clip
    host.played.clear();
    host.whilePlaying = [this](const QString &name) {
        if (name == QLatin1String("ca:4:1"))
            host.Play(QStringLiteral("/athan/Athan1.mp3"));
    };
    m.cmdRead_Click();
    EXPECT_EQ(host.played, (QStringList{"ca:4:1", "Athan1.mp3", "S.Mp3"}));

    // closing the window during a verse: no further verse, no closing clip, then the unload
    struct View : Quran::ReaderView {
        int unloads = 0;
        void showModel() override {}
        void unload() override { ++unloads; }
    } view;
    m.setView(&view);
    host.played.clear();
    host.whilePlaying = [this, &view](const QString &name) {
        if (name == QLatin1String("ca:4:1")) {
            m.imgClose_Click();
            m.Timer1_Timer(); // the recitation still runs: the window stays
            EXPECT_EQ(view.unloads, 0);
        }
    };
    m.cmdRead_Click();
    EXPECT_EQ(host.played, QStringList{QStringLiteral("ca:4:1")});
    m.Timer1_Timer();
    EXPECT_EQ(view.unloads, 1);

    // closing between two verses ends it as well
    m.ClosePending = false;
    host.played.clear();
    host.whilePlaying = nullptr;
    host.whileWaiting = [this] {
        if (m.Reciting && m.CurAya == 2 && !m.ClosePending)
            m.imgClose_Click();
    };
    m.cmdRead_Click();
    EXPECT_EQ(host.played, QStringList{QStringLiteral("ca:4:1")});
    host.whileWaiting = nullptr;
    m.setView(nullptr);
}

TEST_F(Reader, ThePageFollowerRunsOnlyForLongVersesWhileReciting)
{
    load();
    const Quran::VersePlace p = f.places.value(2003);
    ASSERT_GT(p.LastLine - p.FirstLine + 1, 5);
    host.whilePlaying = [this, p](const QString &name) {
        if (name == QLatin1String("ca:2:3")) {
            EXPECT_TRUE(m.chkLines.isEnabled());
            host.percent = 100;
            m.chkLines_Timer();
            EXPECT_EQ(m.pictureTop, Quran::FollowerTop(m.AyaLines, p.FirstLine, 100));
        } else {
            EXPECT_FALSE(m.chkLines.isEnabled()) << name.toStdString();
        }
    };
    pick(2, 3, 2, 4);
    m.cmdRead_Click();
    EXPECT_FALSE(m.chkLines.isEnabled());
}

TEST_F(Reader, PauseAndTheCompletionPrayer)
{
    load();
    m.cmdPause_Click();
    EXPECT_TRUE(m.Paused);
    m.cmdPause_Click();
    EXPECT_FALSE(m.Paused);
    EXPECT_EQ(host.played, (QStringList{"pause", "resume"}));
    // without its file the prayer offers the content pack and plays nothing
    m.cmdDoaa_Click();
    EXPECT_EQ(host.packs, QStringList{QStringLiteral("Doaa")});
    QFile(f.dir.filePath(QStringLiteral("tharvel.MP3"))).open(QIODevice::WriteOnly);
    host.whilePlaying = [this](const QString &) { EXPECT_TRUE(m.DoaaPlaying); };
    m.cmdDoaa_Click();
    EXPECT_EQ(host.played.last(), QStringLiteral("tharvel.MP3"));
    EXPECT_FALSE(m.DoaaPlaying);
}

TEST_F(Reader, WithoutTheVerseDatabaseTheRecitationSaysWhereToGetIt)
{
    ReaderFixture bare;
    ASSERT_TRUE(bare.make({}, false));
    FakeReaderHost h(bare);
    h.picturesOpen = false;
    bare.holy->Close();
    ReaderModel r(h);
    r.Form_Load();
    EXPECT_TRUE(r.QSoras1.isEmpty());
    r.cmdRead_Click();
    EXPECT_EQ(r.qText, Common::NotInstalledText(Common::Missing::Recitations, false));
    EXPECT_TRUE(h.played.isEmpty());
    EXPECT_TRUE(h.urls.isEmpty());
    EXPECT_EQ(r.opDisplay, Quran::Display::Text);
}

TEST_F(Reader, AVerseDatabaseWithoutAnyRecordingSaysSoAndRecitesNothing)
{
    load();
    ASSERT_TRUE(f.holy->Execute(QStringLiteral("UPDATE Quran SET AiaMP3 = NULL")));
    for (bool arabic : {false, true}) {
        host.isArabic = arabic;
        host.notes.clear();
        pick(2, 1, 2, 3);
        m.cmdRead_Click();
        EXPECT_EQ(m.qText, Common::NotInstalledText(Common::Missing::Recitations, arabic));
        EXPECT_EQ(m.opDisplay, Quran::Display::Text);
        EXPECT_TRUE(host.played.isEmpty());
        EXPECT_TRUE(host.notes.isEmpty()) << qPrintable(host.notes.join(u'|'));
        EXPECT_FALSE(m.Reciting);
    }
    // one recording is enough to recite: the verses without one are passed over as before
    ASSERT_TRUE(f.holy->Execute(QStringLiteral("UPDATE Quran SET AiaMP3 = ? WHERE SoraNo = 2 AND AiaNo = 3"),
                                {QByteArray("2:3")}));
    host.isArabic = false;
    pick(2, 1, 2, 3);
    m.cmdRead_Click();
    EXPECT_EQ(verses(), QStringList{QStringLiteral("2:3")});
}

TEST_F(Reader, TheTafsirBoxExportsAsAPage)
{
    load();
    m.OText = QStringLiteral("تفسير");
    m.OText_DblClick();
    QFile ot(f.dir.filePath(QStringLiteral("ot.html")));
    ASSERT_TRUE(ot.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(ot.readAll()).contains(QStringLiteral("<p>\r\nتفسير\r\n</p>")));
    ASSERT_EQ(host.urls.size(), 1);
    EXPECT_TRUE(host.urls[0].endsWith(QStringLiteral("/ot.html")));
}

} // namespace
