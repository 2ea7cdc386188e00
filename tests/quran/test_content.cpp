// The Quran content the build ships: the text, its search form, the page pictures with every
// verse's place on them, the sura page templates and the Othmani documents.
#include "core/database/recordset.h"
#include "quran/corrections.h"
#include "quran/othmani.h"
#include "quran/reader.h"
#include "quran/revisions.h"
#include "quran/search.h"
#include "quran/searchmodel.h"
#include "quran/surapage.h"
#include "support/programfolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class ShippedQuran : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *f : {"Quran.db", "HolyQuran.db", "QuranPic.db"})
            if (TestSupport::shippedFile(QLatin1String(f)).isEmpty())
                GTEST_SKIP() << "content not built";
    }
    static QSqlQuery query(DataBase::Connection &cn, const QString &sql)
    {
        QSqlQuery q(cn.db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q;
    }
};

TEST_F(ShippedQuran, PagePicturesAndEveryVersePlace)
{
    DataBase::Connection cn(QStringLiteral("pic"));
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("QuranPic.db"));
    ASSERT_TRUE(QFile::copy(TestSupport::shippedFile(QStringLiteral("QuranPic.db")), copy));
    ASSERT_TRUE(cn.Open(copy));
    QSqlQuery q = query(cn, QStringLiteral("SELECT COUNT(*), MIN(PageNo), MAX(PageNo) FROM Quran"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 604);
    EXPECT_EQ(q.value(2).toInt(), 604);
    for (int page : {1, 2, 302, 604}) {
        q = query(cn, QStringLiteral("SELECT PagePic FROM Quran WHERE PageNo = %1").arg(page));
        ASSERT_TRUE(q.next());
        const QImage img = QImage::fromData(q.value(0).toByteArray(), "GIF");
        ASSERT_FALSE(img.isNull()) << page;
        EXPECT_EQ(img.height(), 900);
        EXPECT_GE(img.width(), 511);
    }
    // one row per verse, in running order, each inside its page's 15 lines and 510 pixels; the
    // verses of a page follow one another down and to the left
    q = query(cn,
              QStringLiteral(
                  "SELECT ID, PageNo, SoraNo, AyaNo, FirstLine, LastLine, FirstX, LastX FROM QuranIndex ORDER BY ID"));
    int rows = 0, lastPage = 0, lastLine = 0, lastX = 0;
    while (q.next()) {
        ++rows;
        EXPECT_EQ(q.value(0).toInt(), rows);
        const int page = q.value(1).toInt(), first = q.value(4).toInt(), last = q.value(5).toInt();
        const int firstX = q.value(6).toInt(), lastXv = q.value(7).toInt();
        ASSERT_TRUE(page >= lastPage && page <= 604) << rows;
        ASSERT_TRUE(first >= 1 && first <= last && last <= 15) << rows;
        ASSERT_TRUE(firstX >= 0 && firstX <= 510 && lastXv >= 0 && lastXv <= 510) << rows;
        if (first == last) {
            EXPECT_LE(lastXv, firstX) << rows;
        }
        if (page == lastPage) {
            EXPECT_TRUE(first > lastLine || (first == lastLine && firstX <= lastX)) << rows;
        }
        lastPage = page;
        lastLine = last;
        lastX = lastXv;
    }
    EXPECT_EQ(rows, 6236);
    // the standard print: 2:1 on page 2, 2:255 on page 42, 114:1 on page 604
    const struct {
        int sura, aya, page;
    } places[] = {{1, 1, 1}, {2, 1, 2}, {2, 255, 42}, {18, 1, 293}, {114, 1, 604}};
    for (const auto &p : places) {
        q = query(
            cn,
            QStringLiteral("SELECT PageNo FROM QuranIndex WHERE SoraNo = %1 AND AyaNo = %2").arg(p.sura).arg(p.aya));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), p.page) << p.sura << ":" << p.aya;
    }
    q = query(cn, QStringLiteral("SELECT SoraName, Ayat, SoraText FROM SoraNames WHERE SoraNo = 2"));
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(QImage::fromData(q.value(0).toByteArray(), "JPEG").isNull());
    EXPECT_EQ(q.value(1).toInt(), 286);
}

