#pragma once
// The stored-text revisions of the Quran search window in the running program: the program's
// boxes, the mirror in use, the program's download call, the makers' key and
// the program's flag that the reader raises for an unrevised text.
#include "quran/revisions.h"

namespace Common {
struct ProgramState;
}
namespace DataBase {
class Databases;
}
namespace Online {
class DownloadCall;
}

namespace App {

class QuranRevisions final : public Quran::RevisionHost {
public:
    // download: the program's download call; it outlives the revisions.
    QuranRevisions(DataBase::Databases &databases, Common::ProgramState &state, Online::DownloadCall &download)
        : databases_(databases), state_(state), download_(download)
    {}
    bool arabic() const override;
    QString programFolder() const override;
    bool askYesNo(const QString &prompt) override;
    void inform(const QString &prompt) override;
    void report(const QString &prompt, const QString &title) override;
    QString mirrorSite() override;
    bool download(const QString &url, const QString &file) override;
    QString publicKey() override;
    bool quranNeedsFix() const override;
    void setQuranNeedsFix(bool on) override;
    void busy(bool on) override;

    // Both revision steps on the search window's text, in the order its load runs them.
    void run(Quran::QuranText &quran);

private:
    DataBase::Databases &databases_;
    Common::ProgramState &state_;
    Online::DownloadCall &download_;
};

} // namespace App
