#pragma once
// The fixed prayer-times table `Calendar` of the main database and its data files.
//
// One row per country and calendar day (no year) holds the day's six times as 24-hour winter
// "HH:mm" texts; readers add the city's minute offset and the summer hour. Every writer here
// finds the row of its key and adds one only when there is none, and writes all its days in one
// transaction: a write that fails part-way leaves the table as it was.
#include "engine/astronomy/cityparams.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <functional>

namespace DataBase {
class Connection;
}

namespace FixedTimes {

// What the fixed-times editor and the timetable's outputs need of the program: the open main
// database, the country chosen in the settings, the current city and the desktop. The program
// hands it to the editor and the timetable window when it makes them.
class Host {
public:
    virtual ~Host() = default;
    virtual DataBase::Connection &mainDatabase() = 0;
    // The settings' country (its Countries.ID); false when none is chosen.
    virtual bool currentCountry(qint64 &id) = 0;
    // The current city as every road to the day's times reads it.
    virtual Common::CityParams currentCity() = 0;
    // The settings' Isha delay text, as every road to the day's times reads it.
    virtual QString ishaDelay() = 0;
    // Opens a file of the program folder in the desktop's program for it; no wait, no report.
    virtual void openFile(const QString &path) = 0;
};

// The six times in the order of the shown-times index: 0 Fajer, 1 Zuhr, 2 Asr, 3 Maghrib,
// 4 Isha, 5 Sunrise; stored in the columns T1, t2, t3, T4, T5, Sunrise.
using Times = std::array<QString, 6>;
inline constexpr const char *Columns[6] = {"T1", "t2", "t3", "T4", "T5", "Sunrise"};

struct Day {
    int month = 0;
    int day = 0;
    Times times;
};

// The month lengths of the leap year 2000, which the year fill walks: 29 February has its row.
int FillMonthLength(int month);

// A time as typed or read from a file ("4:30", "04:30", "16:05", "4:30:15"): "HH:mm", or empty
// when it is no time of day. Seconds are dropped.
QString TimeText(const QString &text);

class Table {
public:
    explicit Table(DataBase::Connection &cn) : cn_(cn) {}

    // The row of the day; false with error empty when there is none, false with the reason when
    // the table could not be read.
    bool Show(qint64 country, int month, int day, Times &out, QString &error);
    // Writes the days (find or add each key) in one transaction; false with the reason, and
    // nothing written, when any of them fails.
    bool Write(qint64 country, const QList<Day> &days, QString &error);
    // Computes the leap year 2000 for the city with the engine's day computation (no summer hour,
    // the Asr of the city's school, the settings' Isha delay text) and writes its 366 days in
    // one transaction.
    bool FillYear(qint64 country, const Common::CityParams &city, const QString &ishaDelay, QString &error);

    // The computed day as the fill writes it.
    static Day ComputeDay(const Common::CityParams &city, const QString &ishaDelay, int month, int day);

private:
    DataBase::Connection &cn_;
};

// ---- Database.txt ---------------------------------------------------------------------------------

// Takes the next value off the front of text: skips characters other than the digits, then
// takes digits and ":" (a "." has become ":" before); empty when none is left.
QString NextToken(QString &text);
// One day line: day, month, Fajer, Sunrise, Zuhr, Asr, Maghrib, Isha. False when a value is
// missing or is no time.
bool ReadDayLine(const QString &line, Day &out);

// A file that could not be imported: the reason, and the line (1 is the heading) or the sheet
// row that stopped it, with the day and month read there.
struct ImportError {
    QString reason;
    int line = 0;
    int day = 0, month = 0;
};

// Reads Database.txt: the heading line, then one day per field (a field ends at a comma or the
// end of its line; one that begins with a double quote runs to the next double quote). Blank
// lines are passed over. False at the first field that is not a whole day line.
bool ReadTextFile(const QString &path, QList<Day> &days, ImportError &error);

// ---- Database.xls ---------------------------------------------------------------------------------

// The column the timetable export adds beside the eight: the minutes by which a day's times
// stand ahead of the table's winter times (the summer hour, the city's minute offset). The
// export writes the times the timetable shows; the import takes each day's Offset off again.
inline constexpr char OffsetColumn[] = "Offset";

// Reads the sheet "Import" of the workbook: the columns Day, month, Fajer, Zuhr, Asr, Maghrib,
// Isha and Sunrise, found by name whatever their order and case, and the optional Offset (an
// empty cell is 0), taken off each time of its row. The days end at the first row whose Day or
// month is empty or not a number, or whose Day and month are both 0 (the mark the timetable
// export leaves past its month). False at a day or month out of range, a time cell that is
// empty or no time, an Offset that is no whole number, or a workbook that cannot be read.
bool ReadWorkbook(const QString &path, QList<Day> &days, ImportError &error);

} // namespace FixedTimes
