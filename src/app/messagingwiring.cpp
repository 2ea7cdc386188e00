#include "app/messagingwiring.h"

#include "core/common.h"
#include "core/programstate.h"
#include "core/helpers/mirrors.h"
#include "core/msgbox.h"
#include "core/windows/formhelpers.h"
#include "engine/citysetup/cityhost.h"
#include "engine/citysetup/citystore.h"
#include "engine/windows/frmcitysetup.h"
#include "mainwindow/mainload.h"
#include "mainwindow/mainrules.h"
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

constexpr int NotifierSource = 5;

// The notifier's view of the program: the location tables, its own city store, the live
// settings and the report box.
class ProgramNotifierHost final : public Messaging::NotifierHost {
public:
    explicit ProgramNotifierHost(const Common::ProgramState &program) : program_(program)
    {
        store_.frmSource = NotifierSource;
    }

    bool closing() override { return program_.Closing; }
    bool arabic() override { return Settings::live().OpArabic.Value(); }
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
        q.prepare(QStringLiteral("SELECT ID FROM Countries WHERE Country = ?"));
        q.addBindValue(country);
        QList<qint64> ids;
        if (q.exec())
            while (q.next())
                ids << q.value(0).toLongLong();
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
        return store_.LoadCity(country, city) == CitySetup::LoadResult::Loaded;
    }
    Common::CityTexts cityTexts() override { return store_.texts(); }
    Common::CityRules &cityRules() override { return store_.rules(); }
    void showCity() override
    {
        if (program_.Closing)
            return;
        if (!cityWindow_)
            cityWindow_ = new frmCitySetup(NotifierSource);
        Common::ShowForm(cityWindow_);
        cityWindow_->store.RefreshDB();
        cityWindow_->showStore();
    }
    bool fixedTimes() override { return Settings::live().OpDB.Value(); }
    QString currentCountry() override { return Settings::live().cmbCountry.Text(); }
    QString currentCity() override { return Settings::live().cmbCity.Text(); }
    QString proxyHost() override { return Settings::live().txtIP.Text(); }
    QString proxyPort() override { return Settings::live().txtPort.Text(); }
    QList<std::array<QTime, 6>> calendarRows(qint64 country, int month, int day, bool &ok) override
    {
        QList<std::array<QTime, 6>> out;
        SqlCalendarTable table(QStringLiteral("cnDozade"));
        const QList<CalendarTable::Row> rows = table.rows(qint32(country), month, day, ok);
        for (const CalendarTable::Row &r : rows) {
            std::array<QTime, 6> t{};
            for (int i = 0; i < 6; ++i) {
                const QVariant &v = r[i];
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
    Outbox::Store *outbox() override { return &outbox_; }

private:
    const Common::ProgramState &program_;
    CitySetup::CityStore store_;
    Outbox::Store outbox_{QStringLiteral("cnDozade")}; // the main database's table
    QPointer<frmCitySetup> cityWindow_;
};

struct Messaging_ {
    const Common::ProgramState *program = nullptr;
    std::unique_ptr<ProgramNotifierHost> host;
    std::unique_ptr<Messaging::DirectSms> direct;
    std::unique_ptr<Messaging::Notifier> notifier;
    QPointer<Messaging::frmEmailSMS> window;
    QPointer<Messaging::frmDirectSMS> directWindow;
};

Messaging_ &state()
{
    // the messaging module's state, shared by its free functions and lambdas wired once per program
    static Messaging_ s;
    return s;
}

void OpenDirect()
{
    Messaging_ &s = state();
    if (!s.direct || s.program->Closing)
        return;
    if (!s.directWindow) {
        s.directWindow = new Messaging::frmDirectSMS(*s.direct);
        s.directWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    Common::ShowForm(s.directWindow);
}

void OpenNotifier()
{
    Messaging_ &s = state();
    if (!s.notifier || s.program->Closing)
        return;
    if (!s.window) {
        s.window = new Messaging::frmEmailSMS(*s.notifier);
        s.window->openTest = [](int target) {
            Messaging_ &st = state();
            if (st.notifier && !st.program->Closing)
                Common::ShowForm(new Messaging::frmSend(*st.notifier, target));
        };
        s.window->openDirect = [] { OpenDirect(); };
        s.window->openSignUp = [] {
            Messaging_ &st = state();
            if (!st.notifier)
                return;
            const QString service = st.notifier->txtService.trimmed().isEmpty() ? Common::GetMirrorSite(false)
                                                                                 : st.notifier->txtService.trimmed();
            const QString base = Messaging::WebSms::BaseAddress(service);
            if (!base.isEmpty())
                QDesktopServices::openUrl(QUrl(base + QStringLiteral("/Registration/Registration.asp")));
        };
    }
    Common::ShowForm(s.window);
}

} // namespace

Messaging::Notifier *ProgramNotifier()
{
    return state().notifier.get();
}

Messaging::DirectSms *ProgramDirectSms()
{
    return state().direct.get();
}

void WireMessaging(MainLoad::Sequence &mainLoad)
{
    // a program wired again in one process (the tests) starts with fresh objects
    Messaging_ &s = state();
    delete s.window.data();
    delete s.directWindow.data();
    s.notifier.reset();
    s.direct.reset();
    s.program = &mainLoad.state();
    s.host = std::make_unique<ProgramNotifierHost>(mainLoad.state());
    CitySetup::setSourceNames(
        NotifierSource, [] { return state().notifier ? state().notifier->country() : QString(); },
        [] { return state().notifier ? state().notifier->city() : QString(); });

    mainLoad.setAction(MainLoad::StepId::DirectSms, [] {
        Messaging_ &st = state();
        st.direct = std::make_unique<Messaging::DirectSms>();
        st.direct->Form_Load(); // connects when the settings ask for it
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::LoadSmsEmail, [] {
        Messaging_ &st = state();
        st.notifier = std::make_unique<Messaging::Notifier>(*st.host);
        st.notifier->setDirect(st.direct.get());
        st.notifier->Form_Load();
        return true;
    });
    // the program's end unloads the notifier whatever it has scheduled: its timers stop, its
    // windows go, and the modem's connection closes with the driver
    static bool connected = false;
    if (!connected && QCoreApplication::instance()) {
        connected = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
            Messaging_ &st = state();
            if (st.notifier)
                st.notifier->Stop();
            delete st.window.data();
            delete st.directWindow.data();
            st.notifier.reset();
            st.direct.reset();
        });
    }
    MainWindow::openers().set(QStringLiteral("frmEmailSMS"), [] { OpenNotifier(); });
    MainWindow::openers().set(QStringLiteral("frmDirectSMS"), [] { OpenDirect(); });
}

} // namespace App
