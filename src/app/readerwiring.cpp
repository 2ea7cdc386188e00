#include "app/readerwiring.h"

#include "app/programhosts.h"
#include "app/schedulerwiring.h"
#include "mainwindow/windows/frmmain.h"
#include "scheduler/mainscheduler.h"
#include "core/database/database.h"
#include "core/database/recordset.h"
#include "core/database/soratable.h"
#include "core/helpers/mirrors.h"
#include "core/helpers/text.h"
#include "core/programstate.h"
#include "core/uistate.h"
#include "core/windows/mbox.h"
#include "mainwindow/openers.h"
#include "platform/numbers/numbers.h"
#include "platform/system/paths.h"
#include "platform/system/timerhub.h"
#include "platform/system/userstore.h"
#include "quran/windows/frmholyquran.h"
#include "scheduler/multimedia.h"
#include "scheduler/player.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

namespace App {

bool ReaderHostOfProgram::arabic() const { return Common::CurrentInterface().OpArabic; }

QString ReaderHostOfProgram::programFolder() const { return Platform::Paths::programFolder(); }

DataBase::Connection *ReaderHostOfProgram::holyQuran() const { return &databases_.cnHolyQuran; }

DataBase::Connection *ReaderHostOfProgram::quranPic() const { return &databases_.cnQuranPIC; }

DataBase::Connection *ReaderHostOfProgram::books() const { return &databases_.cnHadeeth; }

QStringList ReaderHostOfProgram::tafsirBooks() const { return databases_.soras.HadithBooks; }

Quran::QuranText *ReaderHostOfProgram::quranText() const
{
    // bound to the Quran-text file, or to the main database without it
    if (text_.connection() != databases_.rsQuran1.ActiveConnection)
        text_.setConnection(databases_.rsQuran1.ActiveConnection);
    return text_.connection() ? &text_ : nullptr;
}

QString ReaderHostOfProgram::suraName(int sura) const
{
    if (names_.isEmpty()) {
        // the stored names, so that the shown ones follow the interface language of the moment
        DataBase::Recordset rs;
        if (databases_.cnHolyQuran.isOpen()) {
            rs.ActiveConnection = &databases_.cnHolyQuran;
            rs.Open(QStringLiteral("SELECT SoraNo, SoraName AS Name FROM Soras ORDER BY SoraNo"));
        } else if (databases_.cnQuranPIC.isOpen()) {
            rs.ActiveConnection = &databases_.cnQuranPIC;
            rs.Open(QStringLiteral("SELECT SoraNo, SoraText AS Name FROM SoraNames ORDER BY SoraNo"));
        }
        names_ = QStringList(114, QString());
        for (; rs.isOpen() && !rs.isEOF(); rs.MoveNext()) {
            const int no = rs.Fields(QStringLiteral("SoraNo")).toInt();
            if (no >= 1 && no <= 114)
                names_[no - 1] = rs.Fields(QStringLiteral("Name")).toString();
        }
    }
    return sura >= 1 && sura <= 114 ? Common::Transliterate(names_[sura - 1]) : QString();
}

int ReaderHostOfProgram::verseCount(int sura) const { return databases_.soras.verseCount(sura); }

QString ReaderHostOfProgram::setting(const QString &key, const QString &fallback) const
{
    return Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), key, fallback);
}

void ReaderHostOfProgram::saveSetting(const QString &key, const QString &value)
{
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), key, value);
}

void ReaderHostOfProgram::Play(const QString &file) { scheduler_.player().Play(file, QString(), QString(), -1); }

void ReaderHostOfProgram::StopMP3() { scheduler_.player().StopMP3(); }

void ReaderHostOfProgram::PauseMP3() { scheduler_.player().PauseMP3(); }

void ReaderHostOfProgram::ResumeMP3() { scheduler_.player().ResumeMP3(); }

bool ReaderHostOfProgram::PlayerBusy() const { return scheduler_.player().state().PlayerBusy; }

bool ReaderHostOfProgram::PlayStopped() const { return scheduler_.player().state().PlayStopped; }

void ReaderHostOfProgram::setPlayStopped(bool on) { scheduler_.player().state().PlayStopped = on; }

void ReaderHostOfProgram::setQuranPlaying(bool on) { scheduler_.player().state().QuranPlaying = on; }

