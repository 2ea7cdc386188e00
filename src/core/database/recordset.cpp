#include "core/database/recordset.h"

#include "core/database/dialect.h"
#include "core/uistate.h"
#include "platform/system/registry.h"
#include "platform/system/savefile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <limits>

namespace DataBase {

namespace {

// Dates are stored as ISO text, Booleans as 0 and 1.
QVariant storable(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

QString quoteName(const QString &name)
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

void bindAll(QSqlQuery &q, const QVariantList &params)
{
    for (qsizetype i = 0; i < params.size(); ++i)
        q.bindValue(static_cast<int>(i), storable(params.at(i)));
}

DbError errorOf(const QSqlError &e)
{
    return {e.nativeErrorCode().toInt(), e.databaseText().isEmpty() ? e.text() : e.databaseText()};
}

// SQLite follows a link to its target and keeps its journal beside that: a database reached
// through a link the program did not make is never opened, in the interface language.
QString linkedDatabase(const QString &file)
{
    const QString link = Platform::linkOnTheWay(file);
    if (link.isEmpty())
        return {};
    const QString shown = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    const bool arabic = Common::CurrentInterface().OpArabic;
    if (QDir::cleanPath(QFileInfo(file).absoluteFilePath()) == link)
        return arabic ? QStringLiteral("ملف قاعدة البيانات \"%1\" وصلة إلى ملف آخر، والبرنامج لا يكتب عبر وصلة أبدا؛ "
                                       "تُرك كما هو.")
                            .arg(shown)
                      : QStringLiteral("The database file \"%1\" is a link to another file, and the program never "
                                       "writes through a link; it is left as it is.")
                            .arg(shown);
    return arabic ? QStringLiteral("ملف قاعدة البيانات \"%1\" في المجلد %2، وهو وصلة إلى مجلد آخر، والبرنامج لا يكتب "
                                   "عبر وصلة أبدا؛ تُرك كما هو.")
                        .arg(shown, QDir::toNativeSeparators(link))
                  : QStringLiteral("The database file \"%1\" is in the folder %2, which is a link to another folder, "
                                   "and the program never writes through a link; it is left as it is.")
                        .arg(shown, QDir::toNativeSeparators(link));
}

} // namespace

// ---------------------------------------------------------------------------------------------

namespace {
// Connections still open when the application object ends are closed then, while the SQL
// driver is still there; the program's shared connections live until the process ends.
QList<Connection *> &openConnections()
{
    // the open connections, closed together before the driver goes at the application's end:
    // one list per process, as qAddPostRoutine takes a plain function with nothing to carry it
    static QList<Connection *> list;
    return list;
}
void closeAtExit()
{
    const QList<Connection *> all = openConnections();
    for (Connection *c : all)
        c->Close();
}
void track(Connection *c)
{
    // the application's end is hooked once
    static bool registered = false;
    if (!registered && QCoreApplication::instance()) {
        qAddPostRoutine(closeAtExit);
        registered = true;
    }
    if (!openConnections().contains(c))
        openConnections() << c;
}
} // namespace

Connection::~Connection()
{
    if (QCoreApplication::instance())
        Close();
    openConnections().removeAll(this);
}

QSqlDatabase Connection::db() const { return QSqlDatabase::database(name_, false); }

bool Connection::isOpen() const { return open_; }

void Connection::fail(int number, const QString &text) { error_ = {number, text}; }

bool Connection::Open(const QString &file, int maxLevel)
{
    Close();
    error_ = {};
    const QFileInfo fi(file);
    const QString shown = QDir::toNativeSeparators(fi.absoluteFilePath());
    if (const QString linked = linkedDatabase(file); !linked.isEmpty()) {
        fail(0, linked);
        return false;
    }
    if (!fi.exists() || !fi.isFile()) {
        fail(0, QStringLiteral("The database file \"%1\" was not found.").arg(shown));
        return false;
    }
    if (fi.size() == 0) {
        fail(0, QStringLiteral("The database file \"%1\" is empty.").arg(shown));
        return false;
    }
    // the owner's write bit counts too, so a file the user marked read-only stays untouched
    // even for an account the system lets write everywhere
    if (!fi.isWritable() || !(fi.permissions() & QFileDevice::WriteOwner)) {
        fail(0, QStringLiteral("The database file \"%1\" is read-only.").arg(shown));
        return false;
    }
    {
        QSqlDatabase d = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
        d.setDatabaseName(fi.absoluteFilePath());
        if (!d.open()) {
            const DbError e = errorOf(d.lastError());
            fail(e.number, QStringLiteral("The database file \"%1\" cannot be opened: %2").arg(shown, e.description));
            QSqlDatabase::removeDatabase(name_);
            return false;
        }
        file_ = fi.absoluteFilePath();
        open_ = true;
        track(this);
        takeCacheSize();
        // SQLite reads the file lazily; a damaged or locked file shows itself on the first read.
        QSqlQuery q(d);
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const DbError e = errorOf(q.lastError());
            const bool locked = e.number == 5 || e.number == 6;
            fail(e.number,
                 locked ? QStringLiteral("The database file \"%1\" is locked by another program.").arg(shown)
                        : QStringLiteral("The database file \"%1\" cannot be read: %2").arg(shown, e.description));
        }
    }
    if (error_.description.isEmpty() && maxLevel >= 0) {
        const int level = userVersion();
        if (level > maxLevel)
            fail(0,
                 QStringLiteral("The database file \"%1\" was written by a newer version of the program "
                                "(schema level %2; this version knows up to %3).")
                     .arg(shown)
                     .arg(level)
                     .arg(maxLevel));
    }
    if (!error_.description.isEmpty()) {
        const DbError keep = error_;
        Close();
        error_ = keep;
        return false;
    }
    return true;
}

bool Connection::Create(const QString &file)
{
    Close();
    error_ = {};
    const QFileInfo fi(file);
    if (const QString linked = linkedDatabase(file); !linked.isEmpty()) {
        fail(0, linked);
        return false;
    }
    if (fi.exists()) {
        fail(0,
             QStringLiteral("The database file \"%1\" exists already.")
                 .arg(QDir::toNativeSeparators(fi.absoluteFilePath())));
        return false;
    }
    {
        QSqlDatabase d = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        d.setDatabaseName(fi.absoluteFilePath());
        if (!d.open()) {
            error_ = errorOf(d.lastError());
            QSqlDatabase::removeDatabase(name_);
            return false;
        }
    }
    file_ = fi.absoluteFilePath();
    open_ = true;
    track(this);
    takeCacheSize();
    return true;
}

bool Connection::OpenMemory()
{
    Close();
    error_ = {};
    {
        QSqlDatabase d = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        d.setDatabaseName(QStringLiteral(":memory:"));
        if (!d.open()) {
            error_ = errorOf(d.lastError());
            QSqlDatabase::removeDatabase(name_);
            return false;
        }
    }
    file_ = QStringLiteral(":memory:");
    open_ = true;
    track(this);
    takeCacheSize();
    return true;
}

void Connection::Close()
{
    openConnections().removeAll(this);
    if (!QSqlDatabase::contains(name_)) {
        open_ = false;
        return;
    }
    {
        QSqlDatabase d = QSqlDatabase::database(name_, false);
        d.close();
    }
    QSqlDatabase::removeDatabase(name_);
    open_ = false;
    file_.clear();
}

bool Connection::Execute(const QString &sql, const QVariantList &params)
{
    error_ = {};
    if (!open_) {
        fail(0, QStringLiteral("The connection %1 is not open.").arg(name_));
        return false;
    }
    QString refused;
    const QString text = Dialect::translate(sql, &refused);
    if (!refused.isEmpty()) {
        fail(0, refused);
        return false;
    }
    QSqlQuery q(db());
    if (!q.prepare(text)) {
        error_ = errorOf(q.lastError());
        return false;
    }
    bindAll(q, params);
    if (!q.exec()) {
        error_ = errorOf(q.lastError());
        return false;
    }
    return true;
}

void Connection::takeCacheSize()
{
    QSqlQuery q(db());
    openedCache_ = q.exec(QStringLiteral("PRAGMA cache_size")) && q.next() ? q.value(0).toInt() : 0;
    const qint32 kb = BufferSizeKB();
    if (kb > 0)
        setCacheSize(kb);
}

bool Connection::setCacheSize(qint32 kb)
{
    if (!open_)
        return false;
    // a negative cache_size counts KiB rather than pages; the value is the program's own number
    const qint64 pages = kb > 0 ? -qint64(kb) : openedCache_;
    QSqlQuery q(db());
    return q.exec(QStringLiteral("PRAGMA cache_size = %1").arg(pages));
}

qint32 BufferSizeKB()
{
    bool found = false;
    const QVariant v =
        mRegistry::ReadValue(mRegistry::HKEY_LOCAL_MACHINE, BufferSizeKey, BufferSizeValue, QVariant(), &found);
    bool ok = false;
    const qint64 kb = found ? v.toLongLong(&ok) : 0;
    return ok && kb > 0 && kb <= std::numeric_limits<qint32>::max() ? qint32(kb) : 0;
}

void ApplyBufferSize(qint32 kb)
{
    const QList<Connection *> all = openConnections();
    for (Connection *c : all)
        c->setCacheSize(kb);
}

int Connection::userVersion()
{
    if (!open_)
        return -1;
    QSqlQuery q(db());
    if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
        return q.value(0).toInt();
    return -1;
}

bool Connection::setUserVersion(int level)
{
    // a pragma takes no bound value; the level is the program's own number
    return Execute(QStringLiteral("PRAGMA user_version = %1").arg(level));
}

bool Connection::quickCheck(QString *finding)
{
    if (!open_)
        return false;
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)"))) {
        if (finding)
            *finding = errorOf(q.lastError()).description;
        return false;
    }
    const QString first = q.next() ? q.value(0).toString() : QString();
    if (first == QLatin1String("ok"))
        return true;
    if (finding)
        *finding = first.isEmpty() ? errorOf(q.lastError()).description : first;
    return false;
}

