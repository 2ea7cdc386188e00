// The Quran content the build ships: the text, its search form, the page pictures with every
// verse's place on them, the sura page templates and the Othmani documents.
#include "core/database/recordset.h"
#include "quran/othmani.h"
#include "quran/reader.h"
#include "quran/search.h"
#include "quran/surapage.h"
#include "support/programfolder.h"

#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QTemporaryDir>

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
    q = query(cn, QStringLiteral("SELECT ID, PageNo, SoraNo, AyaNo, FirstLine, LastLine, FirstX, LastX FROM QuranIndex ORDER BY ID"));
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
    const struct { int sura, aya, page; } places[] = {{1, 1, 1}, {2, 1, 2}, {2, 255, 42}, {18, 1, 293}, {114, 1, 604}};
    for (const auto &p : places) {
        q = query(cn, QStringLiteral("SELECT PageNo FROM QuranIndex WHERE SoraNo = %1 AND AyaNo = %2").arg(p.sura).arg(p.aya));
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
    q = query(cn, QStringLiteral("SELECT Juz, Hizb FROM QuranIndex WHERE SoraNo = 41 AND AyaNo IN (46, 47) ORDER BY AyaNo"));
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
    QSqlQuery v = query(holy, QStringLiteral("SELECT AiaOthmani FROM Quran WHERE SoraNo = 2 AND AiaNo = 255"));
    ASSERT_TRUE(v.next());
    EXPECT_TRUE(original.contains(v.value(0).toString().toUtf8()));
    // words typed as they are usually spelt find their verses in the text of the Othmani print
    const struct { const char *text; int first; } words[] = {
        {"اولئك هم المفلحون", 2005}, {"رب العالمين", 1002}, {"ويقيمون الصلاة", 2003}, {"هذا القرآن", 6019},
        {"الذين آمنوا", 2009}, {"السماوات والارض", 2033}, {"ذلك الكتاب", 2002}, {"إبراهيم", 2124}};
    for (const auto &w : words) {
        const Quran::SearchResult found = Quran::SearchQuran(quran, QString::fromUtf8(w.text).replace(QChar(0x0622), QChar(0x0627)).replace(QChar(0x0625), QChar(0x0627)), Quran::SearchMode::Normal);
        ASSERT_FALSE(found.entries.isEmpty()) << w.text;
        EXPECT_EQ(found.entries[0].key, w.first) << w.text;
    }
}

} // namespace
