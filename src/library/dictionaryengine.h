#pragma once
// The dictionary's local search: the two built-in word tables and the user's own entries of the
// stories database, and the dictionary books (801 and up) of the books database. The engine
// holds what the window lists (the found words and, parallel to them, their keys) and the state
// that lets a growing term narrow the last query's rows instead of querying again.
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Library {

// A stored Arabic entry with its separators reduced to single commas (the parts are its words).
QString SplitWords(const QString &text);
// The trimmed, non-empty words of a stored Arabic entry (its SplitWords parts).
QStringList WordParts(const QString &text);
// An Arabic word as the built-in words are found: without vowel marks, shadda, tanween or
// tatweel, every alef with hamza or madda a plain alef, the hamza on waw a waw and on yeh a yeh,
// the alef maqsura a yeh and the teh marbuta a heh. The typed term and the stored words go
// through it alike, so "أب" and "اب" find the same words; the words are shown as stored.
QString PlainTerm(const QString &text);
// The statements that make the look-up tables of a stories database beside its word tables:
// the words of every Arabic entry with its row and link (ArabicParts: Part the word as PlainTerm
// folds it, searched by its beginning, Word the word as the entry writes it) and the English
// words whatever their case.
QStringList DictionaryIndexes();
// The neighbouring pairs of characters of an English word or term, each once, with ASCII letters
// in lower case (the database's LIKE is blind to their case only): a word that contains a term,
// as LIKE finds it, holds every pair of the term. The shipped table EnglishPairs lists each pair
// with the English words that hold it, in the list's order, and EnglishPairSizes how many.
QStringList EnglishPairs(const QString &text);
// The order of the word list: case-blind first, then exact, so that equal words sit together
// and the halving search below finds them. True when a sorts before b.
bool WordBefore(const QString &a, const QString &b);
// Position of word (exact comparison) in a list kept in WordBefore order, or -1.
int BinarySearch(const QStringList &list, const QString &word);
// The database's LIKE: "%" any run, "_" one character, ASCII letters without regard to case.
bool Like(const QString &text, const QString &pattern);
// The search box's text as searched: "[" and "]" removed, lower case, trimmed.
QString NormaliseTerm(const QString &text);
// The head word of a dictionary book's entry ("$word: ..."), as the re-index stores it; empty
// when the entry does not begin with "$" or has no ":".
QString HeadWord(const QString &entry);
// A dictionary book entry's text as shown: "$" marks and line breaks out, each "." a paragraph.
QString BookMeaningText(const QString &stored);
// The meaning page: the shown text escaped, its paragraphs as <p>, in the page's code page.
QByteArray MeaningPage(const QString &text);
// The online dictionary service's address for a term in a language code (-1 all translations).
QString OnlineLookupUrl(const QString &host, const QString &term, int code);
// The online service's languages, in list order: name and code.
QList<QPair<QString, int>> OnlineLanguages();

struct DictionaryBook {
    int bookNo = 0;
    QString name; // line breaks removed
};

struct Verb {
    QString present, past, pastParticiple, arabic;
};

class DictionaryEngine {
public:
    enum { ArabicToEnglish = 0, EnglishToArabic = 1 };

    // Either database may be closed or invalid: its dictionaries then find nothing.
    DictionaryEngine(QSqlDatabase stories, QSqlDatabase books);

    bool storiesOpen() const;
    bool booksOpen() const;
    // Books 800 to 899 of the books database, in the database's order.
    QList<DictionaryBook> dictionaryBooks() const;

    // Chooses the dictionary: 0, 1, or a book (index 2 and above, with its number). The
    // results are cleared and the next search queries again.
    void setDictionary(int index, int bookNo = 0);
    int dictionary() const { return index_; }
    void setFreeSearch(bool on);
    void clearQueryWord() { queryWord_.clear(); }
    // How many database queries the searches ran (narrowing runs none).
    int queriesRun() const { return queries_; }

    void clearResults();
    // The term is refused (nothing listed) below 2 characters, as "txtSearch", or when the
    // chosen dictionary's database is closed. False when refused.
    bool search(const QString &term);
    const QStringList &words() const { return words_; }
    const QStringList &keys() const { return keys_; }

    // Meanings of found word i of a built-in dictionary, in key order.
    QStringList meanings(int i) const;
    // The text of found entry i of a dictionary book.
    QString bookMeaning(int i) const;

    QList<Verb> verbs() const;

    // The user's dictionary, by the exact trimmed Arabic word.
    QString userMeaning(const QString &word) const;
    bool userUpdate(const QString &word, const QString &meaning);
    bool userDelete(const QString &word);

    // Rewrites the head words of books 801 to 899, as raw text. Rows written, -1 when the
    // books could not be read; an error part way keeps the rows written before it.
    int reindexBooks();

private:
    struct Row {
        QString text;
        qint32 key = 0;
        QString shown; // the word as its entry writes it, when the table keeps it apart
    };
    bool matches(const QString &text) const;
    void runQuery();
    bool readStraight(const QString &sql, const QVariantList &params);
    QString rarestPair(const QString &term) const;
    struct Found {
        QString word;
        QString keys;
        QString folded; // an Arabic word as the look-up finds it (its order in the list)
    };
    void addResultWord(QList<Found> &found, QHash<QString, qsizetype> &at, const QString &text, qint32 key,
                       const QString &folded = {}) const;
    void addUserWord(QList<Found> &found, QHash<QString, qsizetype> &at) const;

    QSqlDatabase stories_, books_;
    int index_ = EnglishToArabic;
    int bookNo_ = 0;
    bool free_ = false;
    bool arabicParts_ = false;  // the shipped table of the Arabic entries' words
    bool partsShown_ = false;   // that table keeps each word as written beside its folded form
    bool englishPairs_ = false; // the shipped tables of the English words' letter pairs
    QString curWord_, queryWord_;
    QString plainWord_;   // curWord_ as the built-in Arabic words are stored
    QList<Row> lastRows_; // the whole result of the last query, filtered by narrowing
    QStringList words_, keys_;
    int queries_ = 0;
};

} // namespace Library
