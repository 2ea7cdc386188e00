#pragma once
// The phone book (table PhoneBook of the main database) and the Countries rows the caller ID
// reads. Every typed name and number reaches SQL as a bound value, LIKE patterns included (their
// wildcards escaped), so an apostrophe or a "%" in a name is searched and stored as typed.
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace CallerId {

struct PhoneEntry {
    qint64 ID = -1;
    QString PhoneNo;
    QString Name;
    int PhoneInfo = 0;
};

struct CountryRow {
    QString Country;
    qint64 CountryCode = 0;
    QString AreaCodes;
};

// The seven ways of searching, in the order of the mode list.
enum class SearchMode { PhoneNo = 0, Normal, Exact, AllWords, AnyWord, StartWord, EndWord };

class PhoneBook {
public:
    // The database is asked for at each use: the program may open it again meanwhile.
    using DatabaseFn = std::function<QSqlDatabase()>;
    // A failing statement is reported here (title "SQL Select" and the error text) and counts
    // as no row.
    using ReportFn = std::function<void(const QString &title, const QString &text)>;
    explicit PhoneBook(DatabaseFn db, ReportFn report = {}) : db_(std::move(db)), report_(std::move(report)) {}

    // The first entry stored under the number (with positiveOnly, only entries with a country or
    // area code); false when none.
    bool Lookup(const QString &number, bool positiveOnly, PhoneEntry &out) const;
    // At most 500 entries, in the order stored.
    QList<PhoneEntry> Search(SearchMode mode, const QString &name, const QString &number) const;
    bool Find(qint64 id, PhoneEntry &out) const;
    // Adds (ID -1) or changes the entry; the new ID is written back. False with error set.
    bool Save(PhoneEntry &entry, QString &error) const;
    bool Remove(qint64 id, QString &error) const;

    // Countries rows by dialling code / by name.
    QList<CountryRow> CountriesByCode(qint64 code) const;
    QList<CountryRow> CountriesByName(const QString &name, bool &failed) const;

    static constexpr int MaxListed = 500;

private:
    DatabaseFn db_;
    ReportFn report_;
    void fail(const QString &text) const;
};

} // namespace CallerId
