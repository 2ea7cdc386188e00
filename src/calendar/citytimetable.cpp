#include "calendar/citytimetable.h"

#include "core/calendar/hijri.h"
#include "engine/astronomy/prayertimes.h"
#include "engine/astronomy/qibla.h"
#include "engine/astronomy/summertime.h"
#include "engine/citysetup/cityhost.h"
#include "engine/citysetup/citystore.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <sys/stat.h>

namespace {

// Runs a statement with its values bound; false when it could not run.
bool run(QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &p : params)
        q.addBindValue(p);
    return q.exec();
}

// A fixed-table cell as "HH:mm" text, whatever type the column holds.
QString cellText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    return v.toString().trimmed();
}

} // namespace

CityTimetableData::CityTimetableData() : ownStore_(std::make_unique<CitySetup::CityStore>())
{
    store_ = ownStore_.get();
    store_->frmSource = 4;
}

void CityTimetableData::useStore(CitySetup::CityStore *external)
{
    store_ = external ? external : ownStore_.get();
    store_->frmSource = 4;
}

CityTimetableData::~CityTimetableData() = default;

QList<CountryEntry> CityTimetableData::Countries(bool &ok)
{
    QList<CountryEntry> out;
    QSqlQuery q(CitySetup::HostDatabase());
    ok = run(q, QStringLiteral("SELECT Country, ID FROM Countries"), {});
    while (ok && q.next())
        out.append({q.value(0).toString(), q.value(1).toLongLong()});
    return out;
}

QList<CountryEntry> CityTimetableData::CountriesNamed(const QString &name)
{
    QList<CountryEntry> out;
    QSqlQuery q(CitySetup::HostDatabase());
    if (run(q, QStringLiteral("SELECT Country, ID FROM Countries WHERE Country = ?"), {name}))
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toLongLong()});
    return out;
}

