#pragma once
// The notifier: the day's times of a chosen city by SMS and e-mail. It holds the [Messages]
// settings (members named after the window's controls), its own city (the city store of source
// 5) with that city's times and Qibla computed on the program's one road to the engine, the
// city's clock, the two outgoing queues and their 30-second pump, and the two senders. It runs
// whether its window is shown or not; the window only shows and edits it.
#include "core/database/outbox.h"
#include "engine/astronomy/cityparams.h"
#include "messaging/smtp.h"
#include "messaging/websms.h"
#include "platform/system/timerhub.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTime>

#include <array>
#include <optional>

namespace Messaging {

class DirectSms;

// What the notifier takes from the rest of the program; src/app implements it.
class NotifierHost {
public:
    virtual ~NotifierHost() = default;
    virtual bool closing() = 0;
    virtual bool arabic() = 0;
    struct Country {
        QString name;
        qint64 id = 0;
    };
    // The location tables: every country, and the cities of the one country of that name (none
    // when the name is missing or not unique).
    virtual QList<Country> countries() = 0;
    virtual QStringList cities(const QString &country) = 0;
    // The notifier's city store (source 5): loads the city; its boxes and its summer rules.
    virtual bool loadCity(const QString &country, const QString &city) = 0;
    virtual Common::CityTexts cityTexts() = 0;
    virtual Common::CityRules &cityRules() = 0;
    // Shows the city window on the notifier's city.
    virtual void showCity() = 0;
    // The settings: the fixed-times table in use, the Isha delay text, the program's current
    // city, the proxy.
    virtual bool fixedTimes() = 0;
    virtual QString ishaDelay() = 0;
    virtual QString currentCountry() = 0;
    virtual QString currentCity() = 0;
    virtual QString proxyHost() = 0;
    virtual QString proxyPort() = 0;
    // The fixed-times table's rows for the country and day, in the shown order (Fajer, Zuhr,
    // Asr, Maghrib, Isha, Sunrise; an invalid time for an empty cell); ok false on a failed read.
    virtual QList<std::array<QTime, 6>> calendarRows(qint64 country, int month, int day, bool &ok) = 0;
    // The web SMS service's address when none is set.
    virtual QString defaultSmsService() = 0;
    // A failure the user must see: a box with the title (interface language already chosen).
    virtual void report(const QString &title, const QString &text) = 0;
    // The table the queues are kept in, so that a queued message survives the end of the
    // program; null keeps them in memory only.
    virtual Outbox::Store *outbox() { return nullptr; }
};

class Notifier : public QObject {
    Q_OBJECT
public:
    // Colours of the state squares and labels, 0x00BBGGRR.
    static constexpr quint32 Yellow = 0x00FFFF, Green = 0x00C000, Red = 0x0000FF;

    Notifier(NotifierHost &host, QObject *parent = nullptr);
    ~Notifier() override;

    // The modem of the Direct SMS window; while it is connected SMS leave through it.
    void setDirect(DirectSms *direct) { direct_ = direct; }
    WebSms &webSms() { return web_; }
    SmtpClient &smtp() { return smtp_; }

    // ---- the window's state ------------------------------------------------------------------
    QList<NotifierHost::Country> cmbCountry1;
    int cmbCountry1Index = -1;
    QStringList cmbCity1;
    int cmbCity1Index = -1;
    QString txtUser, txtPass, txtMobile, txtSMSTime = QStringLiteral("10:00");
    QString txtEmail, txtSMTP, txtEmailTime = QStringLiteral("10:00");
    QString txtSender;          // the sender address of the e-mail (the recipient's when empty)
    QString txtService;         // the web SMS service's address (the default when empty)
    int opSMS = 0, opEmail = 0; // 0 "Do Not Send", 1 "Every Ruruz", 2 "Daily"
    QString LastSMS, LastEmail;
    quint32 sSMS = 0, sEmail = 0; // 0: no send yet
    std::array<QString, 6> RT;    // 0 Fajer, 1 Zuhr, 2 Asr, 3 Maghrib, 4 Isha, 5 Sunrise
    std::array<bool, 6> RTMarked{};
    QString Qibla;
    float QiblaAngle = 0;
    QString QiblaDir;
    QString CityTime; // the city minute last handled, "HH:mm"
    QString CurrentTime, CurrentDate;
    // The outgoing queues, oldest first. Each message is also a row of the outbox until it is
    // sent or cleared; change them only through the members below.
    QStringList qSMS, qEmail;
    // Why the last send of each queue failed, in the interface language (empty after a send).
    QString SMSFailure, EmailFailure;
    bool Loading = false;

