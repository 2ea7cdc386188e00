#pragma once
// The books library: categories by book number, the six text searches, what a result entry
// shows, the heading path of a text unit, its page, and the deletion of books.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace Library {

struct Category {
    QString caption;
    int data = -1;
    int first = 0, last = 9999;
};
// The eleven categories in list order.
const QList<Category> &Categories();
inline bool IsDictionaryBook(int bookNo) { return bookNo >= 800 && bookNo <= 899; }

// The six search modes, in list order.
QStringList SearchModeCaptions();
inline constexpr int kSearchModes = 6;

// A text condition on the Hadeeth column: SQL with "?" and the values to bind. "+" in the text
// joins words into one phrase (modes 2, 3) and is a blank everywhere.
struct Condition {
    QString sql;
    QVariantList params;
};
Condition TextCondition(int mode, const QString &text);

inline qint32 ResultKey(int bookNo, int hadeethId) { return qint32(qint64(bookNo) * 1000000 + hadeethId); }
inline int KeyBook(qint32 key) { return key / 1000000; }
inline int KeyUnit(qint32 key) { return key % 1000000; }
// " ( BookNo ) - " and the plain text without apostrophes, "$" marks and line breaks.
QString ResultEntry(int bookNo, const QString &hadeeth);

struct Book {
    int bookNo = 0;
    QString name, author;
};
struct Hit {
    qint32 key = 0;
    QString entry;
};

// The separator line of paragraphs: a blank, 71 underscores and a blank.
QString FormatParagraphs(const QString &text, bool lines);
// Marks every occurrence of word in the page text in red ("+" as a blank).
void MarkString(QString &page, const QString &word);
// The words marked for a search mode: the whole text (modes 0, 1) or each word.
QStringList MarkedWords(int mode, const QString &searchText);

class BooksLibrary {
public:
    explicit BooksLibrary(QSqlDatabase books);
    bool isOpen() const;

    // Books of a category, dictionary books left out.
    QList<Book> books(int first, int last) const;
    Book book(int bookNo, bool *found = nullptr) const;
    struct Title {
        int titleId = 0;
        QString title;
    };
    QList<Title> titles(int bookNo) const;
    // The heading's introduction; null when none.
    QString titleDescription(int titleId, bool *found = nullptr) const;
    QList<Hit> unitsOfTitle(int titleId) const;

    // Searches; bookNos empty with every book ticked means the whole range. ok false when the
    // statement failed.
    QList<Hit> search(int mode, const QString &text, const QList<int> &tickedBooks, bool allTicked, int first, int last,
                      bool *ok = nullptr) const;

    // The shown text of a unit (vowelled when stored so), "$" and apostrophes removed, trimmed.
    QString unitText(qint32 key, bool *found = nullptr) const;
    // The heading path of a unit: volume, part, chapter, section; empty where no single row
    // answers.
    QStringList headingPath(qint32 key) const;

    // Deletes a book's headings, units and row in one transaction.
    bool deleteBook(int bookNo);

private:
    QSqlDatabase db_;
};

// The page of a shown text: every text escaped, then the search words marked.
struct PageHeadings {
    QString book, author;
    QStringList path; // four captions
};
QString HadeethPageText(const QString &shownText, const PageHeadings *headings, const QStringList &marked);
// The same in the page's code page (windows-1256), as the file is written.
QByteArray HadeethPage(const QString &shownText, const PageHeadings *headings, const QStringList &marked);

// Lines of printed text: cut at the first blank at or after character 110 (or at 110), ten
// blanks on each side.
QStringList PrintLines(const QString &paragraph);

} // namespace Library
