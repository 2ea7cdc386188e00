#pragma once
// The timetable's view of the program: the location tables of the main database, a private city
// store (source 4) that holds the listed city, the prayer-time engine and the calendar
// arithmetic. Every value from a request goes into the queries as a bound parameter.
#include "calendar/timetable.h"

#include <QSqlQuery>

#include <memory>

namespace CitySetup {
class CityStore;
}

class CityTimetableData : public TimetableData {
public:
    CityTimetableData();
    ~CityTimetableData() override;

    QList<CountryEntry> Countries(bool &ok) override;
    QList<CountryEntry> CountriesNamed(const QString &name) override;
    QStringList CitiesOf(qint64 countryId) override;
    bool RefreshDB(const QString &country, const QString &city, CityLocation &frm1) override;
    int CalendarRows(qint64 country, int month, int day, FixedTimesRow &row) override;
    DayTimes CalcTimes(const CalcInput &in) override;
    bool IsSummer(const CityLocation &city, const QDate &d, int day1, int month1, int day2, int month2) override;
    QDate HijriToGregorian(int y, int m, int d) override;
    void GregorianToHijri(int &y, int &m, int &d) override;
    QString MonthName(int month, int lang, bool hijri) override;
    float CalcAngle(const std::array<qint16, 8> &place1, const std::array<qint16, 8> &place2,
                    QString &letters) override;
    void ListingStarts() override;
    void ListingEnds() override;
    // The main database's changes: by this program's connection and by any other.
    QString DataVersion() override;

    // The store that holds the listed city: the own one, or the one a city window edits.
    CitySetup::CityStore &store() { return *store_; }
    // Lists from a store owned elsewhere (the store of the window that shows the listed city),
    // which must outlive its use here; nullptr goes back to the own store.
    void useStore(CitySetup::CityStore *external);

    // The values of the store that a listing reads.
    static void CopyCity(const CitySetup::CityStore &from, CityLocation &to);

private:
    std::unique_ptr<CitySetup::CityStore> ownStore_;
    CitySetup::CityStore *store_ = nullptr;
    std::unique_ptr<QSqlQuery> calendar_;
    QString calendarConnection_;
    std::unique_ptr<QSqlQuery> version_, monthQuery_;
    QString versionConnection_, monthConnection_;
    QString versionInRead_; // the version read inside the open read (null: not yet read)
    QString readDataVersion();
    // The fixed-table month read during a listing.
    struct CalendarMonth {
        qint64 country = 0;
        int month = 0;
        std::array<int, 32> count{};
        std::array<FixedTimesRow, 32> rows;
    };
    std::unique_ptr<CalendarMonth> month_;
    bool reading_ = false;
    int readers_ = 0; // listings (and requests around them) inside the one read
};
