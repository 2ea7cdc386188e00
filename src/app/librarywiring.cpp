#include "app/librarywiring.h"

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
#include "mainwindow/mainrules.h"
#include "media/windows/frmweb.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>

#ifdef ROVUZU_HAVE_SPEECH
#include <QTextToSpeech>
#endif

namespace App {

namespace {

#ifdef ROVUZU_HAVE_SPEECH
class SystemVoice : public Library::Voice {
public:
    bool available() const override
    {
        ensure();
        return tts_ && tts_->state() != QTextToSpeech::Error;
    }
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
        if (!v.isEmpty() && index >= 0)
            tts_->setVoice(v[index % v.size()]);
    }
    void say(const QString &text) override
    {
        ensure();
        if (tts_ && tts_->state() != QTextToSpeech::Error)
            tts_->say(text);
    }
    bool speaking() const override { return tts_ && tts_->state() == QTextToSpeech::Speaking; }

private:
    void ensure() const
    {
        if (made_)
            return;
        made_ = true;
        if (QTextToSpeech::availableEngines().isEmpty()) {
            Common::WriteLog(QStringLiteral("Speaking character: no text-to-speech engine, the character is silent"));
            return;
        }
        tts_ = new QTextToSpeech;
        if (tts_->state() == QTextToSpeech::Error)
            Common::WriteLog(QStringLiteral("Speaking character: the speech engine failed (") + tts_->errorString()
                             + QStringLiteral("), the character is silent"));
    }
    mutable bool made_ = false;
    mutable QTextToSpeech *tts_ = nullptr;
};
#endif

class ProgramLibraryHost : public Library::LibraryHost {
public:
    int box(const QString &prompt, int buttons, const QString &title) override
    {
        return MBoxMod::MBox(prompt, 7, buttons, 9, title.isEmpty() ? QString() : title);
    }
    void openUrl(const QString &url) override { QDesktopServices::openUrl(QUrl(url)); }
    void showInWebView(const QString &file) override { frmWeb::Navigate(file); }
    QString mirrorSite() override { return Common::GetMirrorSite(); }
    bool arabic() override { return Common::CurrentInterface().OpArabic; }
    QString booksNotInstalled(bool brief) override
    {
        return brief ? Common::NotInstalledShort(Common::Missing::Books, arabic())
                     : Common::NotInstalledText(Common::Missing::Books, arabic());
    }
    QString dictionaryNotInstalled() override { return Common::NotInstalledText(Common::Missing::Dictionary, arabic()); }
    Library::Voice *voice() override
    {
#ifdef ROVUZU_HAVE_SPEECH
        // made on first use and kept: the dictionary asks for the voice each time it speaks
        static SystemVoice v;
        return &v;
#else
        // the missing voice is logged once per program
        static bool said = false;
        if (!said) {
            said = true;
            Common::WriteLog(QStringLiteral("Speaking character: built without text-to-speech, the character is silent"));
        }
        return nullptr;
#endif
    }
};

// Closing either window lets the main window's hide timer start again.
template <typename W>
W *watched(W *w)
{
    if (w && !w->property("hideTimerWatched").toBool()) {
        w->setProperty("hideTimerWatched", true);
        QObject::connect(w, &QObject::destroyed, [] { Common::RestartHideTimer(); });
    }
    return w;
}

// main's databases, for DictionaryRequest, which the automation calls with nothing in hand
DataBase::Databases *g_databases = nullptr;

QSqlDatabase stories()
{
    return g_databases ? g_databases->cnStories.db() : QSqlDatabase();
}

QSqlDatabase books()
{
    return g_databases ? g_databases->cnHadeeth.db() : QSqlDatabase();
}

frmDictionary *openDictionary()
{
    return watched(frmDictionary::Open(stories(), books()));
}

// The automation's word look-up ends in the dictionary window.
class DictionaryWindow : public DataBase::Dictionary {
public:
    void show() override { openDictionary(); }
    bool ready() override { return frmDictionary::instance() && frmDictionary::instance()->frmReady; }
    void search(const QString &word, int direction) override
    {
        frmDictionary *w = openDictionary();
        w->cmbDictionary->setCurrentIndex(direction);
        w->txtSearch->setText(word);
        w->cmdSearch_Click();
    }
    void bringToFront() override
    {
        if (frmDictionary *w = frmDictionary::instance()) {
            w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            w->show();
            w->raise();
            w->activateWindow();
        }
    }
};

DictionaryWindow &dictionaryWindow()
{
    // program-lifetime: the look-up keeps a pointer to it
    static DictionaryWindow window;
    return window;
}

} // namespace

void WireLibrary(DataBase::Databases &databases)
{
    g_databases = &databases;
    // program-lifetime: the installed seam keeps a pointer to it
    static ProgramLibraryHost host;
    Library::installLibraryHost(&host);
    MainWindow::openers().set(QStringLiteral("frmDictionary"), [] { openDictionary(); });
    MainWindow::openers().set(QStringLiteral("frmHadeeth"), [] { watched(frmHadeeth::Open(books())); });
    DataBase::setDictionary(&dictionaryWindow());
}

void DictionaryRequest(const QString &text)
{
    frmDictionary *w = openDictionary();
    w->cmbLanguage->setCurrentIndex(1);
    w->txtSearch->setText(text);
    w->cmdSearch_Click();
    dictionaryWindow().bringToFront();
}

} // namespace App