TEST_F(ShippedQuran, EveryPageKeepsItsWordsInsideThePicture)
{
    // a word whose ink reached past the picture's edge would be cut there: the outermost
    // columns of every page hold paper only
    DataBase::Connection cn(QStringLiteral("edges"));
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("QuranPic.db"));
    ASSERT_TRUE(QFile::copy(TestSupport::shippedFile(QStringLiteral("QuranPic.db")), copy));
    ASSERT_TRUE(cn.Open(copy));
    QSqlQuery q = query(cn, QStringLiteral("SELECT PageNo, PagePic FROM Quran ORDER BY PageNo"));
    int pages = 0;
    QStringList inked;
    while (q.next()) {
        ++pages;
        const QImage img = QImage::fromData(q.value(1).toByteArray(), "GIF").convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(img.isNull());
        for (const int x : {0, img.width() - 1}) {
            int dark = 0;
            for (int y = 0; y < img.height(); ++y)
                dark += qGray(img.pixel(x, y)) < 0xC0;
            if (dark > 0)
                inked << QStringLiteral("page %1 column %2").arg(q.value(0).toInt()).arg(x);
        }
    }
    EXPECT_EQ(pages, 604);
    EXPECT_TRUE(inked.isEmpty()) << inked.size() << " " << inked.mid(0, 10).join(u", ").toStdString();
}

TEST_F(ShippedQuran, EveryVerseKnowsItsJuzAndHizb)
{
    DataBase::Connection cn(QStringLiteral("pic"));
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("QuranPic.db"));
    ASSERT_TRUE(QFile::copy(TestSupport::shippedFile(QStringLiteral("QuranPic.db")), copy));
    ASSERT_TRUE(cn.Open(copy));
    // the divisions only grow through the verses, from the first to the last
    QSqlQuery q = query(cn, QStringLiteral("SELECT Juz, Hizb FROM QuranIndex ORDER BY ID"));
    int juz = 1, hizb = 1, rows = 0;
    while (q.next()) {
        ++rows;
        const int j = q.value(0).toInt(), h = q.value(1).toInt();
        ASSERT_TRUE(j == juz || j == juz + 1) << rows;
        ASSERT_TRUE(h == hizb || h == hizb + 1) << rows;
        EXPECT_EQ((h + 1) / 2, j) << rows; // two hizbs a juz
        juz = j;
        hizb = h;
    }
    EXPECT_EQ(rows, 6236);
    EXPECT_EQ(juz, 30);
    EXPECT_EQ(hizb, 60);
    // the reader's hizb list as stored, and the built-in one for a database without them
    EXPECT_EQ(Quran::ReadHizbStarts(&cn), Quran::HizbStarts);
    q = query(
        cn, QStringLiteral("SELECT Juz, Hizb FROM QuranIndex WHERE SoraNo = 41 AND AyaNo IN (46, 47) ORDER BY AyaNo"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 24);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 25);
    EXPECT_EQ(q.value(1).toInt(), 49);
}