bool Connection::hasTable(const QString &table)
{
    if (!open_)
        return false;
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"));
    q.addBindValue(table);
    return q.exec() && q.next();
}

bool Connection::hasColumn(const QString &table, const QString &column)
{
    if (!open_)
        return false;
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name=? COLLATE NOCASE"));
    q.addBindValue(table);
    q.addBindValue(column);
    return q.exec() && q.next();
}

// ---------------------------------------------------------------------------------------------

bool Recordset::fail(int number, const QString &text)
{
    error_ = {number, text};
    return false;
}

int Recordset::column(const QString &name) const
{
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

bool Recordset::run(const QString &sql, const QVariantList &params)
{
    rows_.clear();
    rowIds_.clear();
    columns_.clear();
    // Rows are read straight from SQLite: a city list of thousands of rows is read on every
    // change of country, and the generic driver layer costs several times the query itself.
    const QVariant handle = ActiveConnection->db().driver()->handle();
    sqlite3 *h = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
    if (!h)
        return fail(0, QStringLiteral("The connection %1 is not open.").arg(ActiveConnection->name()));
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), static_cast<int>(text.size()), &st, nullptr) != SQLITE_OK)
        return fail(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QVariant v = storable(params.at(i));
        const int at = static_cast<int>(i) + 1;
        if (v.isNull())
            sqlite3_bind_null(st, at);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::UInt)
            sqlite3_bind_int64(st, at, v.toLongLong());
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            sqlite3_bind_double(st, at, v.toDouble());
        else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(st, at, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        } else {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, at, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
    }
    const int n = sqlite3_column_count(st);
    const int first = hasRowId_ ? 1 : 0;
    for (int i = first; i < n; ++i)
        columns_ << QString::fromUtf8(sqlite3_column_name(st, i));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(n - first);
        for (int i = first; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                row << QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(st, i));
                break;
            case SQLITE_TEXT:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                                  sqlite3_column_bytes(st, i)));
                break;
            case SQLITE_BLOB:
                row << QVariant(
                    QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
                break;
            default:
                row << QVariant();
            }
        }
        rows_ << row;
        rowIds_ << (hasRowId_ ? sqlite3_column_int64(st, 0) : -1);
    }
    if (rc != SQLITE_DONE) {
        fail(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
        sqlite3_finalize(st);
        rows_.clear();
        rowIds_.clear();
        return false;
    }
    sqlite3_finalize(st);
    return true;
}

