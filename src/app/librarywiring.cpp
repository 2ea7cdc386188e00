/*
 * Opens the dictionary and books windows for the rest of the program and answers what they ask of
 * it. The main window's commands, the automation's word look-up and the returned request function
 * all lead to one LibraryHosts object, which opens the windows with its own host and with database
 * handles fetched at each opening. The host serves message boxes, links, the mirror, the interface
 * language, the "not installed" texts and the voice. The windows keep using that host, so they
 * must be gone before it is. The databases and look-ups are only borrowed and have to outlive the
 * wiring.
 */
#include "app/librarywiring.h"

#include "app/programhosts.h"
#include "core/helpers/notinstalled.h"
#include "core/common.h"
#include "core/database/database.h"
#include "core/database/lookup.h"
#include "core/helpers/mirrors.h"
#include "core/log.h"
#include "core/uistate.h"
#include "core/windows/mbox.h"
#include "library/libraryhost.h"
#include "library/windows/frmdictionary.h"
#include "library/windows/frmhadeeth.h"
#include "mainwindow/openers.h"
#include "media/windows/frmweb.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>

#include <memory>

#ifdef ROVUZU_HAVE_SPEECH
#include <QTextToSpeech>
#endif

namespace App {

namespace {

#ifdef ROVUZU_HAVE_SPEECH
// A voice whose engine may be missing: the methods that need one call ensure() first and then
// still test tts_, which stays null when the system offers no engine.
class SystemVoice : public Library::Voice {
public:
    bool available() const override
    {
        ensure();
        return tts_ && tts_->state() != QTextToSpeech::Error;
    }
    // The names come in the order of availableVoices(), the same list that setVoice() indexes;
    // without an engine the list is empty.
    QStringList voices() const override
    {
        ensure();
        QStringList out;
        if (tts_)
            for (const QVoice &v : tts_->availableVoices())
                out << v.name();
        return out;
    }
    void setVoice(int index) override
    {
        ensure();
        if (!tts_)
            return;
        const QList<QVoice> v = tts_->availableVoices();
        // An index past the end wraps round: with 3 voices, index 7 picks voice 1. A negative
        // index, or an empty list, which would make the remainder divide by zero, leaves the voice
        // as it was.
        if (!v.isEmpty() && index >= 0)
            tts_->setVoice(v[index % v.size()]);
    }
    void say(const QString &text) override
    {
        ensure();
        if (tts_ && tts_->state() != QTextToSpeech::Error)
            tts_->say(text);
    }
    // Does not call ensure(): an engine that was never made cannot be speaking, and asking should
    // not start one.
    bool speaking() const override { return tts_ && tts_->state() == QTextToSpeech::Speaking; }

private:
    // Const, because available() and voices() are const and may be the first to need the engine;
    // this is why both members are mutable.
    void ensure() const
    {
        if (made_)
            return;
        // Set before the attempt, so that a missing engine is looked for and logged once, not at
        // each call.
        made_ = true;
        if (QTextToSpeech::availableEngines().isEmpty()) {
            Common::WriteLog(QStringLiteral("Speaking character: no text-to-speech engine, the character is silent"));
            return;
        }
        tts_ = std::make_unique<QTextToSpeech>();
        // A failed engine is kept, so a non-null tts_ does not mean it can speak; available() and
        // say() check its state again.
        if (tts_->state() == QTextToSpeech::Error)
            Common::WriteLog(QStringLiteral("Speaking character: the speech engine failed (") + tts_->errorString()
                             + QStringLiteral("), the character is silent"));
    }
    mutable bool made_ = false;
    mutable std::unique_ptr<QTextToSpeech> tts_;
};
#endif

class ProgramLibraryHost : public Library::LibraryHost {
public:
    int box(const QString &prompt, int buttons, const QString &title) override
    {
        // An empty title is passed on as a null string, so both kinds of empty title reach MBox
        // alike.
        return MBoxMod::MBox(prompt, 7, buttons, 9, title.isEmpty() ? QString() : title);
    }
    void openUrl(const QString &url) override { QDesktopServices::openUrl(QUrl(url)); }
    void showInWebView(const QString &file) override
    {
        // The function handed over holds this host, so it may be called only while the host lives.
        frmWeb::Navigate([this](const QString &url) { openUrl(url); }, file);
    }
    QString mirrorSite() override { return Common::GetMirrorSite(); }
    bool arabic() override { return Common::CurrentInterface().OpArabic; }
    QString booksNotInstalled(bool brief) override
    {
        return brief ? Common::NotInstalledShort(Common::Missing::Books, arabic())
                     : Common::NotInstalledText(Common::Missing::Books, arabic());
    }
    QString dictionaryNotInstalled() override
    {
        return Common::NotInstalledText(Common::Missing::Dictionary, arabic());
    }
    // The pointer stays owned by this host, and it is null in a build without speech, so callers
    // have to test it.
    Library::Voice *voice() override
    {
#ifdef ROVUZU_HAVE_SPEECH
        // its engine is made on first use and kept: the dictionary asks for the voice each time it speaks
        return &voice_;
#else
        // the missing voice is logged once per program
        if (!saidSilent_) {
            saidSilent_ = true;
            Common::WriteLog(
                QStringLiteral("Speaking character: built without text-to-speech, the character is silent"));
        }
        return nullptr;
#endif
    }

private:
#ifdef ROVUZU_HAVE_SPEECH
    SystemVoice voice_;
#else
    bool saidSilent_ = false;
#endif
};

// Closing either window lets the main window's hide timer start again.
template <typename W>
W *watched(W *w)
{
    // The property marks a window already connected. Opening can hand back the same window again,
    // and a second connection would restart the timer twice when it is destroyed. A null window
    // passes through untouched.
    if (w && !w->property("hideTimerWatched").toBool()) {
        w->setProperty("hideTimerWatched", true);
        QObject::connect(w, &QObject::destroyed, [] { Common::RestartHideTimer(); });
    }
    return w;
}

// The windows' databases, and the dictionary window as the automation's word look-up reaches it.
struct LibraryHosts;

// The automation's word look-up ends in the dictionary window.
class DictionaryWindow : public DataBase::Dictionary {
public:
    explicit DictionaryWindow(LibraryHosts &library) : library_(library) {}
    void show() override;
    bool ready() override { return frmDictionary::instance() && frmDictionary::instance()->frmReady; }
    void search(const QString &word, int direction) override;
    void bringToFront() override
    {
        if (frmDictionary *w = frmDictionary::instance()) {
            // Changing a window flag hides a visible widget in Qt, so show() has to follow before
            // the window is raised and activated.
            w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            w->show();
            w->raise();
            w->activateWindow();
        }
    }

private:
    LibraryHosts &library_;
};

struct LibraryHosts final : Wired {
    LibraryHosts(DataBase::Databases &databases, DataBase::Lookups &lookups) : databases(databases), lookups(lookups) {}
    ~LibraryHosts() override;