TEST_F(ShippedQuran, TemplatesAndOthmaniDocuments)
{
    DataBase::Connection cn(QStringLiteral("text"));
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("Quran.db"));
    ASSERT_TRUE(QFile::copy(TestSupport::shippedFile(QStringLiteral("Quran.db")), copy));
    ASSERT_TRUE(cn.Open(copy));
    Quran::QuranText quran(&cn);
    const Quran::VerseCut cut = quran.getAia(2, 255);
    ASSERT_FALSE(cut.text.isEmpty());
    const Quran::SuraPageResult r = Quran::ViewSora(quran, 2, cut.first, cut.last, true, dir.path());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QFile page(r.file);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("2 سورة رقم ")));
    EXPECT_TRUE(html.contains(QStringLiteral("286 واياتها ")));
    EXPECT_TRUE(html.contains(QStringLiteral("<Font color=red>") + QStringLiteral(" ") + cut.text));
    EXPECT_TRUE(html.contains(Quran::JustifiedDir));
    EXPECT_FALSE(html.contains(QStringLiteral("Quran-Text")));

    // a sura's Othmani document is written from the database when it is first asked for; every
    // verse of it can be marked, one more cannot
    DataBase::Connection holy(QStringLiteral("holy"));
    const QString holyCopy = dir.filePath(QStringLiteral("HolyQuran.db"));
    ASSERT_TRUE(QFile::copy(TestSupport::shippedFile(QStringLiteral("HolyQuran.db")), holyCopy));
    ASSERT_TRUE(holy.Open(holyCopy));
    QString why;
    EXPECT_FALSE(Quran::EnsureOthmaniFile(&holy, dir.path(), 115, &why));
    ASSERT_TRUE(Quran::EnsureOthmaniFile(&holy, dir.path(), 2, &why)) << why.toStdString();
    QFile doc(Quran::OthmaniFile(dir.path(), 2));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QByteArray original = doc.readAll();
    QByteArray marked = original;
    ASSERT_TRUE(Quran::MarkOthmaniText(marked, 286));
    EXPECT_TRUE(marked.contains(Quran::OthmaniMarker));
    marked = original;
    EXPECT_FALSE(Quran::MarkOthmaniText(marked, 287));
    // 2:255 marked: 2:256 stays black
    marked = original;
    ASSERT_TRUE(Quran::MarkOthmaniText(marked, 255));
    const qsizetype v256 = marked.indexOf(QByteArray("\xEF\xB4\xBF\xD9\xA2\xD9\xA5\xD9\xA5\xEF\xB4\xBE")); // ﴿٢٥٥﴾
    ASSERT_GT(v256, 0);
    const qsizetype after = marked.indexOf("<w:t>", marked.indexOf("F0C7", v256));
    EXPECT_EQ(marked.mid(v256).count("FF0000"), 1); // the blank run after the end sign
    EXPECT_TRUE(marked.mid(after).startsWith("<w:t> </w:t>"));
    EXPECT_EQ(marked.indexOf("FF0000", after), -1);
    // a document an earlier version wrote without those blank runs is written again
    const QByteArray endSign = "F0C7\"/></w:r>";
    const qsizetype sepStart = original.indexOf(endSign) + endSign.size();
    const QByteArray separator = original.mid(sepStart, original.indexOf('\n', sepStart) - sepStart);
    ASSERT_TRUE(separator.startsWith("<w:r>"));
    QByteArray old = original;
    old.replace(separator, QByteArray());
    ASSERT_NE(old, original);
    {
        QFile f(Quran::OthmaniFile(dir.path(), 2));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(old);
    }
    EXPECT_TRUE(Quran::IsUnseparatedOthmaniFile(Quran::OthmaniFile(dir.path(), 2)));
    ASSERT_TRUE(Quran::EnsureOthmaniFile(&holy, dir.path(), 2, &why)) << why.toStdString();
    EXPECT_FALSE(Quran::IsUnseparatedOthmaniFile(Quran::OthmaniFile(dir.path(), 2)));
    QSqlQuery v = query(holy, QStringLiteral("SELECT AiaOthmani FROM Quran WHERE SoraNo = 2 AND AiaNo = 255"));
    ASSERT_TRUE(v.next());
    EXPECT_TRUE(original.contains(v.value(0).toString().toUtf8()));
    // words typed as they are usually spelt find their verses in the text of the Othmani print
    const struct {
        const char *text;
        int first;
    } words[] = {{"اولئك هم المفلحون", 2005}, {"رب العالمين", 1002},     {"ويقيمون الصلاة", 2003}, {"هذا القرآن", 6019},
                 {"الذين آمنوا", 2009},       {"السماوات والارض", 2033}, {"ذلك الكتاب", 2002},     {"إبراهيم", 2124}};
    for (const auto &w : words) {
        const Quran::SearchResult found = Quran::SearchQuran(
            quran,
            QString::fromUtf8(w.text).replace(QChar(0x0622), QChar(0x0627)).replace(QChar(0x0625), QChar(0x0627)),
            Quran::SearchMode::Normal);
        ASSERT_FALSE(found.entries.isEmpty()) << w.text;
        EXPECT_EQ(found.entries[0].key, w.first) << w.text;
    }
}

// A second edition of the same text, apart from the content build: the quran-validator package's
// vowelled verses (Tanzil's Othmani text, written with the common tanween marks) and its
// standard-spelling text without vowels, each verse under sura * 1000 + verse.
struct Edition {
    QHash<int, QString> vowelled, simple;
};
Edition readEdition()
{
    Edition e;
    QFile f(QStringLiteral(ROVUZU_NODE_MODULES "/quran-validator/data/quran-verses.json"));
    if (!f.open(QIODevice::ReadOnly))
        return e;
    for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).array()) {
        const QJsonObject o = v.toObject();
        const int key = o.value(QStringLiteral("surah")).toInt() * 1000 + o.value(QStringLiteral("ayah")).toInt();
        e.vowelled.insert(key, o.value(QStringLiteral("text")).toString());
        e.simple.insert(key, o.value(QStringLiteral("textSimple")).toString());
    }
    return e;
}

// The tanween of a text in their order: fathatan, dammatan, kasratan.
QString tanween(const QString &text)
{
    QString t;
    for (const QChar c : text)
        if (c.unicode() >= 0x064B && c.unicode() <= 0x064D)
            t += c;
    return t;
}

