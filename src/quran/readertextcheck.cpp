#include "quran/readertextcheck.h"

#include "core/runstep.h"

namespace Quran {

CheckRange ReaderCheckSide::checkRange()
{
    const ReaderModel &m = model_;
    CheckRange r;
    r.fromSura = m.QSoras1.value(m.QSoras1Index).key;
    r.toSura = m.QSoras2.value(m.QSoras2Index).key;
    r.fromVerse = m.qAia1.value(m.qAia1Index).toInt();
    r.toVerse = m.qAia2.value(m.qAia2Index).toInt();
    return r;
}

int ReaderCheckSide::verseCount(int sura) { return host_.verseCount(sura); }

void ReaderCheckSide::SetCurSora(int sura, int verse)
{
    // a move that fails goes to the debug log, as a handler's failure does, and the check goes on
    Common::RunStep("frmHolyQuran", [this, sura, verse] { model_.SetCurSora(sura, verse); });
    if (ReaderView *view = model_.view())
        view->showModel();
}

void ReaderCheckSide::showTexts(const QString &qText, const QString &OText)
{
    model_.qText = qText;
    model_.OText = OText;
    if (ReaderView *view = model_.view())
        view->showModel();
}

bool ReaderCheckSide::arabic() { return host_.arabic(); }

} // namespace Quran
