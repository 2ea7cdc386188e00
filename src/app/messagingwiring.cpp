/*
 * Ties the SMS and e-mail notifier and the modem's direct SMS to the program's load, scheduler,
 * city sources and window openers. WireMessaging makes one MessagingHosts, while two load steps
 * later create the DirectSms and then the Notifier inside it. The modem's step must run first,
 * because the notifier is handed whatever pointer exists at that moment. Until the steps have run,
 * and again after unload, the getters give null and the openers do nothing. Unloading happens at
 * the application's end and again when the hosts are destroyed.
 */
#include "app/messagingwiring.h"

#include "app/programhosts.h"
#include "app/schedulerwiring.h"
#include "core/common.h"
#include "core/programstate.h"
#include "core/helpers/mirrors.h"
#include "core/msgbox.h"
#include "core/windows/formhelpers.h"
#include "engine/citysetup/cityhost.h"
#include "engine/citysetup/citystore.h"
#include "engine/windows/frmcitysetup.h"
#include "mainwindow/mainload.h"
#include "mainwindow/openers.h"
#include "mainwindow/windows/frmmain.h"
#include "messaging/directsms.h"
#include "messaging/notifier.h"
#include "messaging/windows/frmdirectsms.h"
#include "messaging/windows/frmemailsms.h"
#include "messaging/windows/frmsend.h"
#include "scheduler/calendartable.h"
#include "settings/setupmodel.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QSqlQuery>
#include <QUrl>

#include <memory>

namespace App {

namespace {

// Identifies the notifier as a city source. The store, the city window and the registered source
// names all use this one number and must agree on it.
constexpr int NotifierSource = 5;

// The notifier's view of the program: the location tables, its own city store, the live
// settings and the report box.
class ProgramNotifierHost final : public Messaging::NotifierHost {
public:
    ProgramNotifierHost(const Common::ProgramState &program, const Settings::SetupModel &settings)
        : program_(program), settings_(settings)
    {
        store_.frmSource = NotifierSource;
    }

