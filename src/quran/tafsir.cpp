/*
 * Finds the commentary on a verse by narrowing down lists, and separately fetches and saves
 * recitation-rules pages. LoadBooks must fill cmbBook first; cmbBook_Click then reads the chosen
 * book's chapters into cmbTitle, and cmbTitle_Click one chapter's entries into HList. getText
 * drives that last step itself: it picks the chapter for the sura and the entry for the verse,
 * then reads that row again for the full text. RulesPage and WriteRulesPage share no state with
 * this.
 */
#include "quran/tafsir.h"

#include "core/database/recordset.h"
#include "core/helpers/text.h"
#include "platform/system/paths.h"
#include "platform/system/savefile.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Quran {

namespace {

// Each row holds the Arabic caption, then the English one. The row order follows the page IDs,
// since RulesPage asks for ID index + 1: row 0 belongs to page 1.
const char *const kRules[RuleCount][2] = {
    {"النون الساكنة والتنوين", "Rule-1"},
    {"الميم الساكنة", "Rule-2"},
    {"الميم والنون المشددة", "Rule-3"},
    {"اللام الساكنة", "Rule-4"},
    {"المدود", "Rule-5"},
    {"الادغام", "Rule-6"},
    {"الراءات", "Rule-7"},
    {"مخارج الحروف", "Rule-8"},
    {"صفات الحروف", "Rule-9"},
};

QString withoutLineBreaks(QString text, const QString &by) { return text.replace(QStringLiteral("\r\n"), by); }

} // namespace

QString RuleCaption(int index, bool arabic)
{
    if (index < 0 || index >= RuleCount)
        return {};
    return QString::fromUtf8(kRules[index][arabic ? 0 : 1]);
}

QString NoTafsirInstalled(bool arabic)
{
    // The isolate (U+2066 to U+2069) and the left-to-right marks keep the path reading left to
    // right inside the Arabic sentence.
    const QString folder = QString(QChar(0x2066)) + QChar(0x200E)
        + QDir::toNativeSeparators(Platform::Paths::programFolder()) + QChar(0x200E) + QChar(0x2069);
    return arabic ? QStringLiteral("لا يوجد تفسير مثبت. لاضافة تفسير ضع قاعدة بيانات الكتب \u2066Hadeeth.db\u2069 التي "
                                   "تحمل كتب التفسير في مجلد البرنامج: %1")
                        .arg(folder)
                  : QStringLiteral("No tafsir is installed. To add one, put a books database (Hadeeth.db) that holds "
                                   "the tafsir books in the program folder: %1")
                        .arg(folder);
}

QString NoRulesInstalled(bool arabic)
{
    const QString folder = QString(QChar(0x2066)) + QChar(0x200E)
        + QDir::toNativeSeparators(Platform::Paths::programFolder()) + QChar(0x200E) + QChar(0x2069);
    return arabic ? QStringLiteral("صفحات احكام التلاوة غير مثبتة. لاضافتها ضع قاعدة بيانات صور المصحف "
                                   "\u2066QuranPic.db\u2069 التي تحملها في مجلد البرنامج: %1")
                        .arg(folder)
                  : QStringLiteral("The recitation-rules pages are not installed. To add them, put a page-picture "
                                   "database (QuranPic.db) that holds them in the program folder: %1")
                        .arg(folder);
}

bool Tafsir::booksOpen() const { return books_ && books_->isOpen(); }

void Tafsir::LoadBooks(const QStringList &hadithBooks)
{
    cmbBook.clear();
    cmbBook << TafsirEntry{NoBook, 0};
    book = 0;
    for (const QString &b : hadithBooks) {
        // From "12,Name,More" this makes an entry with text "Name" and data 12. An item without a
        // comma or with a non-numeric start is left out, so picker positions need not match
        // positions in hadithBooks.
        const qsizetype comma = b.indexOf(u',');
        if (comma < 0)
            continue;
        bool ok = false;
        const qint64 number = b.left(comma).trimmed().toLongLong(&ok);
        if (!ok)
            continue;
        cmbBook << TafsirEntry{b.mid(comma + 1).section(u',', 0, 0), number};
    }
}