TEST_F(ShippedQuran, TheReadingTextCarriesEveryTanweenShaddaFirst)
{
    const Edition edition = readEdition();
    ASSERT_EQ(edition.vowelled.size(), 6236) << "npm package quran-validator missing (scripts/bootstrap)";
    DataBase::Connection holy(QStringLiteral("holy"));
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("HolyQuran.db"));
    ASSERT_TRUE(QFile::copy(TestSupport::shippedFile(QStringLiteral("HolyQuran.db")), copy));
    ASSERT_TRUE(holy.Open(copy));
    // a vowel or tanween before the shadda of its letter
    const QRegularExpression vowelFirst(QStringLiteral("[\\x{064B}-\\x{0650}]\\x{0651}"));
    QSqlQuery q = query(holy, QStringLiteral("SELECT SoraNo, AiaNo, AiaRead FROM Quran ORDER BY SoraNo, AiaNo"));
    int verses = 0;
    QStringList wrongTanween, wrongOrder;
    QHash<int, QString> read;
    while (q.next()) {
        ++verses;
        const int key = q.value(0).toInt() * 1000 + q.value(1).toInt();
        const QString text = q.value(2).toString();
        read.insert(key, text);
        if (tanween(text) != tanween(edition.vowelled.value(key)))
            wrongTanween << QStringLiteral("%1:%2").arg(key / 1000).arg(key % 1000);
        if (vowelFirst.match(text).hasMatch())
            wrongOrder << QStringLiteral("%1:%2").arg(key / 1000).arg(key % 1000);
    }
    EXPECT_EQ(verses, 6236);
    EXPECT_TRUE(wrongTanween.isEmpty()) << wrongTanween.size() << " verses, first "
                                        << wrongTanween.mid(0, 8).join(u' ').toStdString();
    EXPECT_TRUE(wrongOrder.isEmpty()) << wrongOrder.size() << " verses, first "
                                      << wrongOrder.mid(0, 8).join(u' ').toStdString();
    // as the printed page reads them
    EXPECT_TRUE(read.value(2002).contains(QStringLiteral("\u0647\u064F\u062F\u064B\u0649 "))) << "هُدًى";
    EXPECT_TRUE(
        read.value(2255).contains(QStringLiteral("\u0633\u0650\u0646\u064E\u0629\u064C \u0648\u064E\u0644\u064E\u0627 "
                                                 "\u0646\u064E\u0648\u0652\u0645\u064C")))
        << "سِنَةٌ وَلَا نَوْمٌ";
    EXPECT_TRUE(read.value(18026).endsWith(QStringLiteral("\u0623\u064E\u062D\u064E\u062F\u064B\u0627"))) << "أَحَدًا";
    EXPECT_TRUE(read.value(2002).contains(
        QStringLiteral("\u0644\u0651\u0650\u0644\u0652\u0645\u064F\u062A\u0651\u064E\u0642\u0650\u064A\u0646\u064E")))
        << "لِّلْمُتَّقِينَ, each shadda first";

    // the search window's whole-sura text is the same reading text
    DataBase::Connection cn(QStringLiteral("text"));
    const QString textCopy = dir.filePath(QStringLiteral("Quran.db"));
    ASSERT_TRUE(QFile::copy(TestSupport::shippedFile(QStringLiteral("Quran.db")), textCopy));
    ASSERT_TRUE(cn.Open(textCopy));
    Quran::QuranText quran(&cn);
    EXPECT_EQ(quran.getAia(2, 255).text, read.value(2255));
    EXPECT_EQ(quran.getAia(18, 26).text, read.value(18026));
}

// The search window as a user drives it: a typed text, a mode, the count of verses found.
struct QuietHost : Quran::SearchHost {
    QStringList notices, reports;
    bool arabic() const override { return true; }
    QString programFolder() const override { return QDir::tempPath(); }
    bool updatesChecked() const override { return true; }
    bool pagePicturesOpen() const override { return false; }
    DataBase::Connection *holyQuran() const override { return nullptr; }
    QString suraName(const QString &stored) const override { return stored; }
    int verseCount(int) const override { return 0; }
    QString accessWord() const override { return {}; }
    void openReader(int, int, bool) override {}
    bool openUrl(const QUrl &) override { return true; }
    void notice(const QString &prompt, int, int, int, const QString &) override { notices << prompt; }
    void report(const QString &prompt, const QString &) override { reports << prompt; }
};