    QSqlDatabase stories() const { return databases.cnStories.db(); }
    // the books database as it is now: one copied in since the start is opened here
    QSqlDatabase books() const
    {
        databases.OpenHadeethIfAdded();
        return databases.cnHadeeth.db();
    }
    frmDictionary *openDictionary()
    {
        dictionaryWindow = watched(frmDictionary::Open(host, stories(), books()));
        return dictionaryWindow;
    }
    frmHadeeth *openBooks()
    {
        booksWindow = watched(frmHadeeth::Open(host, books()));
        return booksWindow;
    }

    DataBase::Databases &databases;
    DataBase::Lookups &lookups;
    ProgramLibraryHost host;
    // Lent to the look-ups by WireLibrary and withdrawn in the destructor.
    DictionaryWindow dictionary{*this};
    // the windows made with host: they go with it
    QPointer<frmDictionary> dictionaryWindow;
    // A QPointer turns null when its window is destroyed, so the destructor does not delete a
    // closed window a second time.
    QPointer<frmHadeeth> booksWindow;
};

LibraryHosts::~LibraryHosts()
{
    // Withdrawn only if it is still the installed one, so that a dictionary set by someone else in
    // the meantime stays in place.
    if (lookups.dictionary() == &dictionary)
        lookups.setDictionary(nullptr);
    // Deleted in the destructor's body, while host is still alive: the members are destroyed only
    // after it.
    delete dictionaryWindow.data();
    delete booksWindow.data();
}

void DictionaryWindow::show() { library_.openDictionary(); }

void DictionaryWindow::search(const QString &word, int direction)
{
    // Opens the window if needed. The dictionary, chosen by direction as a list index, and the
    // word are set first, because the click takes no arguments.
    frmDictionary *w = library_.openDictionary();
    w->cmbDictionary->setCurrentIndex(direction);
    w->txtSearch->setText(word);
    w->cmdSearch_Click();
}

} // namespace

std::function<void(const QString &)> WireLibrary(DataBase::Databases &databases, ProgramHosts &hosts,
                                                 DataBase::Lookups &lookups)
{
    // windows of an earlier wiring keep that wiring's host: they go first
    delete StandingWindow<frmDictionary>();
    delete StandingWindow<frmHadeeth>();
    // The functions below capture this object's address, so they may run only as long as it
    // exists.
    LibraryHosts &w = hosts.make<LibraryHosts>(databases, lookups);
    hosts.openers().set(QStringLiteral("frmDictionary"), [w = &w] { w->openDictionary(); });
    hosts.openers().set(QStringLiteral("frmHadeeth"), [w = &w] { w->openBooks(); });
    lookups.setDictionary(&w.dictionary);
    // Unlike DictionaryWindow::search, this sets the language list and leaves the chosen
    // dictionary alone, then brings the window to the front once the search has been started.
    return [library = &w](const QString &text) {
        frmDictionary *window = library->openDictionary();
        window->cmbLanguage->setCurrentIndex(1);
        window->txtSearch->setText(text);
        window->cmdSearch_Click();
        library->dictionary.bringToFront();
    };
}

} // namespace App
