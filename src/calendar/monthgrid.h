#pragma once
// The month grid that the fixed-times editor picks its days from: one Gregorian month under a
// Sunday-first row of weekdays, 42 cells (six rows of seven, numbered 1 to 42), a day picked with
// the mouse or the keys. The picked date is kept as text in the user's short-date form (SDate);
// every change of that text is reported (Click). The widget (ctrCalendar) only shows this state.
#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariantMap>

#include <array>
#include <functional>
#include <stdexcept>

namespace CalendarGrid {

// A date text that is empty or no date, read as a date.
class TypeMismatch : public std::runtime_error {
public:
    TypeMismatch() : std::runtime_error("Type mismatch") {}
};

// Keys the grid takes (the classic key codes).
enum Key { PageUp = 33, PageDown = 34, Left = 37, Up = 38, Right = 39, Down = 40 };

// Days of a Gregorian month (leap years: divisible by 4, century years only by 400).
int DaysInMonth(int year, int month);

// The short-date form of the locale with a four-digit year: a date text must name its century.
QString ShortDateFormat(const QLocale &locale);
QString FormatDate(const QDate &date, const QLocale &locale);
// An invalid date when the text is none.
QDate ReadDate(const QString &text, const QLocale &locale);

class MonthGrid {
public:
    static constexpr int Cells = 42;

    // today: the day the grid starts on and Today returns to (default: the program's clock).
    explicit MonthGrid(std::function<QDate()> today = {}, QLocale locale = QLocale());

    // ---- state -----------------------------------------------------------------------------------
    int shownYear() const { return year_; }
    int shownMonth() const { return month_; }
    int firstCell() const { return F_; } // cell of day 1
    int lastCell() const { return L_; }  // cell of the last day
    int selectionCell() const { return S_; }
    QDate selectedDate() const { return selected_; }
    // Cell k (1..42): its caption ("" blank) and whether it is highlighted.
    QString cell(int k) const;
    bool highlighted(int k) const;
    // "November, 2003": the month's full name in the locale, a comma, the year.
    QString monthText() const;

    // ---- operations -----------------------------------------------------------------------------
    void Today();
    void NextMonth();
    void PreviousMonth();
    void CellClick(int k);
    // False when the key was ignored.
    bool KeyDown(int key);

    QString SDate() const { return dateText_; }
    // Any text, date or not; the grid does not move.
    void setSDate(const QString &text);
    // Day, month, year of the date text without leading zeros; TypeMismatch when it is no date.
    QString getDay() const;
    QString getMonth() const;
    QString getYear() const;

    // Raised each time the date text changes (after the change).
    std::function<void()> Click;
    // A property changed under its name ("SDate"): the container saves it.
    std::function<void(const QString &)> PropertyChanged;

private:
    void fill();
    void rehighlight();
    void setDateText(const QString &text);
    void dateFromCell();
    bool holdsDay(int k) const;
    void setMonth(int year, int month);
    QDate readDateText() const;

    std::function<QDate()> today_;
    QLocale locale_;
    int year_ = 2000, month_ = 1;
    int F_ = 1, L_ = 1, S_ = 1;
    QString D_;
    QDate selected_;
    QString dateText_;
    std::array<QString, Cells + 1> captions_{};
    std::array<bool, Cells + 1> lit_{};
};

// The control's stored properties and its property bag (name -> value), read with the defaults
// of a new instance and written back under the same names.
struct StoredProperties {
    qint32 BackColor = 0;
    qint32 ForeColor = 0;
    bool Enabled = false;
    QString Font; // the font description; empty: the container's font
    qint16 BackStyle = 0;
    qint16 BorderStyle = 0;
};
void ReadProperties(const QVariantMap &bag, StoredProperties &p, QString &sdate);
QVariantMap WriteProperties(const StoredProperties &p, const QString &sdate);

} // namespace CalendarGrid