    bool closing() override { return program_.Closing; }
    bool arabic() override { return settings_.OpArabic.Value(); }
    // A query that fails gives an empty list, the same as a table without rows.
    QList<Country> countries() override
    {
        QList<Country> out;
        QSqlQuery q(CitySetup::HostDatabase());
        if (q.exec(QStringLiteral("SELECT Country, ID FROM Countries")))
            while (q.next())
                out.append({q.value(0).toString(), q.value(1).toLongLong()});
        return out;
    }
    QStringList cities(const QString &country) override
    {
        QStringList out;
        QSqlQuery q(CitySetup::HostDatabase());
        // The name is bound rather than joined into the text, so a country with an apostrophe in
        // it does not break the statement.
        q.prepare(QStringLiteral("SELECT ID FROM Countries WHERE Country = ?"));
        q.addBindValue(country);
        QList<qint64> ids;
        if (q.exec())
            while (q.next())
                ids << q.value(0).toLongLong();
        // The cities hang on the country's ID, so the name must lead to exactly one. Two rows with
        // the same name give two IDs and an empty list, rather than the cities of whichever came
        // first.
        if (ids.size() != 1)
            return out; // a name that is missing or not unique lists nothing
        q.prepare(QStringLiteral("SELECT City FROM Cities WHERE CountryID = ?"));
        q.addBindValue(ids.front());
        if (q.exec())
            while (q.next())
                out << q.value(0).toString();
        return out;
    }
    bool loadCity(const QString &country, const QString &city) override
    {
        if (country.isEmpty() || city.isEmpty())
            return false;
        // Only Loaded counts as success; each other result of the store becomes false.
        return store_.LoadCity(country, city) == CitySetup::LoadResult::Loaded;
    }
    Common::CityTexts cityTexts() override { return store_.texts(); }
    Common::CityRules &cityRules() override { return store_.rules(); }
    void showCity() override
    {
        if (program_.Closing)
            return;
        // The window is made at the first call and used again while it exists. The QPointer turns
        // null when it is destroyed, and the next call makes a new one. Refreshing and showing the
        // store is repeated at each call, also for a window that already stood.
        if (!cityWindow_)
            cityWindow_ = new frmCitySetup(NotifierSource);
        Common::ShowForm(cityWindow_);
        cityWindow_->store.RefreshDB();
        cityWindow_->showStore();
    }
    bool fixedTimes() override { return settings_.OpDB.Value(); }
    QString ishaDelay() override { return settings_.txtIshaDelay.Text(); }
    QString currentCountry() override { return settings_.cmbCountry.Text(); }
    QString currentCity() override { return settings_.cmbCity.Text(); }
    QString proxyHost() override { return settings_.txtIP.Text(); }
    QString proxyPort() override { return settings_.txtPort.Text(); }
    // Turns each calendar row into six times, in column order. Success is reported through ok,
    // which the table sets; an empty list alone does not tell a failure from a day without rows.
    QList<std::array<QTime, 6>> calendarRows(qint64 country, int month, int day, bool &ok) override
    {
        QList<std::array<QTime, 6>> out;
        SqlCalendarTable table(QStringLiteral("cnDozade"));
        const QList<CalendarTable::Row> rows = table.rows(qint32(country), month, day, ok);
        for (const CalendarTable::Row &r : rows) {
            std::array<QTime, 6> t{};
            for (int i = 0; i < 6; ++i) {
                const QVariant &v = r[i];
                // A column may arrive as a time, a date with time, or text. Text is cut to its
                // first five characters, so "05:12:00" becomes "05:12" and parses. Text that does
                // not fit gives an invalid QTime in its place; the row is kept and the other
                // columns do not shift.
                if (v.typeId() == QMetaType::QTime)
                    t[i] = v.toTime();
                else if (v.typeId() == QMetaType::QDateTime)
                    t[i] = v.toDateTime().time();
                else
                    t[i] = QTime::fromString(v.toString().left(5), QStringLiteral("HH:mm"));
            }
            out << t;
        }
        return out;
    }
    QString defaultSmsService() override { return Common::GetMirrorSite(false); }
    void report(const QString &title, const QString &text) override { Common::ShowMsgBox(text, 16, title); }
    // The store stays a member of this host, so the pointer is valid only while the host lives and
    // must not be deleted.
    Outbox::Store *outbox() override { return &outbox_; }

private:
    const Common::ProgramState &program_;
    // The settings are read at each call and not copied, so a change made by the user shows in the
    // next answer.
    const Settings::SetupModel &settings_;
    CitySetup::CityStore store_;
    Outbox::Store outbox_{QStringLiteral("cnDozade")}; // the main database's table
    QPointer<frmCitySetup> cityWindow_;
};

// The notifier, the modem's connection and their windows of one wiring.
struct MessagingHosts final : Wired {
    MessagingHosts(const Common::ProgramState &state, SchedulerWiring &scheduler, const Settings::SetupModel &settings)
        : program(state), scheduler(scheduler), host(state, settings)
    {}
    ~MessagingHosts() override;
    // the windows go, the timers stop, and the modem's connection closes with the driver
    void unload()
    {
        // Stopped first, so that its timers do not fire while the windows are being taken down. A
        // second call of unload finds null pointers throughout and does nothing.
        if (notifier)
            notifier->Stop();
        // Both windows were made with references to the notifier or the modem object, so they must
        // go before those do.
        delete window.data();
        delete directWindow.data();
        // The notifier was given the modem object's raw pointer, so it is released before that
        // object.
        notifier.reset();
        direct.reset();
    }
    void openDirect();
    void openNotifier();