bool Recordset::Open(const QString &sql, const QVariantList &params)
{
    Close();
    error_ = {};
    if (!ActiveConnection || !ActiveConnection->isOpen())
        return fail(0, QStringLiteral("The result set has no open connection."));
    source_ = sql;
    params_ = params;
    filter_.clear();
    filterParams_.clear();

    QString refused;
    QString text = Dialect::translate(sql, &refused).trimmed();
    if (!refused.isEmpty())
        return fail(0, refused);
    while (text.endsWith(u';'))
        text.chop(1);
    // A result of one table can be edited: it carries the row ids.
    static const QRegularExpression single(
        QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b)(.+?)\\s+FROM\\s+(\"(?:[^\"]|\"\")+\"|[A-Za-z_][\\w]*)"
                       "(\\s+(?:WHERE|ORDER|LIMIT)\\b.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = single.match(text);
    table_.clear();
    hasRowId_ = false;
    if (m.hasMatch() && !m.captured(1).contains(QStringLiteral("count("), Qt::CaseInsensitive)
        && !text.contains(QRegularExpression(QStringLiteral("\\b(UNION|GROUP\\s+BY|JOIN)\\b"),
                                             QRegularExpression::CaseInsensitiveOption))) {
        QString t = m.captured(2);
        if (t.startsWith(u'"'))
            t = t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        table_ = t;
        hasRowId_ = true;
        const qsizetype at = text.indexOf(m.captured(1), m.capturedStart(1));
        text.insert(at, QStringLiteral("rowid AS __rowid__, "));
    }
    source_ = sql;
    if (!run(text, params)) {
        if (!hasRowId_)
            return false;
        // a view or a table without row ids: open it read-only
        hasRowId_ = false;
        table_.clear();
        text.remove(QStringLiteral("rowid AS __rowid__, "));
        if (!run(Dialect::translate(sql), params))
            return false;
        error_ = {};
    }
    baseSql_ = text;
    open_ = true;
    pos_ = 0;
    return true;
}

bool Recordset::setFilter(const QString &condition, const QVariantList &params)
{
    if (!open_)
        return fail(0, QStringLiteral("The result set is closed."));
    CancelUpdate();
    QString refused;
    const QString where = Dialect::translate(condition, &refused);
    if (!refused.isEmpty())
        return fail(0, refused);
    const QString sql =
        condition.trimmed().isEmpty() ? baseSql_ : QStringLiteral("SELECT * FROM (%1) WHERE %2").arg(baseSql_, where);
    QVariantList all = params_;
    if (!condition.trimmed().isEmpty())
        all += params;
    if (!run(sql, all)) {
        run(baseSql_, params_);
        filter_.clear();
        pos_ = 0;
        return false;
    }
    filter_ = condition.trimmed();
    filterParams_ = params;
    pos_ = 0;
    return true;
}

void Recordset::Close()
{
    rows_.clear();
    rowIds_.clear();
    columns_.clear();
    open_ = false;
    mode_ = Mode::None;
    pending_.clear();
    touched_.clear();
    filter_.clear();
    pos_ = 0;
}

bool Recordset::flushBeforeMove()
{
    // moving off an edited row saves it, as the desktop result sets did
    return mode_ == Mode::None || Update();
}

void Recordset::MoveFirst()
{
    if (open_ && flushBeforeMove())
        pos_ = 0;
}

void Recordset::MoveLast()
{
    if (open_ && flushBeforeMove())
        pos_ = rows_.isEmpty() ? 0 : rows_.size() - 1;
}

void Recordset::MoveNext()
{
    if (open_ && flushBeforeMove() && pos_ < rows_.size())
        ++pos_;
}

QVariant Recordset::Fields(int index) const
{
    if (!open_ || index < 0 || index >= columns_.size())
        return {};
    if (mode_ != Mode::None)
        return pending_.value(index);
    if (pos_ < 0 || pos_ >= rows_.size())
        return {};
    return rows_.at(pos_).value(index);
}

QVariant Recordset::Fields(const QString &name) const { return Fields(column(name)); }

bool Recordset::setField(const QString &name, const QVariant &value)
{
    const int c = column(name);
    if (!open_ || c < 0)
        return fail(0, QStringLiteral("Item cannot be found: %1").arg(name));
    if (mode_ == Mode::None) {
        if (pos_ < 0 || pos_ >= rows_.size())
            return fail(0, QStringLiteral("There is no current row."));
        mode_ = Mode::Edit;
        pending_ = rows_.at(pos_);
        touched_ = QList<bool>(columns_.size(), false);
    }
    pending_[c] = storable(value);
    touched_[c] = true;
    return true;
}

bool Recordset::AddNew()
{
    if (!open_)
        return fail(0, QStringLiteral("The result set is closed."));
    if (mode_ != Mode::None && !Update())
        return false;
    mode_ = Mode::Add;
    pending_ = QVariantList(columns_.size());
    touched_ = QList<bool>(columns_.size(), false);
    return true;
}

void Recordset::CancelUpdate()
{
    mode_ = Mode::None;
    pending_.clear();
    touched_.clear();
}

bool Recordset::Update()
{
    if (mode_ == Mode::None)
        return true;
    if (!hasRowId_ || table_.isEmpty())
        return fail(0, QStringLiteral("This result cannot be changed."));
    QStringList names;
    QVariantList values;
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (touched_.at(i)) {
            names << quoteName(columns_.at(i));
            values << pending_.at(i);
        }
    QSqlQuery q(ActiveConnection->db());
    if (mode_ == Mode::Edit) {
        if (names.isEmpty()) {
            CancelUpdate();
            return true;
        }
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral("=?");
        q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(quoteName(table_), sets.join(u',')));
        bindAll(q, values + QVariantList{rowIds_.at(pos_)});
        if (!q.exec()) {
            error_ = errorOf(q.lastError());
            return false;
        }
        rows_[pos_] = pending_;
        CancelUpdate();
        return true;
    }
    const QString sql = names.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(table_))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(quoteName(table_), names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u','));
    q.prepare(sql);
    bindAll(q, values);
    if (!q.exec()) {
        error_ = errorOf(q.lastError());
        return false;
    }
    const qint64 rid = q.lastInsertId().toLongLong();
    // read the stored row back: keys and defaults the database gave it
    QVariantList row = pending_;
    QSqlQuery back(ActiveConnection->db());
    back.prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(quoteName(table_)));
    back.addBindValue(rid);
    if (back.exec() && back.next()) {
        const QSqlRecord rec = back.record();
        for (qsizetype i = 0; i < columns_.size(); ++i) {
            const int f = rec.indexOf(columns_.at(i));
            if (f >= 0)
                row[i] = back.value(f);
        }
    }
    rows_ << row;
    rowIds_ << rid;
    pos_ = rows_.size() - 1;
    CancelUpdate();
    return true;
}

bool Recordset::Delete()
{
    if (!open_ || pos_ < 0 || pos_ >= rows_.size())
        return fail(0, QStringLiteral("There is no current row."));
    if (!hasRowId_)
        return fail(0, QStringLiteral("This result cannot be changed."));
    CancelUpdate();
    QSqlQuery q(ActiveConnection->db());
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoteName(table_)));
    q.addBindValue(rowIds_.at(pos_));
    if (!q.exec()) {
        error_ = errorOf(q.lastError());
        return false;
    }
    rows_.removeAt(pos_);
    rowIds_.removeAt(pos_);
    return true;
}

} // namespace DataBase
