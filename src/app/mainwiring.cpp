#include "app/mainwiring.h"

#include "app/citywiring.h"
#include "app/programhosts.h"
#include "app/schedulerwiring.h"
#include "core/common.h"
#include "core/msgbox.h"
#include "platform/numbers/numbers.h"
#include "core/database/database.h"
#include "platform/system/internet.h"
#include "core/log.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "engine/citysetup/controls.h"
#include "engine/citysetup/controls.h"
#include "mainwindow/mainload.h"
#include "mainwindow/desktopentries.h"
#include "mainwindow/openers.h"
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/windows/mainstartup.h"
#include "platform/devices/mixer.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "settings/services.h"
#include "settings/setupmodel.h"
#include "settings/windows/frmsetup.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace App {

namespace {
// The live settings as the main window uses them; made with the main window and ended with it.
class MainSettings final : public QObject, public MainWindow::SettingsHost {
public:
    MainSettings(frmMain *f, Settings::SetupModel &settings) : QObject(f), settings_(settings) {}
    bool optionsCheck() override { return OptionsCheck(settings_); }
    QString mirrorSite() override { return settings_.MirrorSite(); }
    void setLanguageOption(bool arabic) override
    {
        if (arabic)
            settings_.OpArabic.setValue(true);
        else
            settings_.OpEnglish.setValue(true);
    }
    bool showTips() override { return settings_.chkTips.Value() == 1; }
    bool isOnline(QString &description) override { return CheckiNet::isOnline(description); }

private:
    Settings::SetupModel &settings_;
};

// The main database's Pictures table, read row by row in its stored order.
class DatabasePictures final : public MainWindow::PictureSource {
public:
    explicit DatabasePictures(DataBase::Connection &cn) : cn_(cn) {}
    int count() override
    {
        if (!cn_.isOpen())
            return 0;
        QSqlQuery q(cn_.db());
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM Pictures")) || !q.next())
            return 0;
        return q.value(0).toInt();
    }
    bool row(int index, QByteArray &img, QString &arabicName, QString &englishName, QString &error) override
    {
        QSqlQuery q(cn_.db());
        q.prepare(QStringLiteral("SELECT img, ArabicName, EnglishName FROM Pictures ORDER BY rowid LIMIT 1 OFFSET ?"));
        q.addBindValue(index);
        if (!q.exec() || !q.next()) {
            error = q.lastError().text();
            return false;
        }
        img = q.value(0).toByteArray();
        arabicName = q.value(1).toString();
        englishName = q.value(2).toString();
        return true;
    }

private:
    DataBase::Connection &cn_;
};

// The end of the running program; made with the main window and ended with it.
class MainEnd final : public QObject, public MainWindow::ProgramEnd {
public:
    MainEnd(frmMain *f, volatile std::sig_atomic_t *stopFlag, Common::ProgramState &state, SchedulerWiring &scheduler)
        : QObject(f), stopFlag_(stopFlag), state_(state), scheduler_(scheduler)
    {}
    // a terminate signal is an exit path like the others: it sets Closing, so that every wait
    // (a sound playing, a start-up step) ends at once, and the tick then unloads the window
    bool stopRequested() override
    {
        const bool stop = stopFlag_ && *stopFlag_ != 0;
        if (stop)
            state_.Closing = true;
        return stop;
    }
    void stopTimers() override { scheduler_.stopTimers(); }
    void stopPlayer() override { Settings::player().stopPlayer(); }
    void closeMixer() override { MixerModule::CloseMixer(); }
    void closeDatabases() override
    {
        for (const QString &name : QSqlDatabase::connectionNames())
            QSqlDatabase::database(name, false).close();
    }
    // the automation's slot stays with its owner, the automation wiring, until main ends
    void closeMailslot() override {}
    void endProcess() override { QCoreApplication::exit(0); }

private:
    volatile std::sig_atomic_t *stopFlag_;
    Common::ProgramState &state_;
    SchedulerWiring &scheduler_;
};

// The main window as the window kit reaches it; made with the window and gone with it, so that
// a balloon or box after the window's unload finds no main window rather than a dead one.
class MainLink final : public QObject, public Common::MainWindowLink {
public:
    MainLink(frmMain *f, SchedulerWiring &scheduler) : QObject(f), f_(f), scheduler_(scheduler)
    {
        Common::install(this);
    }
    ~MainLink() override
    {
        if (Common::mainWindowLink() == this)
            Common::install(static_cast<Common::MainWindowLink *>(nullptr));
    }
    // the window's "On Top" command where one is wired; without it the flag alone is cleared
    void mOnTop_Click() override
    {
        if (!f_->openers().open(QStringLiteral("mOnTop_Click")))
            Common::AlwaysOnTop = false;
    }
    // the repeating wake-up call is the scheduler's as much as the window's
    void setSohourTime(bool on) override
    {
        scheduler_.scheduler().SohourTime = on;
        f_->SohourTime = on;
    }
    bool hasTips() override { return f_->hasTips(); }
    void checkTip() override { f_->checkTip(); }

private:
    frmMain *f_;
    SchedulerWiring &scheduler_;
};
} // namespace

