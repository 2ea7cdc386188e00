#include "app/quranwiring.h"

#include "app/programhosts.h"

#include "core/common.h"
#include "core/programstate.h"
#include "core/database/database.h"
#include "core/database/soratable.h"
#include "core/helpers/text.h"
#include "core/msgbox.h"
#include "core/uistate.h"
#include "core/windows/mbox.h"
#include "mainwindow/openers.h"
#include "platform/system/paths.h"
#include "platform/system/userstore.h"
#include "quran/windows/frmquran.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace App {

QString QuranAccessWord()
{
    return Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("QuranAccessWord"),
                                QString());
}

bool QuranHost::arabic() const { return Common::CurrentInterface().OpArabic; }

QString QuranHost::programFolder() const { return Platform::Paths::programFolder(); }

// The sura list loads once the start-up's missing-component check has queued its rows.
bool QuranHost::updatesChecked() const { return state_.UpdatesChecked; }

bool QuranHost::pagePicturesOpen() const { return databases_.cnQuranPIC.isOpen(); }

DataBase::Connection *QuranHost::holyQuran() const { return &databases_.cnHolyQuran; }

QString QuranHost::suraName(const QString &stored) const { return Common::Transliterate(stored); }

int QuranHost::verseCount(int sura) const { return databases_.soras.verseCount(sura); }

void QuranHost::openReader(int sura, int verse, bool pagePictures)
{
    if (readerAt_)
        readerAt_(sura, verse, pagePictures);
}

bool QuranHost::openUrl(const QUrl &url) { return QDesktopServices::openUrl(url); }

bool QuranHost::openWordDocument(const QString &file)
{
    for (const char *name : {"lowriter", "libreoffice", "soffice"}) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(name));
        if (!program.isEmpty())
            return QProcess::startDetached(program, {QStringLiteral("--view"), file});
    }
    return false;
}

void QuranHost::notice(const QString &prompt, int scheme, int buttons, int icon, const QString &title)
{
    MBoxMod::MBox(prompt, scheme, buttons, icon, title);
}

void QuranHost::report(const QString &prompt, const QString &title) { Common::ShowMsgBox(prompt, 0, title); }

namespace {
// The search window's text and host, and the search window made with them, which goes with them.
struct QuranOfProgram final : Wired {
    QuranOfProgram(DataBase::Databases &db, Common::ProgramState &s, Online::DownloadCall &download, ReaderAt readerAt)
        : databases(db), state(s), host(db, s, download, std::move(readerAt))
    {}
    ~QuranOfProgram() override { delete window.data(); }
    DataBase::Databases &databases;
    const Common::ProgramState &state;
    QuranHost host;
    Quran::QuranText text{nullptr};
    QPointer<frmQuran> window;

    Quran::QuranText &currentText()
    {
        // the Quran text's result sets are bound to its file, or to the main database without it;
        // an open window keeps its text object when the databases are opened again
        if (text.connection() != databases.rsQuran1.ActiveConnection)
            text.setConnection(databases.rsQuran1.ActiveConnection);
        return text;
    }
};
} // namespace

void WireQuranWindows(DataBase::Databases &databases, Common::ProgramState &state, Online::DownloadCall &download,
                      ReaderAt readerAt, ProgramHosts &hosts)
{
    // a window of an earlier wiring reads that wiring's text: it goes first
    delete frmQuran::instance();
    QuranOfProgram *quran = &hosts.make<QuranOfProgram>(databases, state, download, std::move(readerAt));
    hosts.openers().set(QStringLiteral("frmQuran"), [quran] {
        try {
            if (frmQuran *w = frmQuran::Open(quran->currentText(), quran->host, quran->state))
                quran->window = w;
        } catch (...) {
            // a window that cannot open leaves the caller as it was
        }
    });
}

} // namespace App
