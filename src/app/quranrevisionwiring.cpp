#include "app/quranrevisionwiring.h"

#include "core/busy.h"
#include "core/database/database.h"
#include "core/helpers/mirrors.h"
#include "core/msgbox.h"
#include "core/programstate.h"
#include "core/uistate.h"
#include "core/windows/mbox.h"
#include "online/download.h"
#include "online/manifest.h"
#include "platform/system/paths.h"

namespace App {

bool QuranRevisions::arabic() const { return Common::CurrentInterface().OpArabic; }

QString QuranRevisions::programFolder() const { return Platform::Paths::programFolder(); }

bool QuranRevisions::askYesNo(const QString &prompt) { return MBoxMod::MBox(prompt, 7, 4, 9) == 6; }

void QuranRevisions::inform(const QString &prompt) { MBoxMod::MBox(prompt, 7, 0, 9); }

void QuranRevisions::report(const QString &prompt, const QString &title) { Common::ShowMsgBox(prompt, 16, title); }

QString QuranRevisions::mirrorSite() { return Common::GetMirrorSite(); }

bool QuranRevisions::download(const QString &url, const QString &file)
{
    // the program's download call: its window, the proxy, and the file replaced only when whole
    return download_.HttpDownload(url, file, -1).ok;
}

QString QuranRevisions::publicKey()
{
    // the revised text is signed by the makers, as the downloads are: a key of its own in the
    // settings store wins, else the makers' download key
    const QString own = Quran::FixPublicKey();
    return own.isEmpty() ? QString::fromLatin1(Online::ManifestKey().toBase64()) : own;
}

bool QuranRevisions::quranNeedsFix() const { return state_.QuranNeedsFix; }

void QuranRevisions::setQuranNeedsFix(bool on) { state_.QuranNeedsFix = on; }

void QuranRevisions::busy(bool on)
{
    if (on)
        Common::PushHourglass();
    else
        Common::PopHourglass();
}

void QuranRevisions::run(Quran::QuranText &quran)
{
    DataBase::Connection *holy = databases_.cnHolyQuran.isOpen() ? &databases_.cnHolyQuran : nullptr;
    Quran::UpdateQuranText(quran, holy, *this);
    QString why;
    if (!Quran::FixKnownTexts(quran, holy, &why))
        Common::ShowMsgBox(why, 16, QStringLiteral("Load Quran"));
}

} // namespace App
