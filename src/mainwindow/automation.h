#pragma once
// The automation class Times: what other programs ask of the running program (a city's times on
// a day, the times on the main window, a translation, the main window). Before the program is
// ready it answers placeholders and keeps the requests that can wait for the end of start-up.
// No request ever shows a box or waits for one.
#include "calendar/timetable.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QQueue>
#include <QString>

#include <array>

class TimetableList;
namespace Common {
struct ProgramState;
}

namespace Automation {

// What the automation reaches of the program above it: the times it answers from and the windows
// a request shows. The program implements it (src/app) and hands it to the service and the
// request slot when it makes them, so neither can stand without it.
class ProgramLink {
public:
    virtual ~ProgramLink() = default;
    // The hidden monthly timetable, loaded on first use; nullptr when it cannot be had.
    virtual TimetableList *frmList() = 0;
    // Captions of the main window's time labels lT(0..5): Fajer, Zuhr, Asr, Maghrib, Isha, Sunrise.
    virtual std::array<QString, 6> lT() = 0;
    // The main window's Qibla text.
    virtual QString QiblaD() = 0;
    // Shows the main window from the tray.
    virtual void OpenApp() = 0;
    // The dictionary look-up of a word's first word (database layer).
    virtual void LookupWord(const QString &word) = 0;
    // The dictionary window's search of a whole text, online language Arabic (request slot).
    virtual void DictionarySearch(const QString &text) = 0;
};

inline const QString Placeholder = QStringLiteral("00:00,00:00,00:00,00:00,00:00,00:00");

// Bearing formatted "###.## " (whole degrees without leading zeros, the point always, up to two
// decimals without trailing zeros, a blank) followed by the quadrant letters.
QString QiblaText(double angle, const QString &letters);

// Fajer, Sunrise, Zuhr, Asr, Maghrib, Isha of the labels, then ",Qibla=" and the Qibla text.
QString LocalTimesText(ProgramLink &program);

} // namespace Automation

class Times {
public:
    // state: the program's state, whose readiness the answers follow and which keeps the
    // requests made before it; it outlives the object.
    Times(Automation::ProgramLink &program, Common::ProgramState &state) : program_(program), state_(state) {}

    // Every client call begins here: the program then knows a client started it.
    void Class_Initialize();

    bool isStarted() const;
    QString getTimes(const QString &Country, const QString &City, const QDate &dt);
    QString getLocalTimes() const;
    void TranslateWord(const QString &w);
    void PopUp();

    // The end of start-up: the main window and the word asked for while it started.
    void ServePopUpRequest();
    void ServeWordRequest();

private:
    // Months already listed for a client (by country, city, year and month, the names in lower
    // case), kept while nothing they were listed from changed: the database, the settings the
    // list reads and the Isha delay (listedState_). The oldest goes first when they are many.
    struct ListedMonth {
        QString bearing;
        QList<TimetableRow> rows;
    };
    static constexpr int KeptMonths = 256;
    QHash<QString, ListedMonth> listed_;
    QQueue<QString> listedOrder_;
    QString listedState_;

    Automation::ProgramLink &program_;
    Common::ProgramState &state_;
};
