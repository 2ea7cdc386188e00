#pragma once
// The monthly timetable (the state and handlers of the window frmList, without the widgets):
// one month of a city's times, from the fixed-times table or computed, in Gregorian or Hijri
// months. The automation service drives a hidden one to answer requests for any city, so it
// keeps its own city (frm1, the city store of source 4) and never touches the current city.
//
// What the timetable needs of the locations, the engine and the calendar arithmetic comes
// through TimetableData, which the program wires to its databases and engine.
#include "engine/astronomy/cityparams.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The controls of the timetable's private city window that a listing reads, as their texts; a
// listing reads them through the engine's one reader of a city.
using CityLocation = Common::CityTexts;

// Arguments of the engine's day computation.
struct CalcInput {
    qint16 LoDeg = 0, LoMin = 0, LoSec = 0;
    bool West = false;
    qint16 LaDeg = 0, LaMin = 0, LaSec = 0;
    bool South = false;
    qint16 RefDeg = 0, RefMin = 0, RefSec = 0;
    bool RefWest = false;
    int Altitude = 0; // whole metres
    QDate D;
    double GMT = 0;
    float TwDeg1 = 0, TwMin1 = 0, TwDeg2 = 0, TwMin2 = 0;
    bool Summer = false;
    QString IshaDelay = QStringLiteral("0"); // the settings' Isha delay text
};

// A time of day as a day fraction (the classic date serial: 0.5 is noon); offsets may move it
// below 0 or past 1.
using DayTime = double;

// Fajer, Sunrise, Zuhr, Asr (factor 1), Asr (factor 2), Maghrib, Isha; status 1 no Fajer,
// 2 no Isha, 4 no sunrise / sunset.
struct DayTimes {
    std::array<DayTime, 7> t{};
    int status = 0;
};

// The "HH:mm" texts of one Calendar row.
struct FixedTimesRow {
    QString T1, Sunrise, t2, t3, T4, T5;
};

struct CountryEntry {
    QString Country;
    qint64 ID = 0;
};

class TimetableData {
public:
    virtual ~TimetableData() = default;
    // Every Countries row; ok false when the query failed.
    virtual QList<CountryEntry> Countries(bool &ok) = 0;
    // The Countries rows whose name equals name exactly.
    virtual QList<CountryEntry> CountriesNamed(const QString &name) = 0;
    virtual QStringList CitiesOf(qint64 countryId) = 0;
    // Loads the city named by the two texts into the private city store; false when not found.
    virtual bool RefreshDB(const QString &country, const QString &city, CityLocation &frm1) = 0;
    // Number of Calendar rows of the country on that month and day; row gets the first one.
    // Negative when the query failed.
    virtual int CalendarRows(qint64 country, int month, int day, FixedTimesRow &row) = 0;
    virtual DayTimes CalcTimes(const CalcInput &in) = 0;
    virtual bool IsSummer(const CityLocation &city, const QDate &d, int day1, int month1, int day2, int month2) = 0;
    // With the user's Hijri adjustment.
    virtual QDate HijriToGregorian(int y, int m, int d) = 0;
    virtual void GregorianToHijri(int &y, int &m, int &d) = 0;
    // lang 4 Arabic, 1 English.
    virtual QString MonthName(int month, int lang, bool hijri) = 0;
    // Bearing from place 1 to place 2 (each: longitude degrees, minutes, seconds, West flag,
    // latitude degrees, minutes, seconds, South flag), 0 to 90 degrees from the north-south
    // axis; letters "N"/"S" then "E"/"W", left unchanged on failure.
    virtual float CalcAngle(const std::array<qint16, 8> &place1, const std::array<qint16, 8> &place2,
                            QString &letters) = 0;
    // Around one listing's day-by-day queries: a source over a database may read it in one go.
    // They nest: a request may read its city and list its month inside one pair.
    virtual void ListingStarts() {}
    virtual void ListingEnds() {}
    // A text that changes whenever the data behind a listing may have changed (empty: unknown,
    // nothing may be kept from one listing to the next).
    virtual QString DataVersion() { return {}; }
};

// The live settings the timetable reads.
struct TimetableSettings {
    bool opHijri = false;
    bool OpDB = false; // times from the fixed table
    bool OpArabic = false;
    QString cmbCountry, cmbCity;                // the current city, read when the timetable loads
    QString txtIshaDelay = QStringLiteral("0"); // minutes added to every Isha, as typed
};

// A drop-down list: sorted or in adding order, one selected entry or none.
struct Picker {
    QStringList items;
    QList<qint64> itemData;
    int ListIndex = -1;
    bool sorted = false;

    void Clear();
    int AddItem(const QString &text, qint64 data = 0);
    QString Text() const;
    // Selects the entry equal to text ignoring case; no such entry keeps the selection.
    // True when an entry equal to text is now selected.
    bool setText(const QString &text);
    int ListCount() const { return int(items.size()); }
};

struct TimetableRow {
    QString Text;
    std::array<QString, 7> SubItems; // 1 Isha, 2 Maghrib, 3 Asr, 4 Zuhr, 5 Sunrise, 6 Fajer
    // Minutes the day's times stand ahead of the fixed table's winter times for this city: its
    // minute offset for the table and, on a day of summer time, the summer hour.
    int Offset = 0;
};

class TimetableList {
public:
    TimetableList(TimetableData &data, std::function<TimetableSettings()> settings);

    Picker cmbCountry1, cmbCity1, Combo1;
    QString txtYear;
    QList<TimetableRow> pList;
    CityLocation frm1;
    bool frm1Loaded = false;

    // Loaded hidden: the current city's current month listed.
    void Form_Load();
    void cmbCountry1_Click();
    void cmbCity1_Click();
    // A request's selection: the country and the city by name (as their handlers would), the
    // city read into frm1, nothing listed (the request lists the month it asks for).
    void SelectPlace(const QString &country, const QString &city);
    void Combo1_Click();
    void txtYear_LostFocus();
    void FillMonthNames();
    void SelectCurrentMonth();
    // Rebuilds the list; false when it failed (the failure was reported in a box).
    bool ListMonth();
    // Gregorian months whatever the calendar setting (the automation lists the month it is
    // asked for).
    bool forceGregorian = false;

    bool Loading() const { return loading_; }
    TimetableSettings currentSettings() const { return settings_(); }
    TimetableData &data() { return data_; }

    // Common::FormatTime12; a text that is no time ends the listing (ListingError).
    static QString FormatTime12(const QString &text, bool marked);
    // The default text of a time value: its time of day "HH:mm", also for a value an offset
    // moved past midnight or before it.
    static QString DefaultText(DayTime value);
    // A day's cell: FormatTime12 of the default text.
    static QString CellText(DayTime value, bool marked);
    // "HH:mm" (or "H:mm[:ss]") as a day fraction; false when it is no time.
    static bool TimeValue(const QString &text, DayTime &out);

private:
    bool hijri() const;
    TimetableData &data_;
    std::function<TimetableSettings()> settings_;
    bool loading_ = false;
    QString citiesVersion_; // the data version the city list was filled at by SelectPlace
};