bool Tafsir::cmbBook_Click(int index, QString *why)
{
    // An index out of range keeps the current book, but its chapters are still read again.
    if (index >= 0 && index < cmbBook.size())
        book = index;
    cmbTitle.clear();
    title = -1;
    HList.clear();
    // A closed database counts as an empty book, not as a failure, so why stays unset.
    if (!booksOpen())
        return true;
    QSqlQuery q(books_->db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT TitleID, Title FROM Titles WHERE BookNo = ? ORDER BY rowid"));
    q.addBindValue(cmbBook.value(book).data);
    if (!q.exec()) {
        if (why)
            *why = q.lastError().text();
        return false;
    }
    while (q.next())
        cmbTitle << TafsirEntry{withoutLineBreaks(q.value(1).toString(), QString()), q.value(0).toLongLong()};
    return true;
}

void Tafsir::cmbTitle_Click(int index)
{
    HList.clear();
    if (index < 0 || index >= cmbTitle.size())
        return;
    title = index;
    if (!booksOpen())
        return;
    QSqlQuery q(books_->db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT BookNo, HadeethID, Hadeeth FROM Hadeeths WHERE TitleID = ? ORDER BY rowid"));
    q.addBindValue(cmbTitle[index].data);
    if (!q.exec())
        return;
    while (q.next()) {
        QString text = withoutLineBreaks(q.value(2).toString(), QStringLiteral(" "));
        text.remove(u'\'');
        text = text.trimmed();
        text.remove(u'$');
        // Book and entry number share one key: book 3, entry 45 gives 3000045, which getText
        // splits again by division and remainder. This holds only while HadeethID stays between 0
        // and 999999.
        HList << TafsirEntry{text, q.value(0).toLongLong() * 1000000 + q.value(1).toLongLong()};
    }
}

QString Tafsir::getText(int sura, int verse, const QString &suraEntry)
{
    if (book <= 0 || book >= cmbBook.size())
        return {};
    if (cmbTitle.isEmpty())
        return NoTafsir;
    // Loads the first chapter in advance: it serves as the fallback when no title matches, and a
    // match at position 0 needs no second read.
    cmbTitle_Click(0);
    // the sura's chapter: by the number its title begins with, else by the sura's name in it
    int chapter = -1;
    for (int i = 0; i < cmbTitle.size() && chapter < 0; ++i)
        if (Common::ParseAyahNumber(cmbTitle[i].text) == sura)
            chapter = i;
    const QString name = Common::NormalizeArabic(suraEntry).trimmed();
    // An empty name is excluded because every title contains the empty string.
    for (int i = 0; i < cmbTitle.size() && chapter < 0 && !name.isEmpty(); ++i)
        if (Common::NormalizeArabic(cmbTitle[i].text).contains(name))
            chapter = i;
    if (chapter > 0)
        cmbTitle_Click(chapter);
    // the entry: the last one that starts at or before the verse
    int found = -1;
    // Relies on HList being in ascending verse order, as it stops at the first later entry. With
    // entries starting at 1, 5 and 8, verse 6 gets the one for 5.
    for (int i = 0; i < HList.size(); ++i) {
        if (Common::ParseAyahNumber(HList[i].text) > verse)
            break;
        found = i;
    }
    if (found < 0 || !booksOpen())
        return NoTafsir;
    const qint64 key = HList[found].data;
    QSqlQuery q(books_->db());
    q.setForwardOnly(true);
    // The row is read again because HList holds a flattened copy without CR LF breaks and single
    // quotes. SELECT * lets a database without a Tashkeel column still answer; Hadeeth is then
    // used, as it is for a null Tashkeel.
    q.prepare(QStringLiteral("SELECT * FROM Hadeeths WHERE BookNo = ? AND HadeethID = ?"));
    q.addBindValue(key / 1000000);
    q.addBindValue(key % 1000000);
    if (!q.exec() || !q.next())
        return NoTafsir;
    const int tashkeel = q.record().indexOf(QStringLiteral("Tashkeel"));
    QString text = tashkeel >= 0 && !q.value(tashkeel).isNull() ? q.value(tashkeel).toString()
                                                                : q.value(QStringLiteral("Hadeeth")).toString();
    text.remove(u'$');
    return text;
}

std::optional<QByteArray> RulesPage(DataBase::Connection *pictures, int index, QString *why)
{
    if (!pictures || !pictures->isOpen() || index < 0 || index >= RuleCount) {
        if (why)
            *why = QStringLiteral("the page-picture database is not open");
        return std::nullopt;
    }
    QSqlQuery q(pictures->db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT Page FROM Ahkam WHERE ID = ?"));
    q.addBindValue(index + 1);
    if (!q.exec() || !q.next()) {
        // A query that ran but found no row has no valid error to report, so the missing page is
        // named instead: index 3 gives "no rules page 4".
        if (why)
            *why = q.lastError().isValid() ? q.lastError().text() : QStringLiteral("no rules page %1").arg(index + 1);
        return std::nullopt;
    }
    return q.value(0).toByteArray();
}

QString WriteRulesPage(const QString &folder, const QByteArray &page, QString *why)
{
    const QString file = QDir(folder).filePath(QStringLiteral("$x$.html"));
    if (!Platform::saveWhole(file, page, why))
        return {};
    return file;
}

} // namespace Quran
