#include "mainwindow/automation.h"

#include "calendar/timetable.h"
#include "core/common.h"
#include "core/msgbox.h"
#include "core/programstate.h"
#include "engine/astronomy/prayertimes.h"

#include <cmath>

namespace Automation {

QString QiblaText(double angle, const QString &letters)
{
    const qint64 hundredths = std::llround(std::fabs(angle) * 100.0);
    const qint64 whole = hundredths / 100;
    const int frac = int(hundredths % 100);
    QString text = whole ? QString::number(whole) : QString();
    if (angle < 0 && hundredths)
        text.prepend(QLatin1Char('-'));
    text += QLatin1Char('.');
    if (frac) {
        QString digits = QStringLiteral("%1").arg(frac, 2, 10, QLatin1Char('0'));
        if (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += digits;
    }
    return text + QLatin1Char(' ') + letters;
}

QString LocalTimesText(ProgramLink &program)
{
    const std::array<QString, 6> lT = program.lT();
    const QString qibla = program.QiblaD();
    return QStringList{lT[0], lT[5], lT[1], lT[2], lT[3], lT[4]}.join(QLatin1Char(',')) + QStringLiteral(",Qibla=")
        + qibla;
}

} // namespace Automation

void Times::Class_Initialize() { state_.StartedByCOM = true; }

bool Times::isStarted() const { return state_.ProgramReady; }

QString Times::getTimes(const QString &Country, const QString &City, const QDate &dt)
{
    if (!state_.ProgramReady)
        return Automation::Placeholder + QStringLiteral(",Qibla=0");
    const QString unknown = QStringLiteral("UNKNOWN");
    // where the timetable would report something, the client hears "UNKNOWN" and nobody waits
    Common::QuietBoxes quiet;
    TimetableList *frmList = program_.frmList();
    if (!frmList || !dt.isValid())
        return unknown;
    const QString country = Country.toLower(), city = City.toLower();

    // The request is served whole, without yielding: another call waits for it instead of
    // moving the shared timetable to its own city half-way through this one. The database is
    // read in one go for the whole request: its version, the city and the month.
    frmList->data().ListingStarts();
    const struct Ends {
        TimetableData &data;
        ~Ends() { data.ListingEnds(); }
    } ends{frmList->data()};

    // A month a client had before is answered again while the database, the settings the list
    // reads and the Isha delay are as they were then.
    const TimetableSettings settings = frmList->currentSettings();
    const QString version = frmList->data().DataVersion();
    const QString state = version.isEmpty() ? QString()
                                            : version + u'|' + QString::number(settings.OpDB) + u'|'
            + QString::number(settings.OpArabic) + u'|' + settings.txtIshaDelay;
    if (state != listedState_) { // whatever was kept was listed from something else
        listed_.clear();
        listedOrder_.clear();
        listedState_ = state;
    }
    const auto answer = [&](const ListedMonth &m) {
        const TimetableRow &row = m.rows[dt.day() - 1];
        return QStringList{row.SubItems[6], row.SubItems[5], row.SubItems[4],
                           row.SubItems[3], row.SubItems[2], row.SubItems[1]}
                   .join(QLatin1Char(','))
            + QStringLiteral(",Qibla=") + m.bearing;
    };
    const QString key = country + QChar(0x1f) + city + QChar(0x1f) + QString::number(dt.year() * 100 + dt.month());
    if (!state.isEmpty()) {
        const auto kept = listed_.constFind(key);
        if (kept != listed_.cend() && dt.day() <= kept->rows.size())
            return answer(*kept);
    }

    frmList->SelectPlace(country, city);
    if (frmList->cmbCountry1.Text().toLower() != country || frmList->cmbCity1.Text().toLower() != city
        || !frmList->frm1Loaded)
        return unknown;
    // the Qibla bearing of the city (a box without a number leaves it empty; the listing then
    // fails on the same box)
    QString bearing;
    const Common::CityParams c = Common::ReadCity(frmList->frm1);
    if (c.unreadable.isEmpty()) {
        const std::array<qint16, 8> here{c.lonDeg, c.lonMin, c.lonSec, c.lonWest,
                                         c.latDeg, c.latMin, c.latSec, c.latSouth};
        const std::array<qint16, 8> makkah{39, 49, 0, 0, 21, 26, 0, 0};
        QString letters;
        const float angle = frmList->data().CalcAngle(here, makkah, letters);
        bearing = Automation::QiblaText(angle, letters);
    }

    frmList->txtYear = QString::number(dt.year());
    frmList->Combo1.ListIndex = dt.month() - 1;
    // the month asked for is a Gregorian one, whatever the calendar the window lists
    const bool wasGregorian = frmList->forceGregorian;
    frmList->forceGregorian = true;
    const bool listed = frmList->ListMonth();
    frmList->forceGregorian = wasGregorian;
    if (!listed || dt.day() > frmList->pList.size())
        return unknown;
    ListedMonth month{bearing, frmList->pList};
    // the state after the listing: a listing that wrote nothing leaves it as it was
    if (!state.isEmpty() && frmList->data().DataVersion() == version) {
        if (listedOrder_.size() >= KeptMonths)
            listed_.remove(listedOrder_.dequeue());
        if (!listed_.contains(key))
            listedOrder_.enqueue(key);
        listed_.insert(key, month);
    }
    return answer(month);
}

QString Times::getLocalTimes() const
{
    if (!state_.ProgramReady)
        return Automation::Placeholder;
    return Automation::LocalTimesText(program_);
}

void Times::TranslateWord(const QString &w)
{
    if (!state_.ProgramReady) {
        state_.WordToTranslate = w;
        return;
    }
    program_.LookupWord(w);
}

void Times::PopUp()
{
    if (!state_.ProgramReady) {
        state_.PopUpRequested = true;
        return;
    }
    program_.OpenApp();
}

void Times::ServePopUpRequest()
{
    if (state_.PopUpRequested)
        program_.OpenApp();
}

void Times::ServeWordRequest()
{
    if (!state_.WordToTranslate.trimmed().isEmpty())
        program_.LookupWord(state_.WordToTranslate);
}
