#pragma once
// The online check of the Hijri date: today's Hijri date as a news site's front page announces
// it, compared with the program's own (the user's adjustment applied), and the offer to add the
// difference to "Hijri Adjust". Two page forms are read: entry 0 of the site list carries the
// date as numbers after the mark "DateTime" (Hijri day/month/year, then the Gregorian one),
// entry 1 carries it in Arabic words, UTF-8, after the first "date" mark.
#include "calendar/calendarhost.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstdint>

namespace Calendar {

// The two dates a page announces; 0 where nothing was read.
struct SiteDate {
    std::int16_t hDay = 0, hMonth = 0, hYear = 0;
    std::int16_t gDay = 0, gMonth = 0, gYear = 0;
    bool operator==(const SiteDate &) const = default;
};

// The page forms; false when the page does not carry its form's date.
bool ParseNumericForm(const QString &page, SiteDate &out);
bool ParseWordForm(const QString &page, SiteDate &out);

// Days to add to the user's adjustment so that the program's Hijri date is the site's: the
// site's Hijri date carried to the day it names, minus the program's Hijri date of that day.
// False when the site's dates are no dates.
bool SiteDifference(const SiteDate &site, int &difference);

// The box texts, with the site's Hijri date and the difference.
QString DifferenceQuestion(const SiteDate &site, int difference, bool arabic);
QString SameDateNotice(const SiteDate &site, bool arabic);

// A site's front-page address: "http://" and the host, unless the setting holds a whole address.
QString SitePageUrl(const QString &site);

struct FetchedPage {
    bool answered = false; // a reply came (any status)
    int status = 0;
    QByteArray body;
};
// GET of url with the check's user agent, through the proxy "host:port" when given; blocks in a
// bounded nested event loop.
FetchedPage FetchPage(const QString &url, const QString &proxy, int timeoutMs);

enum class CheckOutcome {
    Offline,  // not forced, no connection: nothing done
    Failed,   // no page, or no date on it: nothing changed, the month not redrawn
    NoPage,   // the site answered without a page (status, empty): the month is redrawn
    Compared, // dates compared (and perhaps fixed): the month is redrawn
};

class HijriCheck {
public:
    explicit HijriCheck(CalendarHost &host) : host_(host) {}

    // The check on site entry siteIndex; forced (the user asked) it runs offline too and tells
    // what went wrong, unforced it stays silent unless it found a difference.
    CheckOutcome AdjustHijri(bool force, int siteIndex);

    QString PageText; // the last page fetched
    SiteDate site;    // the dates read from it
    int timeoutMs = 30000;

private:
    void tell(bool force, const QString &arabic, const QString &english);

    CalendarHost &host_;
};

} // namespace Calendar