frmMain *WireMainWindow(MainLoad::Sequence &mainLoad, const QStringList &args, volatile std::sig_atomic_t *stopFlag,
                        DataBase::Databases &databases, mSystray::Tray &tray, SchedulerWiring &scheduler,
                        ProgramHosts &hosts)
{
    Settings::SetupModel &settings = hosts.settings();
    MainWindow::Openers &openers = hosts.openers();
    auto *f = new frmMain(Platform::TimerHub::instance(), openers);
    f->setTray(&tray);
    f->setSettingsHost(new MainSettings(f, settings));
    f->setProgramState(&mainLoad.state());
    f->setProgramEnd(new MainEnd(f, stopFlag, mainLoad.state(), scheduler));
    new MainLink(f, scheduler);

    // the settings window, loaded hidden by the start-up
    openers.set(QStringLiteral("frmSetup"), [] {
        if (frmSetup::instance())
            Common::ShowForm(frmSetup::instance());
    });
    // continuous random Quran: the settings box's own click does the rest
    openers.set(QStringLiteral("ReadQuranRandom"),
                [f, &settings] { settings.chkReadQuran.setValue(f->playerState().ReadQuranRandom ? 0 : 1); });
    // azkar reminders on and off: only the live setting changes. The setting says which: the
    // menu has flipped its check mark before this runs, so the mark cannot tell
    openers.set(QStringLiteral("Azkar"), [f, &settings] {
        const bool on = Common::BoxNumber(settings.txtAzkar.Text()) != 0;
        if (on) {
            settings.txtAzkar.setText(QStringLiteral("0"));
        } else {
            settings.txtAzkar.setText(QString::number(f->AzkarMinutes));
        }
        f->setMenuChecked(QStringLiteral("mAzkar"), !on);
    });

    // the window's own commands of the menu, the mute button and the speakers
    openers.set(QStringLiteral("mOnTop_Click"), [f] { f->mOnTop_Click(); });
    openers.set(QStringLiteral("mnMute_Click"), [f] { f->mnMute_Click(); });
    openers.set(QStringLiteral("frmAbout"), [f] { f->ShowAbout(); });
    // the menu command says what it did; start-up's own run stays silent
    openers.set(QStringLiteral("FixShortcuts"), [f] {
        const bool placed = f->FixShortcuts();
        const bool arabic = Common::CurrentInterface().OpArabic;
        Common::ShowMsgBox(placed ? (arabic ? QStringLiteral("وضع مختصر البرنامج على سطح المكتب وفي التشغيل التلقائي.")
                                            : QStringLiteral("The program's shortcuts are on the desktop and in the "
                                                             "programs started with the session."))
                                  : (arabic ? QStringLiteral("لم يمكن وضع مختصرات البرنامج.")
                                            : QStringLiteral("The program's shortcuts could not be placed.")),
                           placed ? 64 : 48, QStringLiteral("Fix Shortcuts"));
    });
    QObject::connect(f, &QObject::destroyed, [&openers] {
        for (const char *name : {"mOnTop_Click", "mnMute_Click", "frmAbout", "FixShortcuts"})
            openers.remove(QString::fromLatin1(name));
    });

    MainWindow::PutWindowSteps(mainLoad, *f, args);
    // the slideshow reads the main database's pictures from here on and runs for the whole run
    auto *pictures = new DatabasePictures(databases.cnDozade);
    QObject::connect(f, &QObject::destroyed, [pictures] { delete pictures; });
    mainLoad.setAction(MainLoad::StepId::ReadPictures, [f, pictures] {
        f->setPictureSource(pictures);
        f->Timer3.setEnabled(true);
        return true;
    });
    // the slideshow's seconds on their slider, as Rovuzu.ini gives them
    mainLoad.setAction(MainLoad::StepId::ReadIni, [f] {
        const QString text = Platform::ProfileFile(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")))
                                 .read(QStringLiteral("Setup"), QStringLiteral("Show Interval"), QStringLiteral("5"))
                                 .trimmed();
        // a value outside the slider's range takes its nearest end
        f->setSlideSeconds(static_cast<int>(Common::RoundHalfEven(Common::BoxNumber(text))));
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::Azkar, [f, &settings] {
        bool ok = false;
        const int minutes = settings.txtAzkar.Text().trimmed().toInt(&ok);
        if (ok && minutes != 0) {
            f->AzkarMinutes = minutes;
            f->setMenuChecked(QStringLiteral("mAzkar"), true);
        } else {
            f->AzkarMinutes = 1;
            f->setMenuChecked(QStringLiteral("mAzkar"), false);
        }
        return true;
    });
    // the opening sound, unless an automation client started the program
    mainLoad.setAction(MainLoad::StepId::Bismillah, [f, &settings] {
        if (f->programState().StartedByCOM)
            return true; // a client's start stays silent
        Common::ShowStatus(QStringLiteral("Bismillah"));
        if (settings.chkBasmala.Value() == 1)
            f->timesHost().play(Platform::Paths::inProgram(QStringLiteral("a.mp3")), MainWindow::BismillahStart(),
                                QString(), -1);
        return true;
    });
    return f;
}

} // namespace App
