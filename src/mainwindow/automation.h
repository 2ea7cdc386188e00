#pragma once
// The automation class Times: what other programs ask of the running program (a city's times on
// a day, the times on the main window, a translation, the main window). Before the program is
// ready it answers placeholders and keeps the requests that can wait for the end of start-up.
// No request ever shows a box or waits for one.
#include "calendar/timetable.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <functional>

class TimetableList;

// What the automation reaches of the windows above it; src/app wires them. A missing hook
// does nothing (or answers empty labels).
struct AutomationHooks {
    // The hidden monthly timetable, loaded on first use; nullptr when it cannot be had.
    std::function<TimetableList *()> frmList;
    // Captions of the main window's time labels lT(0..5): Fajer, Zuhr, Asr, Maghrib, Isha, Sunrise.
    std::function<std::array<QString, 6>()> lT;
    // The main window's Qibla text.
    std::function<QString()> QiblaD;
    // Shows the main window from the tray.
    std::function<void()> OpenApp;
    // The dictionary look-up of a word's first word (database layer).
    std::function<void(const QString &)> LookupWord;
    // The dictionary window's search of a whole text, online language Arabic (request slot).
    std::function<void(const QString &)> DictionarySearch;
};

namespace Automation {

inline const QString Placeholder = QStringLiteral("00:00,00:00,00:00,00:00,00:00,00:00");

// Bearing formatted "###.## " (whole degrees without leading zeros, the point always, up to two
// decimals without trailing zeros, a blank) followed by the quadrant letters.
QString QiblaText(double angle, const QString &letters);

// Fajer, Sunrise, Zuhr, Asr, Maghrib, Isha of the labels, then ",Qibla=" and the Qibla text.
QString LocalTimesText(const AutomationHooks &hooks);

} // namespace Automation

class Times {
public:
    explicit Times(AutomationHooks &hooks) : hooks_(hooks) {}

    // Every client call begins here: the program then knows a client started it.
    static void Class_Initialize();

    bool isStarted() const;
    QString getTimes(const QString &Country, const QString &City, const QDate &dt);
    QString getLocalTimes() const;
    void TranslateWord(const QString &w);
    void PopUp();

    // The end of start-up: the main window and the word asked for while it started.
    void ServePopUpRequest();
    void ServeWordRequest();

private:
    // Months already listed for a client, kept while nothing they were listed from changed.
    struct ListedMonth {
        QString country, city, state, bearing;
        int year = 0, month = 0;
        QList<TimetableRow> rows;
    };
    QList<ListedMonth> listed_;

    AutomationHooks &hooks_;
};