QStringList CityTimetableData::CitiesOf(qint64 countryId)
{
    QStringList out;
    QSqlQuery q(CitySetup::HostDatabase());
    if (run(q, QStringLiteral("SELECT City FROM Cities WHERE CountryID = ?"), {countryId}))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

bool CityTimetableData::RefreshDB(const QString &country, const QString &city, CityLocation &frm1)
{
    CitySetup::CityStore &s = *store_;
    s.frmSource = 4;
    s.answersRequests = true;
    if (s.LoadCity(country, city) != CitySetup::LoadResult::Loaded) {
        // no listing may go on with the city read before
        frm1 = CityLocation{};
        return false;
    }
    CopyCity(s, frm1);
    return true;
}

void CityTimetableData::CopyCity(const CitySetup::CityStore &from, CityLocation &to) { to = from.texts(); }

int CityTimetableData::CalendarRows(qint64 country, int month, int day, FixedTimesRow &row)
{
    // Inside a listing the country's whole month is read in one query, the first time a day of
    // it is asked, and kept until the listing ends (the listing's one read of the database).
    if (readers_ > 0 && day >= 1 && day <= 31) {
        if (!month_ || month_->country != country || month_->month != month) {
            auto read = std::make_unique<CalendarMonth>();
            read->country = country;
            read->month = month;
            const QSqlDatabase db = CitySetup::HostDatabase();
            const auto execute = [&] {
                monthQuery_->addBindValue(country);
                monthQuery_->addBindValue(month);
                return monthQuery_->exec();
            };
            const auto prepare = [&] {
                monthQuery_ = std::make_unique<QSqlQuery>(db);
                monthQuery_->setForwardOnly(true);
                monthConnection_ = db.connectionName();
                // the rows the day's own query (Day = day) finds: whole-number days only, in
                // the order of that query's index
                return monthQuery_->prepare(QStringLiteral(
                    "SELECT Day, T1, Sunrise, t2, t3, T4, T5 FROM Calendar WHERE Country = ? AND Month = ? "
                    "AND typeof(Day) = 'integer' AND Day BETWEEN 1 AND 31 ORDER BY Day, rowid"));
            };
            const bool ran = monthQuery_ && monthConnection_ == db.connectionName() && execute();
            if (!ran && !(prepare() && execute())) {
                monthQuery_.reset();
                return -1;
            }
            QSqlQuery &q = *monthQuery_;
            while (q.next()) {
                const int d = q.value(0).toInt();
                if (read->count[d]++ == 0)
                    read->rows[d] = {cellText(q.value(1)), cellText(q.value(2)), cellText(q.value(3)),
                                     cellText(q.value(4)), cellText(q.value(5)), cellText(q.value(6))};
            }
            q.finish();
            month_ = std::move(read);
        }
        if (month_->count[day] > 0)
            row = month_->rows[day];
        return month_->count[day];
    }

    // a listing asks once a day: the statement is prepared once for its connection, and again
    // when the connection changed or was closed under it
    const QSqlDatabase db = CitySetup::HostDatabase();
    const auto execute = [&] {
        calendar_->addBindValue(country);
        calendar_->addBindValue(month);
        calendar_->addBindValue(day);
        return calendar_->exec();
    };
    const auto prepare = [&] {
        calendar_ = std::make_unique<QSqlQuery>(db);
        calendar_->setForwardOnly(true);
        calendarConnection_ = db.connectionName();
        return calendar_->prepare(QStringLiteral("SELECT * FROM Calendar WHERE Country = ? AND Month = ? AND Day = ?"));
    };
    const bool ran = calendar_ && calendarConnection_ == db.connectionName() && execute();
    if (!ran && !(prepare() && execute())) {
        calendar_.reset();
        return -1;
    }
    int count = 0;
    while (calendar_->next()) {
        if (count++ == 0) {
            const QSqlRecord r = calendar_->record();
            row.T1 = cellText(r.value(QStringLiteral("T1")));
            row.Sunrise = cellText(r.value(QStringLiteral("Sunrise")));
            row.t2 = cellText(r.value(QStringLiteral("t2")));
            row.t3 = cellText(r.value(QStringLiteral("t3")));
            row.T4 = cellText(r.value(QStringLiteral("T4")));
            row.T5 = cellText(r.value(QStringLiteral("T5")));
        }
    }
    calendar_->finish(); // no read lock kept between listings
    return count;
}

DayTimes CityTimetableData::CalcTimes(const CalcInput &in)
{
    Common::DayTimes times{};
    std::int16_t status = 0;
    Common::CalcTimes(in.LoDeg, in.LoMin, in.LoSec, in.West, in.LaDeg, in.LaMin, in.LaSec, in.South, in.RefDeg,
                      in.RefMin, in.RefWest, std::int16_t(qBound(-32768, in.Altitude, 32767)), in.D, float(in.GMT),
                      in.TwDeg1, in.TwMin1, in.TwDeg2, in.TwMin2, in.Summer, in.IshaDelay, times, status);
    DayTimes out;
    for (int i = 0; i < 7; ++i)
        out.t[i] = times[i].isValid() ? times[i].msecsSinceStartOfDay() / 86400000.0 : 0.0;
    out.status = status;
    return out;
}

bool CityTimetableData::IsSummer(const CityLocation &, const QDate &d, int day1, int month1, int day2, int month2)
{
    // the store holds the listed city, with its daylight-saving rule kinds
    return Common::IsSummer(store_->rules(), d, std::int16_t(day1), std::int16_t(month1), std::int16_t(day2),
                            std::int16_t(month2));
}

QDate CityTimetableData::HijriToGregorian(int y, int m, int d)
{
    std::int16_t yy = std::int16_t(y), mm = std::int16_t(m), dd = std::int16_t(d);
    M_convert::HijriToGregorian(yy, mm, dd);
    return QDate(yy, mm, dd);
}

void CityTimetableData::GregorianToHijri(int &y, int &m, int &d)
{
    std::int16_t yy = std::int16_t(y), mm = std::int16_t(m), dd = std::int16_t(d);
    M_convert::GregorianToHijri(yy, mm, dd);
    y = yy, m = mm, d = dd;
}

QString CityTimetableData::MonthName(int month, int lang, bool hijri)
{
    return hijri ? M_hijri::IslamicMonthName(std::int16_t(month), std::int16_t(lang))
                 : M_civil::CivilMonthName(std::int16_t(month), std::int16_t(lang));
}

float CityTimetableData::CalcAngle(const std::array<qint16, 8> &a, const std::array<qint16, 8> &b, QString &letters)
{
    return Common::CalcAngle(a[0], a[1], a[2], a[3] != 0, a[4], a[5], a[6], a[7] != 0, b[0], b[1], b[2], b[3] != 0,
                             b[4], b[5], b[6], b[7] != 0, letters);
}

void CityTimetableData::ListingStarts()
{
    // one read of the database for the month instead of a lock taken and dropped every day;
    // not when a transaction is already open on the connection. A request that reads its city
    // and lists its month inside one read nests its listing in it.
    if (readers_++ > 0)
        return;
    QSqlDatabase db = CitySetup::HostDatabase();
    reading_ = db.isOpen() && db.transaction();
    versionInRead_ = QString();
}

void CityTimetableData::ListingEnds()
{
    if (readers_ > 0 && --readers_ > 0)
        return;
    month_.reset();
    versionInRead_ = QString();
    if (reading_)
        CitySetup::HostDatabase().commit();
    reading_ = false;
}

QString CityTimetableData::DataVersion()
{
    // inside a listing's read nothing can change it: it is read once
    if (reading_ && !versionInRead_.isNull())
        return versionInRead_;
    QString version = readDataVersion();
    if (reading_)
        versionInRead_ = version.isNull() ? QStringLiteral("") : version;
    return version;
}

QString CityTimetableData::readDataVersion()
{
    // One prepared statement, kept for the connection: the changes made through it and those
    // committed by any other connection. The connection's own handle and the file's identity
    // tell a database opened again (a restored file counts its changes from naught again).
    const QSqlDatabase db = CitySetup::HostDatabase();
    const auto prepare = [&] {
        version_ = std::make_unique<QSqlQuery>(db);
        version_->setForwardOnly(true);
        versionConnection_ = db.connectionName();
        return version_->prepare(QStringLiteral("SELECT total_changes(), data_version FROM pragma_data_version"));
    };
    const auto read = [&] { return version_->exec() && version_->next(); };
    const bool ran = version_ && versionConnection_ == db.connectionName() && read();
    if (!ran && !(prepare() && read())) {
        version_.reset();
        return {};
    }
    QString version = version_->value(0).toString() + u':' + version_->value(1).toString();
    version_->finish();
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    version += u':'
        + QString::number(quintptr(handle.isValid() ? *static_cast<void *const *>(handle.constData()) : nullptr), 16);
    struct stat file {};
    if (::stat(QFile::encodeName(db.databaseName()).constData(), &file) == 0)
        version += QStringLiteral(":%1:%2:%3.%4")
                       .arg(quint64(file.st_ino))
                       .arg(qint64(file.st_size))
                       .arg(qint64(file.st_mtim.tv_sec))
                       .arg(qint64(file.st_mtim.tv_nsec));
    return version;
}
