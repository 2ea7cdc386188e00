#pragma once
// What the daylight-saving test reads from, and writes back to, the store of one city (the city
// setup window's controls). The city store implements it; tests use a plain struct.

namespace Common {

struct CityRules {
    virtual ~CityRules() = default;

    // Daylight saving enabled for the city (check box chkSumEna).
    virtual bool chkSumEna() const = 0;
    // Kind of the start and end rule, list index: 0 the typed day, 1-4 first, second, third, last
    // Friday, 5-8 the same for Sunday; -1 (nothing chosen) counts as 0.
    virtual int cmbSumFrom() const = 0;
    virtual int cmbSumTo() const = 0;
    // A weekday rule writes the day it found for the tested year into the start / end day box.
    virtual void setTxtSumDay1(int day) = 0;
    virtual void setTxtSUMDay2(int day) = 0;
};

} // namespace Common