    QString country() const;
    qint64 countryId() const;
    QString city() const;

    Platform::HubTimer Timer1{QStringLiteral("frmEmailSMS.Timer1")}; // city clock, 1 s
    Platform::HubTimer Timer2{QStringLiteral("frmEmailSMS.Timer2")}; // pump, 30 s
    static constexpr int PumpInterval = 30000;
    // Messages left waiting by the last run go out this soon after the load.
    static constexpr int FirstPumpDelay = 3000;

    // ---- behaviour ---------------------------------------------------------------------------
    // Reads [Messages], lists the countries, selects the city, computes its times and starts the
    // two timers.
    void Form_Load();
    void cmbCountry1_Click();
    void cmbCity1_Click();
    // Selects the first entry equal to text; false (selection kept) when there is none.
    bool SelectCountry(const QString &text);
    bool SelectCity(const QString &text);
    // Saves [Messages] (the password into the secret store); false, reported as "SMS Apply",
    // when something could not be saved.
    bool Apply();
    void GetCityTimes(bool trigger);
    // The city's clock now: the machine's UTC time moved to the city's offset and summer time.
    QDateTime CityNow();
    void Timer1_Timer();
    // Whether the city's clock is on the screen. Unseen, the clock is read once a minute, which
    // is all the daily times and the prayer texts need; seen, it ticks each second again and
    // is brought up to date at once.
    void setWatched(bool on);
    bool watched() const { return watched_; }
    void Timer2_Timer();
    void QueueMessage(const QString &kind);
    // The test window's text, unchanged: target 1 the SMS queue, any other the e-mail queue.
    void QueueTest(int target, const QString &text);
    // Takes the messages waiting in the outbox that the queues do not hold yet (left by the last
    // run, or added by the memos), oldest first.
    void TakeOutbox();
    void txtMobile_LostFocus();
    // Clears both queues and their outbox rows.
    void cmdDelMsgs_Click();
    // The notifier's city in the city window.
    void cmdCity_Click() { host_.showCity(); }
    // A send that succeeded sets LastSMS / LastEmail; keepLastSent stores it once the message
    // has left the outbox.
    bool SendSMS(const QString &text);
    bool SendEmail(const QString &text);
    // The window may unload only when nothing is scheduled, or once the program is closing.
    bool CanUnload();
    // Stops both timers (the program's end).
    void Stop();

    // The texts of the scheduled messages.
    QString PrayerText(const QString &prayer) const;
    QString DailyText() const;
    // The leading number of an option text, rounded; outside 0-2 gives 0.
    static int OptionOf(const QString &text);
    // The key of the password in the secret store.
    static QString PasswordKey();

signals:
    // Something the window shows has changed.
    void changed();

private:
    // The stored password could not be read (the secret store did not answer): an empty box
    // at Apply leaves it where it is
    bool passUnread_ = false;
    // The city's six times of `day` (shown order) and the status mask of the calculation.
    std::array<QTime, 6> cityTimes(const Common::CityParams &p, const QDate &day, std::int16_t &status);
    QString profilePath() const;
    QString stamp() const;
    void enqueue(bool sms, const QString &text);
    void dequeue(bool sms, int at);
    void keepLastSent(bool sms);
    QList<qint64> &ids(bool sms);
    void failed(bool sms, const QString &english);
    bool webAccount() const;
    bool pumping_ = false;
    bool outboxFailureTold_ = false;
    NotifierHost &host_;
    DirectSms *direct_ = nullptr;
    WebSms web_;
    SmtpClient smtp_;
    std::array<QTime, 6> times_{};  // shown order
    QList<qint64> idSMS_, idEmail_; // the outbox row of each queued message (0: none)
    bool watched_ = false;
};

// Where the password is kept, for the box it is typed in: empty while the desktop's secret
// store keeps it, else the file and, when the store did not answer, that it did not.
QString PasswordPlaceText(bool arabic);

} // namespace Messaging