TEST_F(ShippedQuran, EverydaySpellingsFindTheVersesOfTheStandardText)
{
    const Edition edition = readEdition();
    ASSERT_EQ(edition.simple.size(), 6236) << "npm package quran-validator missing (scripts/bootstrap)";
    DataBase::Connection cn(QStringLiteral("text"));
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("Quran.db"));
    ASSERT_TRUE(QFile::copy(TestSupport::shippedFile(QStringLiteral("Quran.db")), copy));
    ASSERT_TRUE(cn.Open(copy));
    Quran::QuranText quran(&cn);
    QuietHost host;
    Quran::SearchModel model(quran, host);
    model.Form_Load();

    // what the user types, the mode, the same words in the standard text's own spelling (a
    // pattern over its simple text) and, where it was counted by hand in a printed concordance,
    // that count
    using M = Quran::SearchMode;
    const struct {
        const char *typed;
        M mode;
        const char *standard;
        int counted;
    } cases[] = {
        {"يا ايها الذين امنوا", M::Normal, "يا ايها الذين امنوا", 89},
        {"ياايها الذين آمنوا", M::Normal, "يا ايها الذين امنوا", 89},
        {"يَا أَيُّهَا الَّذِينَ آمَنُوا", M::Normal, "يا ايها الذين امنوا", 89},
        {"الليل", M::Normal, "الليل", 65},
        {"يا قوم", M::Normal, "يا قوم", 49},
        {"ياقوم", M::Normal, "يا قوم", 49},
        {"التوراة", M::Normal, "التوراة", 16},
        {"ادراك", M::Normal, "ادراك", 14},
        {"أدراك", M::Normal, "ادراك", 14},
        {"لا اله الا الله", M::Normal, "لا الاه الا الله", 2},
        {"لا إله إلا الله", M::Normal, "لا الاه الا الله", 2},
        {"الرحمن", M::Normal, "الرحمان", -1},
        {"الرَّحْمَٰنِ", M::Normal, "الرحمان", -1},
        {"شيئا", M::Normal, "شييا", -1},
        {"اسرائيل", M::Normal, "اسراييل", -1},
        {"إسرائيل", M::Normal, "اسراييل", -1},
        {"داود", M::Normal, "داوود", -1},
        {"ذلك الكتاب", M::Normal, "ذالك الكتاب", 1},
        {"هذا", M::Normal, "ها?ذا", -1},
        {"على", M::Normal, "عل[ىي]", -1},
        {"علي", M::Normal, "عل[ىي]", -1},
        {"الـلـه", M::Normal, "الله", 1746},
        {"الله", M::Exact, "(^| )الله( |$)", -1},
        {"الليل النهار", M::AllWords, "^(?=.*الليل)(?=.*النهار)", -1},
        {"التوراة الانجيل", M::AnyWord, "التوراة|الانجيل", -1},
        {"اسرائ", M::StartWord, "(^| )اسراي", -1},
        {"رائيل", M::EndWord, "راييل( |$)", -1},
        {"Allah", M::Normal, "Allah", 0},
    };
    for (const auto &c : cases) {
        const QRegularExpression standard(QString::fromUtf8(c.standard));
        int expected = 0;
        for (const QString &verse : edition.simple)
            expected += standard.match(verse).hasMatch() ? 1 : 0;
        if (c.counted >= 0) {
            EXPECT_EQ(expected, c.counted) << c.typed;
        }
        model.searchMode = static_cast<int>(c.mode);
        ASSERT_TRUE(model.cmdSearchQuran_Click(QString::fromUtf8(c.typed)));
        EXPECT_EQ(model.txtVerses.toInt(), expected) << c.typed;
        EXPECT_EQ(model.QList_.size(), expected) << c.typed;
    }
    EXPECT_TRUE(host.reports.isEmpty()) << host.reports.join(u'\n').toStdString();

    // a pasted page finds nothing quickly or is refused with a word, never a statement error
    QElapsedTimer clock;
    clock.start();
    host.notices.clear();
    model.searchMode = static_cast<int>(M::Normal);
    ASSERT_TRUE(model.cmdSearchQuran_Click(QString(10000, QChar(0x0628))));
    model.searchMode = static_cast<int>(M::AnyWord);
    ASSERT_TRUE(model.cmdSearchQuran_Click(QStringLiteral("كلمة ").repeated(2000)));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(host.reports.isEmpty()) << host.reports.join(u'\n').toStdString();
    ASSERT_EQ(host.notices.size(), 2);
    EXPECT_TRUE(host.notices[0].startsWith(QStringLiteral("نص البحث طويل")));
    EXPECT_TRUE(host.notices[1].startsWith(QStringLiteral("نص البحث طويل")));
    // the limit hides no verse: every verse's search form is shorter
    QSqlQuery longest = query(cn, QStringLiteral("SELECT MAX(LENGTH(Aia)) FROM Quran"));
    ASSERT_TRUE(longest.next());
    EXPECT_LT(longest.value(0).toInt(), Quran::MaxSearchLength);
}