    const Common::ProgramState &program;
    SchedulerWiring &scheduler; // outlives the hosts
    // Declared before the notifier, which is built on it: members are destroyed in reverse order,
    // so the host would outlast the notifier even without unload.
    ProgramNotifierHost host;
    std::unique_ptr<Messaging::DirectSms> direct;
    std::unique_ptr<Messaging::Notifier> notifier;
    QPointer<Messaging::frmEmailSMS> window;
    QPointer<Messaging::frmDirectSMS> directWindow;
    // the program's end unloads this wiring's objects while it stands
    QObject context;
};

MessagingHosts::~MessagingHosts()
{
    unload();
    // The scheduler outlives this object, and its getter holds this object's address. Left in
    // place, it would be called on a destroyed object.
    scheduler.setNotifier({});
    // the notifier's city source would read this wiring's notifier
    CitySetup::setSourceNames(NotifierSource, {}, {});
}

void MessagingHosts::openDirect()
{
    // Before the modem's load step and after unload there is no object to show, so the command
    // does nothing.
    if (!direct || program.Closing)
        return;
    if (!directWindow) {
        directWindow = new Messaging::frmDirectSMS(*direct);
        // Closing deletes the window and clears the QPointer, so the next opening builds a new
        // one.
        directWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    Common::ShowForm(directWindow);
}

void MessagingHosts::openNotifier()
{
    if (!notifier || program.Closing)
        return;
    // The three callbacks are set once, when the window is made; later openings show the same
    // window while it exists.
    if (!window) {
        window = new Messaging::frmEmailSMS(*notifier);
        window->openTest = [this](int target) {
            // Checked again here because the callback runs long after the window was made, when
            // the notifier may be gone or the program closing. Each call makes a new send window.
            if (notifier && !program.Closing)
                Common::ShowForm(new Messaging::frmSend(*notifier, target));
        };
        window->openDirect = [this] { openDirect(); };
        window->openSignUp = [this] {
            if (!notifier)
                return;
            // The service typed in the notifier wins; one that is empty or only spaces falls back
            // to the mirror site.
            const QString service = notifier->txtService.trimmed().isEmpty() ? Common::GetMirrorSite(false)
                                                                             : notifier->txtService.trimmed();
            const QString base = Messaging::WebSms::BaseAddress(service);
            // A service that yields no base address opens nothing.
            if (!base.isEmpty())
                QDesktopServices::openUrl(QUrl(base + QStringLiteral("/Registration/Registration.asp")));
        };
    }
    Common::ShowForm(window);
}

} // namespace

// Gives null when messaging is not wired, before its load step and after unload. The hosts keep
// ownership, so callers should ask again rather than keep the pointer.
Messaging::Notifier *ProgramNotifier(const ProgramHosts &hosts)
{
    const MessagingHosts *s = hosts.find<MessagingHosts>();
    return s ? s->notifier.get() : nullptr;
}

Messaging::DirectSms *ProgramDirectSms(const ProgramHosts &hosts)
{
    const MessagingHosts *s = hosts.find<MessagingHosts>();
    return s ? s->direct.get() : nullptr;
}

void WireMessaging(MainLoad::Sequence &mainLoad, SchedulerWiring &scheduler, ProgramHosts &hosts)
{
    MessagingHosts *s = &hosts.make<MessagingHosts>(mainLoad.state(), scheduler, hosts.settings());
    // A getter is passed, not a pointer, because the notifier does not exist until its load step
    // has run.
    scheduler.setNotifier([s] { return s->notifier.get(); });
    // Without a notifier both names are empty strings, so the city source can be asked at any time
    // while the hosts stand.
    CitySetup::setSourceNames(
        NotifierSource, [s] { return s->notifier ? s->notifier->country() : QString(); },
        [s] { return s->notifier ? s->notifier->city() : QString(); });

    mainLoad.setAction(MainLoad::StepId::DirectSms, [s] {
        s->direct = std::make_unique<Messaging::DirectSms>();
        s->direct->Form_Load(); // connects when the settings ask for it
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::LoadSmsEmail, [s] {
        s->notifier = std::make_unique<Messaging::Notifier>(s->host);
        // The modem object is handed over before Form_Load, so that the notifier already has it
        // while loading. The pointer is null if the modem's step has not run.
        s->notifier->setDirect(s->direct.get());
        s->notifier->Form_Load();
        return true;
    });
    // the program's end unloads the notifier whatever it has scheduled: its timers stop, its
    // windows go, and the modem's connection closes with the driver
    if (QCoreApplication::instance())
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &s->context,
                         [s] { s->unload(); });
    hosts.openers().set(QStringLiteral("frmEmailSMS"), [s] { s->openNotifier(); });
    hosts.openers().set(QStringLiteral("frmDirectSMS"), [s] { s->openDirect(); });
}

} // namespace App
