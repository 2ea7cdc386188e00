/*
 * Builds the caller-ID state on first need and ties its life to the program's. The start-up step,
 * the frmCID opener and the state's own pop-up request all end in one CallerIdHosts object, whose
 * loaded() creates the model once and whose open() puts a window over it. The model reaches
 * settings, database, tray, player and message boxes through the host object. Unloading runs at
 * quit, when the application object goes, or with the wiring itself, whichever comes first, and
 * may be repeated.
 */
#include "app/calleridwiring.h"

#include "app/programhosts.h"
#include "callerid/cid.h"
#include "callerid/windows/frmcid.h"
#include "core/database/database.h"
#include "core/msgbox.h"
#include "core/playerstate.h"
#include "core/programstate.h"
#include "core/windows/formhelpers.h"
#include "mainwindow/mainload.h"
#include "mainwindow/openers.h"
#include "mainwindow/windows/frmmain.h"
#include "platform/numbers/numbers.h"
#include "platform/system/userstore.h"
#include "platform/windows/systray.h"
#include "scheduler/player.h"
#include "settings/setupmodel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSerialPortInfo>

#include <algorithm>
#include <memory>

namespace App {

namespace {

// Settings and player flags are held by reference and read at each call, so a change shows at
// once; what is referred to must outlive this object.
class ProgramCallerIdHost final : public CallerId::CallerIdHost {
public:
    ProgramCallerIdHost(DataBase::Databases &db, frmMain *main, const Common::PlayerState &player, frmPlayer &sound,
                        const Settings::SetupModel &settings)
        : db_(db), main_(main), player_(player), sound_(sound), settings_(settings)
    {}
    bool arabic() override { return settings_.OpArabic.Value(); }
    QString currentCountry() override { return settings_.cmbCountry.Text(); }
    QSqlDatabase database() override { return db_.cnDozade.db(); }
    void balloon(const QString &title, const QString &text) override
    {
        // The main window may be null from the start or destroyed earlier; the guarded pointer
        // then reads null and the balloon is dropped.
        if (!main_)
            return;
        main_->setTrayIcon(mSystray::NIM_MODIFY, main_->windowIcon(), QStringLiteral("Tip"), title, text,
                           mSystray::NIIF_WARNING, 21, 5000);
    }
    bool playerBusy() override { return player_.PlayerBusy; }
    void play(const QString &file, int volume) override { sound_.Play(file, QString(), QString(), float(volume)); }
    void report(const QString &title, const QString &text) override { Common::ShowMsgBox(text, 0, title); }
    // An answer other than 6 counts as no.
    bool askYesNo(const QString &prompt) override { return Common::ShowMsgBox(prompt, 4) == 6; }
    QStringList serialDevices() override
    {
        QStringList out;
        for (const QSerialPortInfo &p : QSerialPortInfo::availablePorts())
            out << p.systemLocation();
        // Plain text order, not numeric: /dev/ttyS10 comes before /dev/ttyS2.
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    DataBase::Databases &db_;
    QPointer<frmMain> main_;
    const Common::PlayerState &player_;
    frmPlayer &sound_;
    const Settings::SetupModel &settings_;
};

// The caller-ID state, its host and its window of one wiring.
struct CallerIdHosts final : Wired {
    CallerIdHosts(const Common::ProgramState &state, DataBase::Databases &db, frmMain *main,
                  const Common::PlayerState &player, frmPlayer &sound, const Settings::SetupModel &settings)
        : program(state), host(db, main, player, sound, settings), telephony(CallerId::NoTelephony())
    {}
    ~CallerIdHosts() override;
    CallerId::CidModel &loaded();
    // the window goes and the line is closed
    void unload()
    {
        // The window was built on the model, so it goes first. Deleting it nulls the guarded
        // pointer, which makes a second call harmless.
        delete window.data();
        if (model)
            model->Form_Unload();
        model.reset();
    }
    void open();

    const Common::ProgramState &program;
    ProgramCallerIdHost host;
    // Declared before the model, which is built on it and on the host, so both outlast the model.
    std::unique_ptr<CallerId::TapiLibrary> telephony;
    std::unique_ptr<CallerId::CidModel> model;
    QPointer<CallerId::frmCID> window;
    // the program's end unloads this wiring's state while it stands
    QObject context;
};

CallerIdHosts::~CallerIdHosts() { unload(); }

CallerId::CidModel &CallerIdHosts::loaded()
{
    if (!model) {
        // Stored before Form_Load runs: a pop-up raised during loading comes back through open()
        // to loaded(), finds the model set and does not build a second one.
        model = std::make_unique<CallerId::CidModel>(host, *telephony);
        QObject::connect(model.get(), &CallerId::CidModel::popUpRequested, [this] {
            open();
            // Still null when open() refused because the program is closing.
            if (CallerId::frmCID *w = window) {
                w->showNormal();
                w->raise();
                w->activateWindow();
            }
        });
        model->Form_Load();
    }
    return *model;
}

void CallerIdHosts::open()
{
    // Without this, a late pop-up or command could build the model again after the quit had
    // unloaded it.
    if (program.Closing)
        return;
    CallerId::CidModel &m = loaded();
    if (!window) {
        window = new CallerId::frmCID(m);
        // Closing destroys the window only; the model stays loaded, and the next open() builds a
        // fresh window on it.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    Common::ShowForm(window);
}

} // namespace

// Only looks and never loads. The pointer is good until the next unload, so it should not be kept.
CallerId::CidModel *ProgramCallerId(const ProgramHosts &hosts)
{
    const CallerIdHosts *s = hosts.find<CallerIdHosts>();
    return s ? s->model.get() : nullptr;
}

CallerId::frmCID *ProgramCallerIdWindow(const ProgramHosts &hosts)
{
    const CallerIdHosts *s = hosts.find<CallerIdHosts>();
    return s ? s->window.data() : nullptr;
}

void WireCallerId(MainLoad::Sequence &mainLoad, DataBase::Databases &databases, frmMain *mainForm,
                  const Common::PlayerState &player, frmPlayer &sound, ProgramHosts &hosts)
{
    // The actions below capture this address, so they may run only while the hosts keep the
    // object.
    CallerIdHosts *s =
        &hosts.make<CallerIdHosts>(mainLoad.state(), databases, mainForm, player, sound, hosts.settings());
    mainLoad.setAction(MainLoad::StepId::CallerId, [s] {
        const QString enabled = Platform::GetSetting(Platform::AppName, QStringLiteral("CIDOptions"),
                                                     QStringLiteral("Enabled"), QStringLiteral("0"));
        // A missing setting reads as "0" and leaves the model unbuilt until the window is first
        // opened.
        if (Common::Val(enabled) == 1)
            s->loaded(); // watching starts with the program; the window shows when asked for
        return true;
    });
    if (QCoreApplication *app = QCoreApplication::instance()) {
        // With the context as receiver, the connection ends with the wiring, so a quit after that
        // cannot reach a destroyed object.
        QObject::connect(app, &QCoreApplication::aboutToQuit, &s->context, [s] { s->unload(); });
        // an application that ends without its event loop's quit still closes the line first
        QObject::connect(app, &QObject::destroyed, &s->context, [s] { s->unload(); });
    }
    hosts.openers().set(QStringLiteral("frmCID"), [s] { s->open(); });
}

} // namespace App
