#pragma once
// The Quran reader in the running program: opened by the main window's Read button and Holy
// Quran menu entry, by the completion-prayer menu entry, and by the search window's recite
// command and scanned-page view; its sound through the program's one player, its notes on the
// main window's status line.
#include "app/quranwiring.h"
#include "quran/qurantext.h"
#include "quran/reader.h"

namespace Common {
struct ProgramState;
}
namespace DataBase {
class Databases;
}

namespace MainWindow {
class Openers;
}

namespace App {

class ProgramHosts;
class SchedulerWiring;

class ReaderHostOfProgram final : public Quran::ReaderHost {
public:
    ReaderHostOfProgram(DataBase::Databases &databases, Common::ProgramState &state, SchedulerWiring &scheduler,
                        const MainWindow::Openers &openers)
        : databases_(databases), state_(state), scheduler_(scheduler), openers_(openers)
    {}
    bool arabic() const override;
    QString programFolder() const override;
    DataBase::Connection *holyQuran() const override;
    DataBase::Connection *quranPic() const override;
    QString suraName(int sura) const override;
    int verseCount(int sura) const override;
    QString setting(const QString &key, const QString &fallback) const override;
    void saveSetting(const QString &key, const QString &value) override;
    void Play(const QString &file) override;
    void StopMP3() override;
    void PauseMP3() override;
    void ResumeMP3() override;
    bool PlayerBusy() const override;
    bool PlayStopped() const override;
    void setPlayStopped(bool on) override;
    void setQuranPlaying(bool on) override;
    int playedPercent() const override;
    void doEvents(int ms) override;
    void status(const QString &text) override;
    int ask(const QString &prompt, int scheme, int buttons, int icon, const QString &title) override;
    bool openUrl(const QString &url) override;
    QString mirrorSite() const override;
    void offerPack(const QString &name) override;
    void openSearch() override;
    void offerTextRevision() override;
    DataBase::Connection *books() const override;
    QStringList tafsirBooks() const override;
    Quran::QuranText *quranText() const override;

private:
    DataBase::Databases &databases_;
    Common::ProgramState &state_;
    SchedulerWiring &scheduler_;
    const MainWindow::Openers &openers_;
    mutable QStringList names_;              // the stored sura names, read once
    mutable Quran::QuranText text_{nullptr}; // the Quran-text database the text check compares with
};

// The reader opens from the main window; returns its opening on a verse, for the search window.
ReaderAt WireQuranReader(DataBase::Databases &databases, Common::ProgramState &state, SchedulerWiring &scheduler,
                         ProgramHosts &hosts);

} // namespace App