int ReaderHostOfProgram::playedPercent() const
{
    // the main window's percentage label reads the same two numbers
    auto &alias = scheduler_.player().PlayerAlias;
    const double length = modMultimedia::GetMediaLength(alias);
    if (!(length > 0))
        return 0;
    return std::clamp(static_cast<int>(Common::RoundHalfEven(modMultimedia::GetMediaPosition(alias) * 100.0 / length)),
                      0, 100);
}

void ReaderHostOfProgram::doEvents(int ms)
{
    if (ms > 0)
        Platform::TimerHub::instance().pause(ms);
    else
        Platform::TimerHub::instance().doEvents();
}

void ReaderHostOfProgram::status(const QString &text)
{
    // the scheduler's own status line, which its two-second tick shows again
    Label &line = scheduler_.scheduler().CurSettings;
    line.Caption = text;
    scheduler_.display().showStatus(line);
}

int ReaderHostOfProgram::ask(const QString &prompt, int scheme, int buttons, int icon, const QString &title)
{
    return MBoxMod::MBox(prompt, scheme, buttons, icon, title);
}

bool ReaderHostOfProgram::openUrl(const QString &url) { return QDesktopServices::openUrl(QUrl(url)); }

QString ReaderHostOfProgram::mirrorSite() const { return Common::GetMirrorSite(false); }

void ReaderHostOfProgram::offerPack(const QString &name) { Common::RunNeededFile(name, true); }

void ReaderHostOfProgram::openSearch() { openers_.open(QStringLiteral("frmQuran")); }

void ReaderHostOfProgram::offerTextRevision()
{
    state_.QuranNeedsFix = true;
    openSearch();
}

namespace {
// The reader's host and the reader window made with it, which goes with it.
struct ReaderHosts final : Wired {
    ReaderHosts(DataBase::Databases &databases, Common::ProgramState &state, SchedulerWiring &scheduler,
                const MainWindow::Openers &openers)
        : host(databases, state, scheduler, openers), state(state)
    {}
    ~ReaderHosts() override;
    frmHolyQuran *open();

    ReaderHostOfProgram host;
    const Common::ProgramState &state;
    QPointer<frmHolyQuran> window;
};

ReaderHosts::~ReaderHosts() { delete window.data(); }

frmHolyQuran *ReaderHosts::open()
{
    frmHolyQuran *w = frmHolyQuran::Open(host, state);
    if (!w)
        return nullptr;
    window = w;
    if (w->model().opDisplay == Quran::Display::None) {
        // a fresh reader shows the page pictures when they are there, else the verse's text
        w->model().opDisplay_Click(w->model().PictureMode ? 2 : 1);
        w->showModel();
    }
    return w;
}

// Shows the reader on the verse: on its page picture (as the search window's scanned-page view
// asks), or with the start pickers on it (as its recite command does).
void OpenReaderAt(ReaderHosts &reader, int sura, int verse, bool pagePictures)
{
    try {
        frmHolyQuran *w = reader.open();
        if (!w)
            return;
        Quran::ReaderModel &m = w->model();
        if (pagePictures) {
            if (m.opDisplay != Quran::Display::Page)
                m.opDisplay_Click(2);
            m.SetCurSora(sura, verse);
        } else {
            m.selectQSoras1(sura - 1);
            m.selectqAia1(verse - 1);
        }
        w->showModel();
    } catch (...) {
        // a window that cannot open leaves the caller as it was
    }
}
} // namespace

ReaderAt WireQuranReader(DataBase::Databases &databases, Common::ProgramState &state, SchedulerWiring &scheduler,
                         ProgramHosts &hosts)
{
    // a reader of an earlier wiring keeps that wiring's host: it goes first
    delete frmHolyQuran::instance();
    ReaderHosts *r = &hosts.make<ReaderHosts>(databases, state, scheduler, hosts.openers());
    hosts.openers().set(QStringLiteral("frmHolyQuran"), [r] {
        try {
            r->open();
        } catch (...) {
            // a reader that cannot open leaves the caller as it was
        }
    });
    // the completion prayer loads and shows the reader first
    hosts.openers().set(QStringLiteral("cmdDoaa_Click"), [r] {
        try {
            if (frmHolyQuran *w = r->open()) {
                w->model().cmdDoaa_Click();
                if (frmHolyQuran::instance() == w)
                    w->showModel();
            }
        } catch (...) {
            // a reader that cannot open leaves the caller as it was; the prayer is asked again
        }
    });
    return [r](int sura, int verse, bool pagePictures) { OpenReaderAt(*r, sura, verse, pagePictures); };
}

} // namespace App
