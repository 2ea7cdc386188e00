#pragma once
// Connections and result sets of the program's SQLite files, shaped after the way every window
// uses them: a result set is bound to a connection once, re-opened on one statement after
// another, walked row by row, and edited in place (set fields, then Update) or extended
// (AddNew, set fields, Update).
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace DataBase {

struct DbError {
    int number = 0;      // SQLite's error code; 0 for errors found by the program
    QString description; // names the file where one is involved
};

// The number of a database refused as damaged or as not the program's own (SQLite's "corrupt").
inline constexpr int DamagedNumber = 11;

class Connection {
public:
    explicit Connection(QString name) : name_(std::move(name)) {}
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens an existing database file for reading and writing. Never creates, empties or
    // rewrites the file: a missing, empty, read-only, locked or unreadable file, and one of a
    // schema level above maxLevel (its user_version), is refused with a message naming it.
    bool Open(const QString &file, int maxLevel = -1);
    // Makes a new, empty database file; refuses a file that exists already.
    bool Create(const QString &file);
    // An in-memory database (the attach stand-in of the second database mode).
    bool OpenMemory();
    void Close();
    bool isOpen() const;

    bool Execute(const QString &sql, const QVariantList &params = {});
    const DbError &LastError() const { return error_; }
    void keepError(const DbError &e) { error_ = e; }
    QString name() const { return name_; }
    QString file() const { return file_; }
    QSqlDatabase db() const;

    // Schema level kept in the file itself.
    int userVersion();
    bool setUserVersion(int level);
    bool hasColumn(const QString &table, const QString &column);
    bool hasTable(const QString &table);
    // SQLite's own check of every page of the file (PRAGMA quick_check): true when it is whole,
    // else false with the first thing it found in *finding.
    bool quickCheck(QString *finding);

    // SQLite's page cache of this connection, in KB; 0 gives back the size it opened with.
    bool setCacheSize(qint32 kb);

private:
    void fail(int number, const QString &text);
    void takeCacheSize();
    QString name_;
    QString file_;
    bool open_ = false;
    int openedCache_ = 0; // SQLite's own cache_size value at open
    DbError error_;
};

// The database buffer of the settings (the registry value MaxBufferSize, in KB, 0 or missing:
// the engine's own default) is the page cache of every database file the program opens.
inline const QString BufferSizeKey = QStringLiteral("SOFTWARE\\Microsoft\\Jet\\4.0\\Engines\\Jet 4.0");
inline const QString BufferSizeValue = QStringLiteral("MaxBufferSize");
// The stored size; 0 when missing or not a size.
qint32 BufferSizeKB();
// Gives every open connection that page cache at once.
void ApplyBufferSize(qint32 kb);

class Recordset {
public:
    Recordset() = default;
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    Connection *ActiveConnection = nullptr;

    // Runs the statement (the program's dialect, outside values bound to "?") and keeps its
    // rows; the first row is current. On failure the set stays closed.
    bool Open(const QString &sql, const QVariantList &params = {});
    void Close();
    bool isOpen() const { return open_; }
    const DbError &LastError() const { return error_; }
    QString Source() const { return source_; }

    // Narrows the open result to the rows of the last statement that meet the condition
    // (empty: all rows again). False when the condition is not valid.
    bool setFilter(const QString &condition, const QVariantList &params = {});
    QString Filter() const { return filter_; }

    bool isEOF() const { return !open_ || pos_ >= rows_.size(); }
    bool isBOF() const { return !open_ || pos_ < 0 || rows_.isEmpty(); }
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    int RecordCount() const { return open_ ? static_cast<int>(rows_.size()) : -1; }

    // The value of the current row (the pending one while editing); invalid when there is none.
    QVariant Fields(const QString &name) const;
    QVariant Fields(int index) const;
    // Starts or continues an edit of the current row (or of the row AddNew began).
    bool setField(const QString &name, const QVariant &value);

    bool AddNew();
    // Saves the pending edit or new row. Updatable are results of a single table.
    bool Update();
    void CancelUpdate();
    bool editing() const { return mode_ != Mode::None; }
    bool Delete();

private:
    enum class Mode { None, Edit, Add };
    int column(const QString &name) const;
    bool run(const QString &sql, const QVariantList &params);
    bool fail(int number, const QString &text);
    bool flushBeforeMove();

    QString source_;
    QString baseSql_; // the statement as run, row ids included
    QVariantList params_;
    QString filter_;
    QVariantList filterParams_;
    QString table_;         // the one table of an updatable result
    bool hasRowId_ = false; // column 0 holds the row id
    QStringList columns_;   // without the row id
    QList<QVariantList> rows_;
    QList<qint64> rowIds_;
    qsizetype pos_ = 0;
    bool open_ = false;
    Mode mode_ = Mode::None;
    QVariantList pending_;
    QList<bool> touched_;
    DbError error_;
};

} // namespace DataBase
