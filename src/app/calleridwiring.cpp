#include "app/calleridwiring.h"

#include "callerid/cid.h"
#include "callerid/windows/frmcid.h"
#include "core/database/database.h"
#include "core/msgbox.h"
#include "core/playerstate.h"
#include "core/programstate.h"
#include "core/windows/formhelpers.h"
#include "mainwindow/mainload.h"
#include "mainwindow/mainrules.h"
#include "mainwindow/windows/frmmain.h"
#include "platform/numbers/numbers.h"
#include "platform/system/userstore.h"
#include "platform/windows/systray.h"
#include "scheduler/player.h"
#include "settings/setupmodel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QSerialPortInfo>

#include <algorithm>
#include <memory>

namespace App {

namespace {

class ProgramCallerIdHost final : public CallerId::CallerIdHost {
public:
    ProgramCallerIdHost(DataBase::Databases &db, frmMain *main, const Common::PlayerState &player)
        : db_(db), main_(main), player_(player)
    {
    }
    bool arabic() override { return Settings::live().OpArabic.Value(); }
    QString currentCountry() override { return Settings::live().cmbCountry.Text(); }
    QSqlDatabase database() override { return db_.cnDozade.db(); }
    void balloon(const QString &title, const QString &text) override
    {
        if (!main_)
            return;
        main_->tray().SetTrayIcon(mSystray::NIM_MODIFY, main_->chkMsg, main_->windowIcon(), QStringLiteral("Tip"),
                                  title, text, mSystray::NIIF_WARNING, 21, 5000);
    }
    bool playerBusy() override { return player_.PlayerBusy; }
    void play(const QString &file, int volume) override
    {
        frmPlayer::instance().Play(file, QString(), QString(), float(volume));
    }
    void report(const QString &title, const QString &text) override { Common::ShowMsgBox(text, 0, title); }
    bool askYesNo(const QString &prompt) override { return Common::ShowMsgBox(prompt, 4) == 6; }
    QStringList serialDevices() override
    {
        QStringList out;
        for (const QSerialPortInfo &p : QSerialPortInfo::availablePorts())
            out << p.systemLocation();
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    DataBase::Databases &db_;
    QPointer<frmMain> main_;
    const Common::PlayerState &player_;
};

struct CallerIdOfProgram {
    const Common::ProgramState *program = nullptr;
    std::unique_ptr<ProgramCallerIdHost> host;
    std::unique_ptr<CallerId::TapiLibrary> telephony;
    std::unique_ptr<CallerId::CidModel> model;
    QPointer<CallerId::frmCID> window;
};

CallerIdOfProgram &state()
{
    // the caller-id wiring's state, shared by its lambdas wired once per program
    static CallerIdOfProgram s;
    return s;
}

CallerId::CidModel &Loaded()
{
    CallerIdOfProgram &s = state();
    if (!s.model) {
        s.model = std::make_unique<CallerId::CidModel>(*s.host, *s.telephony);
        QObject::connect(s.model.get(), &CallerId::CidModel::popUpRequested, [] {
            OpenCallerId();
            if (CallerId::frmCID *w = state().window) {
                w->showNormal();
                w->raise();
                w->activateWindow();
            }
        });
        s.model->Form_Load();
    }
    return *s.model;
}

void Unload()
{
    CallerIdOfProgram &s = state();
    delete s.window.data();
    if (s.model)
        s.model->Form_Unload();
    s.model.reset();
}

} // namespace

CallerId::CidModel *ProgramCallerId()
{
    return state().model.get();
}

CallerId::frmCID *ProgramCallerIdWindow()
{
    return state().window.data();
}

void OpenCallerId()
{
    CallerIdOfProgram &s = state();
    if (!s.host || (s.program && s.program->Closing))
        return;
    CallerId::CidModel &m = Loaded();
    if (!s.window) {
        s.window = new CallerId::frmCID(m);
        s.window->setAttribute(Qt::WA_DeleteOnClose);
    }
    Common::ShowForm(s.window);
}

void WireCallerId(MainLoad::Sequence &mainLoad, DataBase::Databases &databases, frmMain *mainForm,
                  const Common::PlayerState &player)
{
    // a program wired again in one process (the tests) starts afresh
    Unload();
    CallerIdOfProgram &s = state();
    s.program = &mainLoad.state();
    s.host = std::make_unique<ProgramCallerIdHost>(databases, mainForm, player);
    s.telephony = CallerId::NoTelephony();
    mainLoad.setAction(MainLoad::StepId::CallerId, [] {
        const QString enabled = Platform::GetSetting(Platform::AppName, QStringLiteral("CIDOptions"),
                                                     QStringLiteral("Enabled"), QStringLiteral("0"));
        if (Common::Val(enabled) == 1)
            Loaded(); // watching starts with the program; the window shows when asked for
        return true;
    });
    // the signal is connected once, however often the wiring runs
    static bool connected = false;
    if (!connected && QCoreApplication::instance()) {
        connected = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { Unload(); });
        // an application that ends without its event loop's quit still closes the line first
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { Unload(); });
    }
    MainWindow::openers().set(QStringLiteral("frmCID"), [] { OpenCallerId(); });
}

} // namespace App
