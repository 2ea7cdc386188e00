#pragma once
// The reader's two reading aids apart from its widgets: the tafsir of the current verse from a
// book of the books database (its chapters per sura, its entries per first verse), and the nine
// recitation-rules pages of the page-picture database, written to "$x$.html" for the reader's
// browser.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace DataBase {
class Connection;
}

namespace Quran {

// The book picker's first entry (no book) and the text of a verse without tafsir.
inline const QString NoBook = QStringLiteral("بدون");
inline const QString NoTafsir = QStringLiteral("النص غير موجود");

// What the reader shows, in the interface language, where no tafsir book or no recitation-rules
// page is installed (the README says how to add them).
QString NoTafsirInstalled(bool arabic);
QString NoRulesInstalled(bool arabic);

// The rules pages' option captions, index 0 to 8 (page ID = index + 1).
QString RuleCaption(int index, bool arabic);
inline constexpr int RuleCount = 9;

// A list entry with its item data.
struct TafsirEntry {
    QString text;
    qint64 data = 0;
};

// The tafsir state of one reader window: the book picker (cmbBook), the chosen book's chapters
// (cmbTitle) and one chapter's entries (HList).
class Tafsir {
public:
    explicit Tafsir(DataBase::Connection *books) : books_(books) {}

    QList<TafsirEntry> cmbBook;
    int book = 0; // cmbBook's chosen entry
    QList<TafsirEntry> cmbTitle;
    int title = -1; // cmbTitle's chosen entry
    QList<TafsirEntry> HList;

    // "بدون", then the name (up to its first comma) of each "number,name" of the list.
    void LoadBooks(const QStringList &hadithBooks);
    // The chosen book's chapters; false with the reason when they could not be read (the list
    // keeps what was read).
    bool cmbBook_Click(int index, QString *why = nullptr);
    // The chapter's entries.
    void cmbTitle_Click(int index);
    // The tafsir of a verse from the chosen book: empty without a book, NoTafsir when the book
    // has nothing for it. suraEntry is the start-sura picker's text of the sura ("2  البقرة").
    QString getText(int sura, int verse, const QString &suraEntry);

    bool booksOpen() const;
    // A tafsir book can be chosen: the books database is open and lists one.
    bool installed() const { return booksOpen() && cmbBook.size() > 1; }

private:
    DataBase::Connection *books_;
};

// The rules page of option index (0 to 8) from the page-picture database; none with the reason
// when the database is closed or has no such page.
std::optional<QByteArray> RulesPage(DataBase::Connection *pictures, int index, QString *why = nullptr);
// Writes the page as "$x$.html" in the folder (the old one replaced); its path, empty on failure.
QString WriteRulesPage(const QString &folder, const QByteArray &page, QString *why = nullptr);

} // namespace Quran
