#pragma once
// One city's parameters as the engine takes them, read once from the texts of the city's boxes
// with one number reader. Every road to the day's times (the main window, the scheduler, the
// timetable, the automation service) reads a city through here, so the same city and date give
// the same times everywhere.
#include "engine/astronomy/cityrules.h"
#include "engine/astronomy/prayertimes.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace Common {

// The city window's boxes and lists as texts and indexes, by the controls' names.
struct CityTexts {
    QString txtLODeg, txtLOMin, txtLOSec;
    int cmbLongitude = 0; // 1: West
    QString txtLADeg, txtLAMin, txtLASec;
    int cmbLatitude = 0; // 1: South
    QString txtRefDeg, txtRefMin;
    int cmbRef = 0; // 1: West
    QString txtAltitude;
    bool opMeter = true; // else feet
    QString txtGMT;
    QString txtTwilightDeg1, txtTwilightMin1; // Fajer
    QString txtTwilightDeg2, txtTwilightMin2; // Isha
    bool chkSumEna = false;
    int cmbSumFrom = 0, cmbSumTo = 0;
    QString txtSumDay1, txtSUMMon1, txtSUMDay2, txtSUMMon2;
    QString txtTimeDiff;       // minutes added to fixed-table times
    QString txtFajer, txtIsha; // minutes that replace a missing Fajer / Isha
    bool OpHanafi = false;
};

struct CityParams {
    std::int16_t lonDeg = 0, lonMin = 0, lonSec = 0;
    bool lonWest = false;
    std::int16_t latDeg = 0, latMin = 0, latSec = 0;
    bool latSouth = false;
    // The reference meridian in whole degrees and minutes: a fractional degree box (82.5 for a
    // UTC+5:30 clock) counts with its fraction (82 degrees 30 minutes).
    std::int16_t refDeg = 0, refMin = 0;
    bool refWest = false;
    std::int16_t altitude = 0; // whole metres
    double gmt = 0;
    float fajerDeg = 0, fajerMin = 0, ishaDeg = 0, ishaMin = 0;
    bool summerEnabled = false;
    int sumFrom = 0, sumTo = 0;
    std::int16_t sumDay1 = 0, sumMon1 = 0, sumDay2 = 0, sumMon2 = 0;
    // The two substitute boxes trimmed (they apply only when they differ), and their minutes.
    QString fajerText, ishaText;
    double fajerMinutes = 0, ishaMinutes = 0;
    double timeDiff = 0;
    bool hanafi = false;
    // The first box whose text is not a number as a whole (empty when every one is); such a box
    // counts with its leading number.
    QString unreadable;
    // No place at all: the longitude or the latitude degrees box is empty (a city whose location
    // could not be read, or none loaded). Read as 0 it would be a place on the equator or the
    // prime meridian, so no times may be computed from it.
    bool placeless = false;
};

CityParams ReadCity(const CityTexts &texts);

// The day's times of the city on `date`; summer adds the daylight-saving hour, ishaDelay is the
// settings' Isha delay text.
void CalcTimes(const CityParams &city, const QDate &date, bool summer, const QString &ishaDelay, DayTimes &times,
               std::int16_t &status);

// True when the city's summer time applies on `date`, by its rule; a weekday rule's day is
// written back through `rules` (the boxes of the store the city was read from).
bool IsSummerOn(const CityParams &city, CityRules &rules, const QDate &date);

} // namespace Common