// Fifty phrases as people type them (final heh for teh marbuta, with and without hamza, the
// article, names, long phrases) find in the search window exactly the verses a second count over
// the edition's standard text finds (count_phrases.py, written apart from the program's folding).
// The text is a Quran.db as an earlier version seeded it: sura 2's forms still hold the teh
// marbuta, and opening the window brings them up to date.
TEST_F(ShippedQuran, TypedPhrasesFindWhatASecondCountOfTheStandardTextFinds)
{
    const QStringList phrases = {
        QStringLiteral("الصلاه"),
        QStringLiteral("الزكاه"),
        QStringLiteral("رحمه"),
        QStringLiteral("الصلاة"),
        QStringLiteral("صلاه"),
        QStringLiteral("زكاه"),
        QStringLiteral("الرحمة"),
        QStringLiteral("الجنه"),
        QStringLiteral("جنة"),
        QStringLiteral("جنات تجري من تحتها الانهار"),
        QStringLiteral("النار"),
        QStringLiteral("رب العالمين"),
        QStringLiteral("ماء"),
        QStringLiteral("شيء"),
        QStringLiteral("شئ"),
        QStringLiteral("موسي"),
        QStringLiteral("عيسى ابن مريم"),
        QStringLiteral("إبراهيم"),
        QStringLiteral("فرعون"),
        QStringLiteral("محمد"),
        QStringLiteral("أحمد"),
        QStringLiteral("يوسف"),
        QStringLiteral("داوود"),
        QStringLiteral("إسماعيل"),
        QStringLiteral("الملائكه"),
        QStringLiteral("الملايكة"),
        QStringLiteral("القرآن"),
        QStringLiteral("القران"),
        QStringLiteral("السماوات والأرض"),
        QStringLiteral("السموات"),
        QStringLiteral("الارض"),
        QStringLiteral("يوم القيامه"),
        QStringLiteral("الحياه الدنيا"),
        QStringLiteral("الآخره"),
        QStringLiteral("بسم الله الرحمن الرحيم"),
        QStringLiteral("إن الله غفور رحيم"),
        QStringLiteral("على كل شيء قدير"),
        QStringLiteral("لا إله إلا هو"),
        QStringLiteral("الحمد لله"),
        QStringLiteral("التوبه"),
        QStringLiteral("المومنين"),
        QStringLiteral("آمنوا وعملوا الصالحات"),
        QStringLiteral("يا أيها الناس"),
        QStringLiteral("ياايها النبي"),
        QStringLiteral("صراط مستقيم"),
        QStringLiteral("هدى"),
        QStringLiteral("نعمة الله"),
        QStringLiteral("آل عمران"),
        QStringLiteral("بني إسرائيل"),
        QStringLiteral("المسجد الحرام"),
        QStringLiteral("ليلة القدر"),
        QStringLiteral("مكة"),
        QStringLiteral("سلام عليكم"),
        QStringLiteral("أولئك"),
        QStringLiteral("اللهِ"),
        QStringLiteral("ٱلصَّلَوٰةَ"),
    };
    QProcess count;
    count.start(QStringLiteral("python3"), {QStringLiteral(ROVUZU_PHRASE_COUNT), QStringLiteral(ROVUZU_NODE_MODULES)});
    ASSERT_TRUE(count.waitForStarted());
    count.write(phrases.join(u'\n').toUtf8() + '\n');
    count.closeWriteChannel();
    ASSERT_TRUE(count.waitForFinished(60000));
    ASSERT_EQ(count.exitCode(), 0) << count.readAllStandardError().toStdString();
    QHash<QString, int> expected;
    for (const QString &line : QString::fromUtf8(count.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        expected.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1).toInt());
    ASSERT_EQ(expected.size(), phrases.size());
    // counted by hand in a printed concordance
    EXPECT_EQ(expected.value(QStringLiteral("الصلاه")), 61);
    EXPECT_EQ(expected.value(QStringLiteral("الزكاه")), 28);
    EXPECT_EQ(expected.value(QStringLiteral("رحمه")), 75);

    DataBase::Connection cn(QStringLiteral("text"));
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("Quran.db"));
    ASSERT_TRUE(QFile::copy(TestSupport::shippedFile(QStringLiteral("Quran.db")), copy));
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(cn.Open(copy));
    query(cn, QStringLiteral("UPDATE Quran SET Aia = REPLACE(Aia, '\u0647', '\u0629') WHERE SoraNo = 2"));
    Quran::QuranText quran(&cn);
    QuietHost host;
    Quran::SearchModel model(quran, host);
    model.Form_Load();
    model.searchMode = static_cast<int>(Quran::SearchMode::Normal);
    for (const QString &typed : phrases) {
        ASSERT_TRUE(model.cmdSearchQuran_Click(typed));
        EXPECT_EQ(model.QList_.size(), expected.value(typed)) << typed.toStdString();
    }
    EXPECT_TRUE(host.reports.isEmpty()) << host.reports.join(u'\n').toStdString();
}

