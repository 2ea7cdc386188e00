/*
 * Queues prayer-time messages for a chosen city and sends them by SMS and e-mail. Form_Load fills
 * the lists and settings, takes in the messages waiting in the outbox and then starts two timers.
 * Timer1 follows the city's clock and, at a new minute, recalculates the times and queues what is
 * due; Timer2 empties the queues through the modem, the web service or the mail server. Each queue
 * runs beside a list of outbox row ids, and enqueue, dequeue and TakeOutbox change the two
 * together. Loading holds back city loads while settings are read, and pumping_ keeps sending
 * passes from overlapping.
 */
#include "messaging/notifier.h"

#include "core/helpers/dates.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "platform/numbers/numbers.h"
#include "engine/astronomy/calcerror.h"
#include "engine/astronomy/qibla.h"
#include "messaging/directsms.h"
#include "messaging/failuretext.h"
#include "platform/devices/password.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>

namespace Messaging {

namespace {

const QString Section = QStringLiteral("Messages");

// Cuts the value to 250 characters, then drops trailing NULs, then trims. Trimming first would
// leave the spaces that stand before the NULs.
QString Read(Platform::ProfileFile &ini, const char *key, const QString &def = QString())
{
    QString v = ini.read(Section, QString::fromLatin1(key), def).left(250);
    while (v.endsWith(QChar(0)))
        v.chop(1);
    return v.trimmed();
}

} // namespace

Notifier::Notifier(NotifierHost &host, QObject *parent) : QObject(parent), host_(host)
{
    Timer1.setInterval(1000);
    Timer1.onTick = [this] { Timer1_Timer(); };
    Timer2.setInterval(PumpInterval);
    Timer2.onTick = [this] { Timer2_Timer(); };
}

Notifier::~Notifier() = default;

QString Notifier::profilePath() const { return Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")); }

QString Notifier::PasswordKey() { return QStringLiteral("Messages/Pass"); }

// With no selection (index -1) or an index past the list this gives an empty name, as city() does;
// countryId() gives 0.
QString Notifier::country() const
{
    return cmbCountry1Index >= 0 && cmbCountry1Index < cmbCountry1.size() ? cmbCountry1[cmbCountry1Index].name
                                                                          : QString();
}

qint64 Notifier::countryId() const
{
    return cmbCountry1Index >= 0 && cmbCountry1Index < cmbCountry1.size() ? cmbCountry1[cmbCountry1Index].id : 0;
}

QString Notifier::city() const
{
    return cmbCity1Index >= 0 && cmbCity1Index < cmbCity1.size() ? cmbCity1[cmbCity1Index] : QString();
}

// Turns a stored option into 0, 1 or 2. A value of 2.5 rounds to the even 2 and is kept; 3 or a
// negative number falls back to 0, which sends nothing by itself.
int Notifier::OptionOf(const QString &text)
{
    const double n = Common::RoundHalfEven(Common::Val(text));
    return n >= 0 && n <= 2 ? int(n) : 0;
}

// Looks for the exact name and runs the click handler only when the index changes, so naming the
// present country again keeps its city. An unknown name returns false and leaves the selection
// alone, which lets Form_Load try one name after another.
bool Notifier::SelectCountry(const QString &text)
{
    for (int i = 0; i < cmbCountry1.size(); ++i) {
        if (cmbCountry1[i].name == text) {
            if (i != cmbCountry1Index) {
                cmbCountry1Index = i;
                cmbCountry1_Click();
            }
            return true;
        }
    }
    return false;
}

bool Notifier::SelectCity(const QString &text)
{
    const int i = int(cmbCity1.indexOf(text));
    if (i < 0)
        return false;
    if (i != cmbCity1Index) {
        cmbCity1Index = i;
        cmbCity1_Click();
    }
    return true;
}

void Notifier::cmbCountry1_Click()
{
    cmbCity1.clear();
    // The index is reset together with the list, so that city() is empty if the host throws or
    // knows no cities. In both cases no city is loaded.
    cmbCity1Index = -1;
    try {
        cmbCity1 = host_.cities(country());
    } catch (const std::exception &) {
        cmbCity1.clear();
    }
    cmbCity1.sort();
    if (!cmbCity1.isEmpty()) {
        cmbCity1Index = 0;
        cmbCity1_Click();
    }
    emit changed();
}

void Notifier::cmbCity1_Click()
{
    // Form_Load changes the selection several times. While Loading is set none of these steps
    // loads a city; Form_Load loads the final one once.
    if (Loading)
        return;
    try {
        host_.loadCity(country(), city());
    } catch (const std::exception &) {
        // the store reports a city it cannot find itself
    }
    GetCityTimes(false);
}

void Notifier::Form_Load()
{
    Loading = true;
    Platform::ProfileFile ini(profilePath());
    try {
        cmbCountry1 = host_.countries();
        std::sort(cmbCountry1.begin(), cmbCountry1.end(),
                  [](const NotifierHost::Country &a, const NotifierHost::Country &b) { return a.name < b.name; });
    } catch (const std::exception &) {
        cmbCountry1.clear();
    }
    cmbCountry1Index = -1;
    // Choosing the first country also fills the city list, so something stays selected even when
    // neither the host's names nor the stored ones are found.
    if (!cmbCountry1.isEmpty()) {
        cmbCountry1Index = 0;
        cmbCountry1_Click();
    }
    // the program's current city, unless a stored one is in the lists
    SelectCountry(host_.currentCountry());
    SelectCity(host_.currentCity());
    // The country goes before the city, because a change of country replaces the list in which
    // SelectCity searches.
    SelectCountry(Read(ini, "Country"));
    SelectCity(Read(ini, "City"));

    txtUser = Read(ini, "User");
    txtMobile = Read(ini, "Mobile");
    txtSMSTime = Read(ini, "SMS Time", QStringLiteral("10:00"));
    txtEmail = Read(ini, "Email");
    txtSMTP = Read(ini, "SMTP");
    txtEmailTime = Read(ini, "Email Time", QStringLiteral("10:00"));
    txtSender = Read(ini, "Sender");
    txtService = Read(ini, "SMS Service");
    opSMS = OptionOf(Read(ini, "SMS Option", QStringLiteral("0")));
    opEmail = OptionOf(Read(ini, "Email Option", QStringLiteral("0")));
    LastSMS = ini.read(Section, QStringLiteral("Last SMS")).left(250);
    LastEmail = ini.read(Section, QStringLiteral("Last Email")).left(250);

    // The password lives in the secret store. A coded password left in the file by an older
    // version moves there, and leaves the file once the store holds it.
    bool found = false;
    txtPass = Platform::Secrets::read(PasswordKey(), &found);
    // A password that is absent and a store that stayed silent are told apart: only in the second
    // case may one exist that was not read. Apply uses this flag to leave such a password in
    // place.
    passUnread_ = !found && Platform::Secrets::lastAnswer() == Platform::Secrets::Answer::NoAnswer;
    const QString coded = Read(ini, "Pass");
    if (!coded.isEmpty()) {
        if (!found)
            txtPass = EncryptDecrypt::DecodePassword(coded).trimmed();
        if (found || Platform::Secrets::store(PasswordKey(), txtPass))
            ini.removeKey(Section, QStringLiteral("Pass"));
    }

    try {
        host_.loadCity(country(), city());
    } catch (const std::exception &) {}
    Loading = false;
    GetCityTimes(false);
    TakeOutbox();
    Timer1.setEnabled(true);
    // This comes after TakeOutbox, since messages already waiting make the first pass follow after
    // FirstPumpDelay instead of the usual PumpInterval.
    Timer2.setInterval(qSMS.isEmpty() && qEmail.isEmpty() ? PumpInterval : FirstPumpDelay);
    Timer2.setEnabled(true);
    emit changed();
}

// Writes the settings as one batch and the password afterwards. A failed batch returns false with
// the secret store untouched; a false from the password step comes when the other settings are
// already written.
bool Notifier::Apply()
{
    Platform::ProfileFile ini(profilePath());
    ini.beginBatch();
    const auto put = [&](const char *key, const QString &value) {
        ini.write(Section, QString::fromLatin1(key), value);
    };
    put("Country", country());
    put("City", city());
    put("User", txtUser);
    ini.removeKey(Section, QStringLiteral("Pass"));
    put("Mobile", txtMobile);
    put("SMS Time", txtSMSTime);
    put("Email", txtEmail);
    put("SMTP", txtSMTP);
    put("Email Time", txtEmailTime);
    put("SMS Option", QString::number(opSMS));
    put("Email Option", QString::number(opEmail));
    put("Sender", txtSender);
    put("SMS Service", txtService);
    const bool arabic = host_.arabic();
    if (!ini.commitBatch()) {
        host_.report(QStringLiteral("SMS Apply"), ini.errorString());
        return false;
    }
    const QString pass = txtPass.trimmed();
    if (pass.isEmpty() && passUnread_)
        return true; // a password never read is not taken away by its empty box
    const bool kept = pass.isEmpty() ? (Platform::Secrets::remove(PasswordKey()), true)
                                     : Platform::Secrets::store(PasswordKey(), pass);
    if (!kept) {
        host_.report(QStringLiteral("SMS Apply"),
                     arabic ? QStringLiteral("تعذر حفظ كلمة المرور")
                            : QStringLiteral("The password could not be kept"));
        return false;
    }
    if (!pass.isEmpty()) {
        passUnread_ = false;
        // the store did not answer: the password went into the file, and the user is told so
        if (Platform::Secrets::lastAnswer() == Platform::Secrets::Answer::NoAnswer)
            host_.report(QStringLiteral("SMS Apply"), PasswordPlaceText(arabic));
    }
    return true;
}

// Returns the sentence that tells the user where the password is kept, or an empty text when it is
// not kept in a file.
QString PasswordPlaceText(bool arabic)
{
    if (!Platform::Secrets::keptInFile())
        return {};
    const QString file = Platform::Secrets::secretFile();
    if (Platform::Secrets::lastAnswer() == Platform::Secrets::Answer::NoAnswer)
        return arabic ? QStringLiteral("لم تُجب خزنة الأسرار في سطح المكتب، فحُفظت كلمة السر في ملف يقرؤه حسابك وحده، "
                                       "دون تشفير: %1")
                            .arg(file)
                      : QStringLiteral("The desktop's secret store did not answer, so the password is kept in a file "
                                       "readable only to you, not encrypted: %1")
                            .arg(file);
    return arabic ? QStringLiteral("تحفظ كلمة السر في ملف يقرؤه حسابك وحده، دون تشفير: %1").arg(file)
                  : QStringLiteral("The password is kept in a file readable only to you, not encrypted: %1").arg(file);
}

QDateTime Notifier::CityNow()
{
    const Common::CityParams p = Common::ReadCity(host_.cityTexts());
    const QDateTime utc = Platform::clock().now().toUTC();
    // the city's wall clock, kept in a zone without gaps of its own (this machine's summer
    // change must not move it)
    const QDateTime moved = utc.addSecs(qint64(std::llround(p.gmt * 3600.0)));
    // The shifted date and time are labelled UTC, so they read as the city's clock and no longer
    // name a real instant. With gmt 3.5, 22:00 UTC becomes 01:30 of the next day. The summer rule
    // is asked about this date, before the extra hour is added.
    const QDateTime local(moved.date(), moved.time(), Qt::UTC);
    bool summer = false;
    if (p.summerEnabled) {
        // A summer rule that cannot be evaluated counts as winter time, so the clock keeps
        // running.
        try {
            summer = Common::IsSummerOn(p, host_.cityRules(), local.date());
        } catch (const std::exception &) {
            summer = false;
        }
    }
    return summer ? local.addSecs(3600) : local;
}

// Recalculates the times, the qibla and their display texts. Only the minute tick passes trigger
// as true, and only then can a prayer message be queued. The times are stored after today's
// calculation has succeeded, so an exception in it leaves the earlier ones in place.
void Notifier::GetCityTimes(bool trigger)
{
    try {
        const Common::CityParams p = Common::ReadCity(host_.cityTexts());
        if (p.placeless || !p.unreadable.isEmpty())
            throw std::runtime_error((host_.arabic()
                                          ? QStringLiteral("لا يمكن قراءة موقع المدينة: %1").arg(p.unreadable)
                                          : QStringLiteral("The city's place cannot be read: %1").arg(p.unreadable))
                                         .toStdString());
        // the city's own day: near midnight it may differ from this machine's
        const QDate today = CityNow().date();
        // at a new minute the evening before too (first, so that a weekday rule's day boxes
        // are left with today's year); what fails there is today's failure as well
        std::optional<std::array<QTime, 6>> eve;
        // Both guards end with this block, before today's times are worked out. An error for the
        // evening before, whether thrown or only noted by the guard, merely drops eve; today's
        // prayers can still be matched.
        if (trigger) {
            const Common::QuietCalcErrors failed;
            try {
                const Common::QuietBoxes quiet;
                std::int16_t eveStatus = 0;
                eve = cityTimes(p, today.addDays(-1), eveStatus);
            } catch (const std::exception &) {
                eve.reset();
            }
            if (failed.failed())
                eve.reset();
        }
        std::int16_t status = 0;
        const std::array<QTime, 6> shown = cityTimes(p, today, status);
        times_ = shown;
        // The indexes 0 to 5 stand for Fajer, Zuhr, Asr, Maghrib, Isha and sunrise, as cityTimes
        // returns them. Maghrib and sunrise share one flag, since both depend on the sun crossing
        // the horizon.
        RTMarked = {bool(status & Common::TimeStatus::NoFajer),
                    false,
                    false,
                    bool(status & Common::TimeStatus::NoSunrise),
                    bool(status & Common::TimeStatus::NoIsha),
                    bool(status & Common::TimeStatus::NoSunrise)};
        for (int i : {1, 3, 5, 2, 0, 4})
            RT[i] = Common::FormatTime12(shown[i].toString(QStringLiteral("HH:mm")), RTMarked[i]);

        QString letters;
        // The fixed arguments are the position of Mecca, 39°49' east and 21°26' north; the false
        // after each is its west or south flag. The call also fills letters, so the two texts
        // below must come after it.
        QiblaAngle = Common::CalcAngle(p.lonDeg, p.lonMin, p.lonSec, p.lonWest, p.latDeg, p.latMin, p.latSec,
                                       p.latSouth, 39, 49, 0, false, 21, 26, 0, false, letters);
        QiblaDir = letters;
        Qibla = Common::QiblaText(QiblaAngle, letters);

        if (trigger) {
            // the prayers on the clock's dates: an Isha after midnight belongs to the evening
            // before, so today's first hours may hold yesterday's and not today's
            static const char *const names[5] = {"Fajer", "Zuhr", "Asr", "Maghrib", "Isha"};
            // A prayer is due when its day, counted from today, is 0 and its minute equals
            // CityTime. Yesterday's Isha at 00:20 has a shift of 1, so -1 + 1 = 0 and it matches
            // today at 00:20; today's own Isha at 00:20 gives 0 + 1 and has to wait until
            // tomorrow.
            const auto dueNow = [&](const std::array<QTime, 6> &day, int dayOffset) {
                const std::array<QTime, 5> five{day[0], day[1], day[2], day[3], day[4]};
                const std::array<int, 5> shift = Common::PrayerDayShifts(five);
                for (int i = 0; i < 5; ++i)
                    if (dayOffset + shift[i] == 0 && day[i].toString(QStringLiteral("HH:mm")) == CityTime) {
                        QueueMessage(QString::fromLatin1(names[i]));
                        return true;
                    }
                return false;
            };
            // The evening before is tried first and a match there ends the search, so one minute
            // queues at most one prayer.
            if (!(eve && dueNow(*eve, -1)))
                dueNow(shown, 0);
        }
    } catch (const std::exception &e) {
        // shown at a load or a change of city; the minute tick does not repeat it every minute
        if (!trigger)
            host_.report(QStringLiteral("Email/SMS Calc"), QString::fromUtf8(e.what()));
    }
    emit changed();
}

// Takes the day from the stored calendar when fixed times are in use, and otherwise calculates it.
// Calendar times leave status at 0, so none of them is marked or replaced by a substitute.
std::array<QTime, 6> Notifier::cityTimes(const Common::CityParams &p, const QDate &day, std::int16_t &status)
{
    std::array<QTime, 6> shown{};
    status = 0;
    if (host_.fixedTimes()) {
        bool ok = false;
        const QList<std::array<QTime, 6>> rows = host_.calendarRows(countryId(), day.month(), day.day(), ok);
        // Exactly one row must fit the country and day. No row, several rows or a failed query
        // lead on to the calculation below.
        if (ok && rows.size() == 1) {
            // The offset is in minutes. A timeDiff of -4 in summer gives 56, which turns a stored
            // 12:10 into 13:06.
            double offset = p.timeDiff;
            if (Common::IsSummerOn(p, host_.cityRules(), day))
                offset += 60;
            // QTime wraps at midnight, so 23:50 plus 56 minutes is 00:46 with no day carried;
            // PrayerDayShifts later works out which date a prayer falls on. An empty calendar cell
            // becomes 00:00.
            for (int i = 0; i < 6; ++i)
                shown[i] =
                    rows.front()[i].isValid() ? rows.front()[i].addSecs(Common::ClampInt32(offset * 60)) : QTime(0, 0);
            return shown;
        }
    }
    const bool summer = p.summerEnabled ? Common::IsSummerOn(p, host_.cityRules(), day) : false;
    Common::DayTimes t{};
    Common::CalcTimes(p, day, summer, host_.ishaDelay(), t, status);
    // the two substitute boxes apply only when they differ from each other
    if (status != 0) {
        // The substitutes count from the sun: with 90 minutes, a sunrise at 06:00 puts Fajer at
        // 04:30, while Isha is set the given minutes after Maghrib. An empty box leaves the
        // calculated time.
        if (!p.fajerText.isEmpty() && p.fajerText != p.ishaText)
            t[Common::Prayer::Fajer] = t[Common::Prayer::Sunrise].addSecs(-Common::ClampInt32(p.fajerMinutes * 60));
        if (!p.ishaText.isEmpty() && p.fajerText != p.ishaText)
            t[Common::Prayer::Isha] = t[Common::Prayer::Maghrib].addSecs(Common::ClampInt32(p.ishaMinutes * 60));
    }
    // GetCityTimes and the message texts address the times by position, so this order must match
    // the calendar rows and the names used there.
    return {
        t[Common::Prayer::Fajer],   t[Common::Prayer::Zuhr], t[p.hanafi ? Common::Prayer::Asr2 : Common::Prayer::Asr1],
        t[Common::Prayer::Maghrib], t[Common::Prayer::Isha], t[Common::Prayer::Sunrise]};
}

void Notifier::Timer1_Timer()
{
    if (host_.closing()) {
        Timer1.setEnabled(false);
        return;
    }
    try {
        const QDateTime now = CityNow();
        CurrentTime = now.toString(QStringLiteral("HH:mm:ss"));
        CurrentDate = now.toString(QStringLiteral("dd-MM-yyyy"));
        const QString m = now.toString(QStringLiteral("HH:mm"));
        if (m != CityTime) {
            // CityTime is set before the recalculation because the due prayer is found by
            // comparing with it and the message quotes it. The daily messages follow the
            // recalculation, so they carry the new day's times.
            CityTime = m;
            GetCityTimes(true);
            // The times are compared as text, so the setting needs the clock's own two-digit form:
            // 09:05 matches, 9:05 does not.
            if (txtSMSTime.trimmed().left(5) == m && opSMS == 2)
                QueueMessage(QStringLiteral("*SMS"));
            if (txtEmailTime.trimmed().left(5) == m && opEmail == 2)
                QueueMessage(QStringLiteral("*Email"));
        }
        // unseen, nothing changes between the city's minutes: the next look is at the next one
        Timer1.setInterval(watched_ ? 1000 : (60 - now.time().second()) * 1000);
    } catch (const std::exception &) {
        // the next tick starts afresh
    }
    emit changed();
}

void Notifier::setWatched(bool on)
{
    if (on == watched_)
        return;
    // Switching off leaves the running interval alone; the next tick chooses the longer one, for
    // example 15 seconds when it comes at second 45.
    watched_ = on;
    if (on && Timer1.isEnabled())
        Timer1_Timer(); // the clock shown at once, and each second from here
}

// CityTime serves as the prayer's time here, since the message is built in the very minute in
// which the prayer falls due.
QString Notifier::PrayerText(const QString &prayer) const
{
    return country() + QLatin1Char('/') + city() + QStringLiteral(" Ruruz ") + prayer + QLatin1Char(' ') + CityTime
        + QStringLiteral(" Qibla ") + Qibla;
}

QString Notifier::DailyText() const
{
    return country() + QLatin1Char('/') + city() + QStringLiteral(" Fajer ") + RT[0] + QStringLiteral(" Sunrize ")
        + RT[5] + QStringLiteral(" Zuhr ") + RT[1] + QStringLiteral(" Asr ") + RT[2] + QStringLiteral(" Maghrib ")
        + RT[3] + QStringLiteral(" Isha ") + RT[4] + QStringLiteral(" Qibla ") + Qibla;
}

// Returns the row ids that run parallel to the queue, brought to its length first. An id of 0
// marks a message without an outbox row.
QList<qint64> &Notifier::ids(bool sms)
{
    // a queue changed without its rows (the tests fill them directly) holds no rows there
    QList<qint64> &list = sms ? idSMS_ : idEmail_;
    list.resize((sms ? qSMS : qEmail).size(), 0);
    return list;
}

void Notifier::enqueue(bool sms, const QString &text)
{
    // The ids are fetched before the text is appended. Fetched afterwards, the list would already
    // be padded for the new text, and the id appended below would be one too many.
    QList<qint64> &rows = ids(sms);
    qint64 id = 0;
    if (Outbox::Store *box = host_.outbox()) {
        if (!box->add(sms ? Outbox::Kind::SMS : Outbox::Kind::Email, text, Platform::clock().now(), &id)) {
            id = 0;
            Common::WriteLog(QStringLiteral("Email/SMS: a message could not be kept in the outbox: ") + box->error());
            // the log may fail as well (a full disk): the user is told, once until a message is
            // kept again. The message is still sent in this run.
            if (!outboxFailureTold_) {
                outboxFailureTold_ = true;
                const bool arabic = host_.arabic();
                host_.report(arabic ? QStringLiteral("الرسائل") : QStringLiteral("Email/SMS"),
                             (arabic ? QStringLiteral("تعذّر حفظ رسالة في قائمة الانتظار (%1)؛ سترسل في هذا التشغيل، "
                                                      "لكنها تضيع إن أُغلق البرنامج قبل إرسالها.")
                                     : QStringLiteral("A message could not be kept in the outbox (%1); it is sent in "
                                                      "this run, but lost if the program ends before it is sent."))
                                 .arg(box->error()));
            }
        } else {
            outboxFailureTold_ = false;
        }
    }
    (sms ? qSMS : qEmail).append(text);
    rows.append(id);
}

void Notifier::dequeue(bool sms, int at)
{
    QList<qint64> &rows = ids(sms);
    if (at < 0 || at >= rows.size())
        return;
    // Text and id leave together so that later positions still match. Only an id above 0 has a row
    // to remove from the outbox.
    const qint64 id = rows.takeAt(at);
    (sms ? qSMS : qEmail).removeAt(at);
    Outbox::Store *box = host_.outbox();
    if (id > 0 && box && !box->remove(id))
        Common::WriteLog(QStringLiteral("Email/SMS: a sent message could not leave the outbox: ") + box->error());
}

// Adds the pending rows whose ids are not in the queue yet, so it can be called again at any time
// without doubling a message.
void Notifier::TakeOutbox()
{
    Outbox::Store *box = host_.outbox();
    if (!box)
        return;
    bool added = false;
    for (const bool sms : {true, false}) {
        QList<qint64> &rows = ids(sms);
        for (const Outbox::Item &item : box->pending(sms ? Outbox::Kind::SMS : Outbox::Kind::Email)) {
            if (rows.contains(item.id))
                continue;
            (sms ? qSMS : qEmail).append(item.message);
            rows.append(item.id);
            added = true;
        }
    }
    if (added)
        emit changed();
}

// A kind beginning with an asterisk is a daily summary, any other is a prayer's name. Option 1
// takes prayers and option 2 the summary, separately for SMS and e-mail, so one call may fill both
// queues, one or neither.
void Notifier::QueueMessage(const QString &kind)
{
    const bool prayer = !kind.startsWith(QLatin1Char('*'));
    if (prayer && opSMS == 1)
        enqueue(true, PrayerText(kind));
    else if (kind == QLatin1String("*SMS") && opSMS == 2)
        enqueue(true, DailyText());
    if (prayer && opEmail == 1)
        enqueue(false, PrayerText(kind));
    else if (kind == QLatin1String("*Email") && opEmail == 2)
        enqueue(false, DailyText());
    emit changed();
}

// Target 1 is SMS, anything else e-mail. The text is queued whatever the options say, but still
// needs a recipient and an account or modem to be sent.
void Notifier::QueueTest(int target, const QString &text)
{
    enqueue(target == 1, text);
    emit changed();
}

// Removes every leading plus sign, so ++123 becomes 123; one inside the number stays.
void Notifier::txtMobile_LostFocus()
{
    while (txtMobile.startsWith(QLatin1Char('+')))
        txtMobile.remove(0, 1);
}

void Notifier::cmdDelMsgs_Click()
{
    // what the memos left meanwhile goes too: the user cleared what the window showed and more
    TakeOutbox();
    for (const bool sms : {true, false})
        while (!(sms ? qSMS : qEmail).isEmpty())
            dequeue(sms, 0);
    // The messages went one by one through dequeue so that their outbox rows went too; clearing
    // the lists alone would let the next TakeOutbox bring them back.
    SMSFailure.clear();
    EmailFailure.clear();
    emit changed();
}

void Notifier::Timer2_Timer()
{
    if (host_.closing()) {
        Timer2.setEnabled(false);
        return;
    }
    // A send may run the event loop while it waits, so this timer can fire again inside a pass. A
    // second pass would send the message that is still under way once more.
    if (pumping_)
        return;
    if (Timer2.interval() < PumpInterval)
        Timer2.setInterval(PumpInterval); // the first pass after the load was an early one
    pumping_ = true;
    // The modem needs no web account: with it connected the web user name and password are not
    // asked for (they are never overwritten for its sake either).
    const bool modem = direct_ && direct_->smsOK;
    if (!qSMS.isEmpty() && !txtMobile.trimmed().isEmpty() && (modem || webAccount())) {
        int i = 0;
        // After a success the next message slides into position i, so i moves only past a failure.
        // Of three messages with the second refused, the first and third are sent and the second
        // stays for the next pass.
        while (i < qSMS.size() && !host_.closing()) {
            const QString item = qSMS[i];
            if (SendSMS(item)) {
                // the queue may have changed while the send waited: remove this very item. The
                // row goes before anything else is done, so that a kill can send a message twice
                // only in the moment between the peer taking it and this removal
                const int at = i < qSMS.size() && qSMS[i] == item ? i : int(qSMS.indexOf(item));
                // The position is -1 when the message was cleared from the queue during the send;
                // then there is nothing left to remove.
                if (at >= 0)
                    dequeue(true, at);
                keepLastSent(true);
            } else {
                ++i;
            }
            emit changed();
        }
    }
    if (!qEmail.isEmpty() && !txtEmail.trimmed().isEmpty() && !txtSMTP.trimmed().isEmpty()) {
        int i = 0;
        while (i < qEmail.size() && !host_.closing()) {
            const QString item = qEmail[i];
            if (SendEmail(item)) {
                const int at = i < qEmail.size() && qEmail[i] == item ? i : int(qEmail.indexOf(item));
                if (at >= 0)
                    dequeue(false, at);
                keepLastSent(false);
            } else {
                ++i;
            }
            emit changed();
        }
    }
    pumping_ = false;
}

QString Notifier::stamp() const { return Platform::clock().now().toString(QStringLiteral(" yyyy-MM-dd HH:mm:ss")); }

bool Notifier::webAccount() const { return !txtUser.trimmed().isEmpty() && !txtPass.trimmed().isEmpty(); }

// The window gets the text that FailureText makes for the user's language, while the log keeps the
// English reason.
void Notifier::failed(bool sms, const QString &english)
{
    const QString text = FailureText(english, host_.arabic());
    (sms ? SMSFailure : EmailFailure) = text;
    (sms ? sSMS : sEmail) = Red;
    Common::WriteLog((sms ? QStringLiteral("SMS not sent: ") : QStringLiteral("Email not sent: ")) + english);
}

bool Notifier::SendSMS(const QString &text)
{
    try {
        // The modem goes first when it is connected, and its success ends the call without the web
        // service. An exception from either way becomes a failure of this message, so the pass
        // goes on with the next.
        if (direct_ && direct_->smsOK) {
            if (direct_->Send(txtMobile.trimmed(), text)) {
                SMSFailure.clear();
                return true;
            }
            failed(true, direct_->LastError);
            // a modem that is still there refused this message; one that went away during the
            // send leaves it to the web account, when there is one
            if (direct_->smsOK || !webAccount())
                return false;
        }
        sSMS = Yellow;
        emit changed();
        WebSmsRequest r;
        r.service = txtService.trimmed().isEmpty() ? host_.defaultSmsService() : txtService.trimmed();
        r.number = txtMobile.trimmed();
        r.user = txtUser.trimmed();
        r.password = txtPass.trimmed();
        r.text = text;
        r.proxyHost = host_.proxyHost();
        r.proxyPort = host_.proxyPort();
        // Checked before the web service is called, so that a message without a number or text
        // fails with its own reason.
        if (r.number.isEmpty() || text.trimmed().isEmpty()) {
            failed(true, r.number.isEmpty() ? QStringLiteral("no mobile number") : QStringLiteral("an empty message"));
            return false;
        }
        if (!web_.send(r)) {
            failed(true, web_.errorString());
            return false;
        }
        LastSMS = stamp();
        sSMS = Green;
        SMSFailure.clear();
        return true;
    } catch (const std::exception &e) {
        failed(true, QString::fromUtf8(e.what()));
        return false;
    }
}

bool Notifier::SendEmail(const QString &text)
{
    try {
        sEmail = Yellow;
        emit changed();
        MailMessage m;
        m.to = txtEmail.trimmed();
        // Without a sender address the recipient's own is used, so the message always has a From
        // when it has a To.
        m.from = txtSender.trimmed().isEmpty() ? m.to : txtSender.trimmed();
        m.subject = QStringLiteral("Qorvi - Rovuzu Times");
        m.text = text;
        if (!smtp_.send(txtSMTP, m)) {
            failed(false, smtp_.errorString());
            return false;
        }
        LastEmail = stamp();
        sEmail = Green;
        EmailFailure.clear();
        return true;
    } catch (const std::exception &e) {
        failed(false, QString::fromUtf8(e.what()));
        return false;
    }
}

// Written to the profile after each sent message, because Apply does not save these two stamps;
// Form_Load reads them back.
void Notifier::keepLastSent(bool sms)
{
    Platform::ProfileFile(profilePath())
        .write(Section, sms ? QStringLiteral("Last SMS") : QStringLiteral("Last Email"), sms ? LastSMS : LastEmail);
}

// Unloading is allowed when the program is closing or when both options are 0, since otherwise the
// timers are still needed to queue messages.
bool Notifier::CanUnload() { return host_.closing() || (opSMS == 0 && opEmail == 0); }

// Stops only the timers. A sending pass already under way goes on until its queues are done or
// host_.closing() becomes true, which it tests before each message.
void Notifier::Stop()
{
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
}

} // namespace Messaging
