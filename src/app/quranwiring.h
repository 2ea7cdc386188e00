#pragma once
// The Quran search window in the running program: opened by the main window's Quran button and
// menu entry, on the Quran-text database that the start-up opened, with the sura names in Latin
// letters for the English interface.
#include "app/quranrevisionwiring.h"
#include "quran/searchmodel.h"

#include <functional>
#include <memory>

namespace Common {
struct ProgramState;
}
namespace DataBase {
class Databases;
}

namespace App {

class ProgramHosts;

// Shows the reader on a verse: on its page picture, or with the start pickers on it.
using ReaderAt = std::function<void(int sura, int verse, bool pagePictures)>;

// The maintainer's access word: the settings store's "Settings" / "QuranAccessWord", empty
// (tools off) unless the maintainer sets it.
QString QuranAccessWord();

class QuranHost final : public Quran::SearchHost {
public:
    QuranHost(DataBase::Databases &databases, Common::ProgramState &state, Online::DownloadCall &download,
              ReaderAt readerAt)
        : databases_(databases), state_(state), readerAt_(std::move(readerAt)), revisions_(databases, state, download)
    {}
    bool arabic() const override;
    QString programFolder() const override;
    bool updatesChecked() const override;
    bool pagePicturesOpen() const override;
    DataBase::Connection *holyQuran() const override;
    QString suraName(const QString &stored) const override;
    int verseCount(int sura) const override;
    QString accessWord() const override { return QuranAccessWord(); }
    void openReader(int sura, int verse, bool pagePictures) override;
    bool openUrl(const QUrl &url) override;
    // LibreOffice (lowriter, libreoffice or soffice on the PATH), read-only: a Word 2003 XML file
    // handed to the desktop's default would open as markup in a text viewer.
    bool openWordDocument(const QString &file) override;
    void notice(const QString &prompt, int scheme, int buttons, int icon, const QString &title) override;
    void report(const QString &prompt, const QString &title) override;
    void reviseStoredText(Quran::QuranText &quran) override { revisions_.run(quran); }
    QuranRevisions &revisions() { return revisions_; }

private:
    DataBase::Databases &databases_;
    const Common::ProgramState &state_;
    ReaderAt readerAt_;
    QuranRevisions revisions_;
};

// The Quran search window opens on the program's databases; its recite command and scanned-page
// view show the reader through readerAt; download: the program's download call, for the revised
// text, which outlives hosts.
void WireQuranWindows(DataBase::Databases &databases, Common::ProgramState &state, Online::DownloadCall &download,
                      ReaderAt readerAt, ProgramHosts &hosts);

} // namespace App