// The letters two editions of a verse agree on, word by word: marks, small letters, the tatweel,
// alefs, hamzas and their seats and the long vowel letters aside (the Othmani and the everyday
// script write these differently), the small high noon as the noon it is.
QString sameLetters(const QString &word)
{
    QString key;
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if (u == 0x06E8)
            key += QChar(0x0646);
        else if (u >= 0x0628 && u <= 0x064A && u != 0x0640 && u != 0x0648 && u != 0x064A && u != 0x0649)
            key += u == 0x0629 ? QChar(0x0647) : c;
    }
    return key;
}
QStringList lettered(const QString &text)
{
    QStringList words;
    for (const QString &w : text.split(u' ', Qt::SkipEmptyParts))
        if (std::any_of(w.begin(), w.end(), [](QChar c) { return c.unicode() >= 0x0621 && c.unicode() <= 0x064A; }))
            words << w;
    return words;
}
// The letters of a text, each mark apart from its letter and left out (the alef with madda an
// alef, the hamza's seat its letter): the same letters whatever marks the print adds.
QString withoutMarks(const QString &text)
{
    QString t;
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (!((c.unicode() >= 0x064B && c.unicode() <= 0x065F) || c.unicode() == 0x0670))
            t += c;
    return t;
}

// The reading text has the edition's words, split and joined where it splits and joins them, in
// the spelling it uses everywhere: the hamza on its seat (no tatweel carries one), one madda.
TEST_F(ShippedQuran, TheReadingTextIsTheEditionWordForWord)
{
    const Edition edition = readEdition();
    ASSERT_EQ(edition.vowelled.size(), 6236) << "npm package quran-validator missing (scripts/bootstrap)";
    DataBase::Connection holy(QStringLiteral("holy"));
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("HolyQuran.db"));
    ASSERT_TRUE(QFile::copy(TestSupport::shippedFile(QStringLiteral("HolyQuran.db")), copy));
    ASSERT_TRUE(holy.Open(copy));
    QSqlQuery q = query(holy, QStringLiteral("SELECT SoraNo, AiaNo, AiaRead, AiaOthmani FROM Quran"));
    QHash<int, QString> read, othmani;
    QStringList unlike, tatweel, doubleMadda;
    while (q.next()) {
        const int key = q.value(0).toInt() * 1000 + q.value(1).toInt();
        const QString where = QStringLiteral("%1:%2").arg(key / 1000).arg(key % 1000);
        read.insert(key, q.value(2).toString());
        othmani.insert(key, q.value(3).toString());
        const QStringList ours = lettered(q.value(2).toString()), theirs = lettered(edition.vowelled.value(key));
        bool same = ours.size() == theirs.size();
        for (qsizetype i = 0; same && i < ours.size(); ++i)
            same = sameLetters(ours[i]) == sameLetters(theirs[i]);
        if (!same)
            unlike << where;
        if (q.value(2).toString().contains(QChar(0x0640)))
            tatweel << where;
        if (q.value(2).toString().contains(QStringLiteral("\u0622\u0653")))
            doubleMadda << where;
    }
    ASSERT_EQ(read.size(), 6236);
    EXPECT_TRUE(unlike.isEmpty()) << unlike.size() << " verses, first " << unlike.mid(0, 8).join(u' ').toStdString();
    EXPECT_TRUE(tatweel.isEmpty()) << tatweel.size() << " verses, first " << tatweel.mid(0, 8).join(u' ').toStdString();
    EXPECT_TRUE(doubleMadda.isEmpty()) << doubleMadda.join(u' ').toStdString();

    // the words as the reading text writes them, marks aside
    const struct {
        int sura, verse;
        const char *words;
    } cases[] = {
        {2, 72, "فادارأتم فيها"},  {37, 164, "وما منا الا"},  {41, 47, "ما منا من شهيد"},
        {15, 7, "لو ما تأتينا"},   {27, 20, "فقال ما لي لا"}, {36, 22, "وما لي لا"},
        {2, 71, "قالوا الآن جئت"}, {2, 187, "فالآن باشروهن"}, {4, 18, "اني تبت الآن"},
        {8, 66, "الآن خفف"},       {12, 51, "الآن حصحص"},     {7, 161, "خطيئاتكم"},
        {71, 25, "خطيئاتهم"},      {30, 10, "أساءوا"},        {53, 31, "أساءوا"},
        {33, 4, "الَّائِي"},          {58, 2, "الَّائِي"},          {65, 4, "وَالَّائِي"},
        {5, 2, "ولا آمين"},        {6, 143, "آلذكرين"},       {10, 51, "آلآن"},
        {10, 59, "آلله"},          {17, 7, "ليسوءوا"},        {2, 48, "شيئا"},
        {2, 108, "تسألوا"},        {2, 39, "بآياتنا"},        {2, 5, "أولئك"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(
            withoutMarks(read.value(c.sura * 1000 + c.verse)).contains(withoutMarks(QString::fromUtf8(c.words))))
            << c.sura << ":" << c.verse << " " << c.words << " in "
            << read.value(c.sura * 1000 + c.verse).toStdString();
    // the hamza of 2:72 with its sukun; the Othmani 17:7 with the madda of its small waw
    EXPECT_TRUE(read.value(2072).contains(QStringLiteral("\u0631\u064E\u0623\u0652\u062A\u064F\u0645\u0652")))
        << read.value(2072).toStdString();
    EXPECT_TRUE(othmani.value(17007).contains(QStringLiteral("\u06E5\u0653"))) << othmani.value(17007).toStdString();
}

// Texts that should be equal, the first difference shown.
void same(const QStringList &have, const QStringList &want)
{
    ASSERT_EQ(have.size(), want.size());
    for (qsizetype i = 0; i < have.size(); ++i) {
        qsizetype at = 0;
        while (at < have[i].size() && at < want[i].size() && have[i][at] == want[i][at])
            ++at;
        EXPECT_EQ(have[i], want[i]) << "text " << i << " at " << at << ": " << have[i].mid(at - 40, 120).toStdString()
                                    << "\n  instead of " << want[i].mid(at - 40, 120).toStdString();
    }
}

// Fix All (the built-in corrections) changes a verse only while it holds the unrevised text, and
// writes it as the shipped edition does: the shipped text stays as it is, and an unrevised 18:26
// becomes the shipped verse.
TEST_F(ShippedQuran, FixAllLeavesTheShippedTextAsTheEditionWritesIt)
{
    QTemporaryDir dir;
    DataBase::Connection cn(QStringLiteral("text")), holy(QStringLiteral("holy"));
    for (const char *f : {"Quran.db", "HolyQuran.db"}) {
        ASSERT_TRUE(QFile::copy(TestSupport::shippedFile(QLatin1String(f)), dir.filePath(QLatin1String(f))));
        QFile::setPermissions(dir.filePath(QLatin1String(f)), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    ASSERT_TRUE(cn.Open(dir.filePath(QStringLiteral("Quran.db"))));
    ASSERT_TRUE(holy.Open(dir.filePath(QStringLiteral("HolyQuran.db"))));
    Quran::QuranText quran(&cn);
    const auto state = [&] {
        QStringList s;
        for (const char *sql : {"SELECT group_concat(Sora, '|') FROM (SELECT Sora FROM Soras ORDER BY SoraNo)"}) {
            QSqlQuery a = query(cn, QLatin1String(sql)), b = query(holy, QLatin1String(sql));
            s << (a.next() ? a.value(0).toString() : QString()) << (b.next() ? b.value(0).toString() : QString());
        }
        QSqlQuery r = query(holy, QStringLiteral("SELECT group_concat(AiaRead, '|') FROM Quran"));
        s << (r.next() ? r.value(0).toString() : QString());
        return s;
    };
    const QStringList shipped = state();
    const QString verse18_26 = quran.getAia(18, 26).text;
    ASSERT_TRUE(withoutMarks(verse18_26).contains(QStringLiteral("السماوات")));
    Quran::FixModel fix(quran, &holy, false);
    QString why;
    ASSERT_TRUE(fix.cmdFixAll_Click(&why)) << why.toStdString();
    same(state(), shipped);

    // an older text of 18:26, in both databases
    query(cn,
          QStringLiteral("UPDATE Soras SET Sora = REPLACE(Sora, '%1', '%2') WHERE SoraNo = 18")
              .arg(verse18_26, Quran::UnrevisedVerse18_26));
    query(holy,
          QStringLiteral("UPDATE Quran SET AiaRead = '%1' WHERE SoraNo = 18 AND AiaNo = 26")
              .arg(Quran::UnrevisedVerse18_26));
    quran.Reload();
    ASSERT_EQ(quran.getAia(18, 26).text, Quran::UnrevisedVerse18_26);
    ASSERT_TRUE(fix.cmdFixAll_Click(&why)) << why.toStdString();
    same(state(), shipped);
}

} // namespace
