/*
 * Turns picks, searches and double clicks in the Quran search window into verse lookups, views and
 * corrections. Verses travel in the result list as one key, sura * 1000 + verse, which the view
 * and recite handlers split again. Form_Load has to run first: it restores the stored positions
 * with loading set, so no verse is loaded meanwhile. After that a sura pick runs on through
 * qAia_Click to cmdAia_Click, which fills both the result list and the correction fields that
 * cmdUpdate_Click and cmdDel_Click use. The two maintainer scans share one walk and move those
 * same pickers and fields as they go.
 */
#include "quran/searchmodel.h"

#include "platform/system/savefile.h"
#include "platform/system/userstore.h"
#include "quran/othmani.h"
#include "quran/surapage.h"

#include <QDir>
#include <QFile>

namespace Quran {

// Index is sura number - 1, so sura 2 has its 286 verses at index 1. The verse picker and the
// scans take their ranges from this table, not from the database. No count reaches 1000, which the
// verse keys rely on.
const std::array<int, 114> StandardVerseCounts = {
    7,  286, 200, 176, 120, 165, 206, 75, 129, 109, 123, 111, 43, 52,  99, 128, 111, 110, 98, 135, 112, 78, 118,
    64, 77,  227, 93,  88,  69,  60,  34, 30,  73,  54,  45,  83, 182, 88, 75,  85,  54,  53, 89,  59,  37, 35,
    38, 29,  18,  45,  60,  49,  62,  55, 78,  96,  29,  22,  24, 13,  14, 11,  11,  18,  12, 12,  30,  52, 52,
    44, 28,  28,  20,  56,  40,  31,  50, 40,  46,  42,  29,  19, 36,  25, 22,  17,  19,  26, 30,  20,  15, 21,
    11, 8,   8,   19,  5,   8,   8,   11, 11,  8,   3,   9,   5,  4,   7,  3,   6,   3,   5,  4,   5,   6};

namespace {
const QString kSettings = QStringLiteral("Settings");

// A key such as 2255 splits into sura 2 (2255 / 1000) and verse 255 (2255 % 1000).
int keySura(qint32 key) { return key / 1000; }

// A failure as the user reads it: what could not be done, in the interface language, then the
// reason as the system gave it.
QString said(const SearchHost &host, const char *english, const char *arabic, const QString &why)
{
    // With an empty reason the text ends in a bare line break, so callers that have none to give
    // trim the result.
    return (host.arabic() ? QString::fromUtf8(arabic) : QString::fromUtf8(english)) + QStringLiteral("\n") + why;
}
int keyVerse(qint32 key) { return key % 1000; }
} // namespace

SearchModel::SearchModel(QuranText &quran, SearchHost &host) : quran_(quran), host_(host), fixes_(quran) {}

QString SearchModel::searchFile() const { return QDir(host_.programFolder()).filePath(QStringLiteral("Search.txt")); }

void SearchModel::Form_Load()
{
    // While this is set, QSoras_Click and qAia_Click move the pickers without storing the
    // positions or loading a verse. Without it, restoring the sura would store verse 0 before the
    // saved verse is read below.
    loading = true;
    SelSoraNo = SelAiaNo = 0;
    panelOpen = false;
    cmbSearch = SearchModeCaptions(host_.arabic());
    searchMode = 0;
    bool ok = false;
    const int display = Platform::GetSetting(Platform::AppName, QStringLiteral("Setup"), QStringLiteral("opDisplay"),
                                             QStringLiteral("0"))
                            .toInt(&ok);
    // opDisplay_Click does not check its index, so a missing, non-numeric or out-of-range setting
    // is turned into 0 here. The call also writes the value back, loading or not.
    opDisplay_Click(ok && display >= 0 && display <= 2 ? display : 0);

    QSoras.clear();
    if (host_.updatesChecked()) {
        enabled = true;
        host_.reviseStoredText(quran_);
        // a Quran.db seeded by an earlier version keeps the search forms of its folding
        if (QString why; !RefoldSearchText(quran_, &why))
            host_.report(said(host_, "The search text of the verses could not be brought up to date.",
                              "تعذر تحديث نص البحث في الآيات.", why),
                         QStringLiteral("Refold Search Text"));
        // the sura list in sura order: a sura's list position is its number - 1
        for (const SuraRow &r : quran_.AllSuras())
            QSoras << Entry{host_.suraName(r.SoraName), r.SoraNo};
        if (QSoras.isEmpty())
            host_.report(
                said(host_, "The Quran database holds no sura.", "لا توجد سور في قاعدة بيانات القرآن.", QString())
                    .trimmed(),
                QStringLiteral("Get QUran Soras"));
    } else {
        // The sura list stays empty on this path, so the single entry added below takes its place.
        enabled = false;
    }
    // Key 0 is no sura number: cmdViewQuran_Click ignores this entry, and a search limited to one
    // sura treats it as sura 1.
    if (QSoras.isEmpty())
        QSoras << Entry{host_.arabic() ? QStringLiteral("كل القرآن") : QStringLiteral("All Quran"), 0};

    const int sura =
        Platform::GetSetting(Platform::AppName, kSettings, QStringLiteral("ViewSora"), QStringLiteral("0")).toInt();
    // The sura must be set before the verse is read: this call fills qAia, whose size is the limit
    // for the saved verse, and resets verseIndex to 0.
    QSoras_Click(sura >= 0 && sura < QSoras.size() ? sura : 0);
    const int verse =
        Platform::GetSetting(Platform::AppName, kSettings, QStringLiteral("ViewAia"), QStringLiteral("0")).toInt();
    // Both settings hold list positions, not numbers: a stored 254 means verse 255. A position the
    // current sura does not have falls back to the first verse.
    verseIndex = verse >= 0 && verse < qAia.size() ? verse : 0;
    loading = false;
}

void SearchModel::QSoras_Click(int index)
{
    if (index < 0 || index >= QSoras.size())
        return;
    // Picking a sura always returns to its first verse. Outside loading, the qAia_Click(0) at the
    // end therefore stores verse position 0 and replaces the result list with that verse.
    suraIndex = index;
    if (!loading)
        Platform::SaveSetting(Platform::AppName, kSettings, QStringLiteral("ViewSora"), QString::number(index));
    qAia.clear();
    const int count = index < static_cast<int>(StandardVerseCounts.size()) ? StandardVerseCounts[index] : 0;
    for (int v = 1; v <= count; ++v)
        qAia << QString::number(v);
    if (!qAia.isEmpty())
        qAia_Click(0);
}

void SearchModel::qAia_Click(int index)
{
    if (index < 0 || index >= qAia.size())
        return;
    verseIndex = index;
    // The position is already set at this point; only storing it and loading the verse are left
    // out during Form_Load.
    if (loading)
        return;
    Platform::SaveSetting(Platform::AppName, kSettings, QStringLiteral("ViewAia"), QString::number(index));
    cmdAia_Click();
}

void SearchModel::opDisplay_Click(int index)
{
    opDisplay = index;
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Setup"), QStringLiteral("opDisplay"),
                          QString::number(index));
    // The option buttons and DisplayMode count in opposite directions: option 0 gives Html (2), 1
    // gives Othmani (1) and 2 gives ScannedImages (0). The index must be 0 to 2, or the cast
    // yields a value the view switches have no case for.
    cmbDisplay = static_cast<DisplayMode>(2 - index);
}

bool SearchModel::cmdSearchQuran_Click(const QString &text)
{
    if (TrimBlanks(text).isEmpty())
        return false;
    // Sura 0 stands for the whole Quran in the call below. With chkRange off, the placeholder
    // entry's key 0 is therefore raised to 1, so that a one-sura search does not widen to
    // everything.
    const int sura = chkRange ? 0 : (suraIndex < QSoras.size() ? QSoras[suraIndex].key : 0);
    last_ = SearchQuran(quran_, text, static_cast<SearchMode>(searchMode), chkRange ? 0 : std::max(sura, 1));
    QList_.clear();
    // The old selection pointed into the list just cleared; -1 keeps a double click or the recite
    // command from acting on an unrelated new row.
    selected = -1;
    for (const SearchEntry &e : last_.entries)
        QList_ << Entry{e.text, e.key};
    txtVerses = QString::number(last_.verses());
    txtTimes = QString::number(last_.occurrences);
    QCount = last_.countCaption();
    // One message at most is shown, the most specific first: a failed or overlong search may also
    // have no entries, and must not be announced as a text that was not found.
    if (last_.failed)
        host_.report(said(host_, "The search could not run.", "تعذر تنفيذ البحث.", last_.error),
                     QStringLiteral("Search Quran"));
    else if (last_.tooLong)
        host_.notice(
            host_.arabic()
                ? QStringLiteral("نص البحث طويل: اكتب كلمة او جزءا من آية (%1 كلمة على الاكثر)").arg(MaxSearchWords)
                : QStringLiteral("The search text is too long: type a word or a part of a verse (at most %1 words).")
                      .arg(MaxSearchWords),
            7, 1, 9, host_.arabic() ? QStringLiteral("بحث في القرآن") : QStringLiteral("Search the Quran"));
    else if (last_.entries.isEmpty())
        host_.notice(host_.arabic() ? QStringLiteral("لم يتم ايجاد نص مطابق")
                                    : QStringLiteral("No matching text was found."),
                     7, 1, 9, host_.arabic() ? QStringLiteral("بحث في القرآن") : QStringLiteral("Search the Quran"));
    // The file follows the checkbox alone and is written whatever the outcome above. A write
    // failure is reported, but the results stay in the window and the return value is still true.
    if (chkFile) {
        QString why;
        if (!WriteSearchFile(searchFile(), text, last_, &why))
            host_.report(said(host_, "Search.txt could not be written.", "تعذرت كتابة ملف النتائج Search.txt.", why),
                         QStringLiteral("Rovuzu"));
    }
    return true;
}

void SearchModel::QList_DblClick()
{
    if (selected < 0 || selected >= QList_.size())
        return;
    const qint32 key = QList_[selected].key;
    const int s = keySura(key), v = keyVerse(key);
    const QString folder = host_.programFolder();
    switch (cmbDisplay) {
    case DisplayMode::ScannedImages:
        // Without the page-picture database the double click does nothing in this mode, and no
        // message is shown.
        if (host_.pagePicturesOpen())
            host_.openReader(s, v, true);
        return;
    case DisplayMode::Othmani: {
        // The pattern also matches Quran.xml itself, so copies from earlier double clicks and the
        // last marked document go before the new ones are made.
        QDir dir(folder);
        for (const QString &old : dir.entryList({QStringLiteral("Quran*.xml")}, QDir::Files))
            dir.remove(old);
        QString why;
        // The order matters: the sura's document must exist before the verse can be marked in it,
        // and the || skips the marking when the first step fails. Either way, why holds the reason
        // that is reported.
        if (!EnsureOthmaniFile(host_.holyQuran(), folder, s, &why) || !MarkOthmaniAia(folder, s, v, &why)) {
            host_.report(said(host_, "The sura in Othmani characters could not be prepared.",
                              "تعذر تجهيز السورة بالرسم العثماني.", why),
                         QStringLiteral("Qlist DBCLK"));
            return;
        }
        // The copy carries the verse key in its name, for example Quran2255.xml for sura 2 verse
        // 255, and it is this copy that is opened, not Quran.xml.
        const QString copy = dir.filePath(QStringLiteral("Quran%1.xml").arg(key));
        if (!Platform::copyWhole(dir.filePath(QStringLiteral("Quran.xml")), copy)) {
            host_.report(said(host_, "The marked sura could not be copied.", "تعذر نسخ السورة المعلمة.", copy),
                         QStringLiteral("Qlist DBCLK"));
            return;
        }
        showOthmani(copy);
        return;
    }
    case DisplayMode::Html: {
        // The cut gives the verse's first and last character positions in the sura text, which
        // ViewSora uses to colour it.
        const VerseCut cut = quran_.getAia(s, v);
        const SuraPageResult r = ViewSora(quran_, s, cut.first, cut.last, chkAlign, folder);
        if (!r.ok) {
            host_.report(said(host_, "The sura page could not be written.", "تعذرت كتابة صفحة السورة.", r.error),
                         QStringLiteral("View Sora"));
            return;
        }
        // The anchor comes as "#FoundAia", while QUrl wants the fragment without its "#", hence
        // mid(1). The browser then opens the page at the marked verse.
        QUrl url = QUrl::fromLocalFile(r.file);
        if (!r.anchor.isEmpty())
            url.setFragment(r.anchor.mid(1));
        host_.openUrl(url);
        return;
    }
    }
}

void SearchModel::cmdViewQuran_Click()
{
    if (suraIndex >= QSoras.size())
        return;
    const int s = QSoras[suraIndex].key;
    // Only a real sura can be shown whole; the placeholder entry with key 0 ends here.
    if (s < 1)
        return;
    switch (cmbDisplay) {
    case DisplayMode::ScannedImages:
        // the reader's pickers on the sura: their own handlers move it there
        host_.openReader(s, 1, false);
        return;
    case DisplayMode::Othmani: {
        const QString file = OthmaniFile(host_.programFolder(), s);
        QString why;
        // OthmaniFile only gives the path, so the document has to be ensured before that path is
        // handed to the word processor.
        if (!EnsureOthmaniFile(host_.holyQuran(), host_.programFolder(), s, &why)) {
            host_.report(
                said(host_, "The sura in Othmani characters is missing.", "ملف السورة بالرسم العثماني غير موجود.", why),
                QStringLiteral("Othmani"));
            return;
        }
        showOthmani(file);
        return;
    }
    case DisplayMode::Html: {
        // The positions -1, -1 fail BuildSuraPage's test for a range, so the page has no coloured
        // verse and no anchor is needed in the address.
        const SuraPageResult r = ViewSora(quran_, s, -1, -1, chkAlign, host_.programFolder());
        if (!r.ok)
            host_.report(said(host_, "The sura page could not be written.", "تعذرت كتابة صفحة السورة.", r.error),
                         QStringLiteral("View Sora"));
        else
            host_.openUrl(QUrl::fromLocalFile(r.file));
        return;
    }
    }
}

void SearchModel::showOthmani(const QString &file)
{
    if (host_.openWordDocument(file))
        return;
    host_.report(
        said(host_,
             "No word processor that shows the Othmani characters is installed. Install LibreOffice Writer "
             "(the package libreoffice-writer) to see the sura in Othmani characters, or choose "
             "\"Windows Characters\" or \"Scanned Images\".",
             "لا يوجد على الجهاز معالج نصوص يعرض الرسم العثماني. ثبت LibreOffice Writer (الحزمة libreoffice-writer) "
             "لعرض السورة بالرسم العثماني، او اختر \"بالرسم العادي\" او \"صورة المصحف\".",
             file),
        QStringLiteral("Othmani"));
}

void SearchModel::cmdPlay_Click()
{
    // A new search or a newly loaded verse resets selected to -1, so the user has to choose a row
    // again before reciting.
    if (selected < 0 || selected >= QList_.size()) {
        host_.notice(QStringLiteral("اختر آية اولا"), 7, 1, 9, QStringLiteral("Recite"));
        return;
    }
    const qint32 key = QList_[selected].key;
    host_.openReader(keySura(key), keyVerse(key), false);
}

void SearchModel::lblSearch_Click() { host_.openUrl(QUrl::fromLocalFile(searchFile())); }

bool SearchModel::Label1_Click(const QByteArray &env, bool envSet)
{
    if (!AccessGranted(host_.accessWord(), env, envSet))
        return false;
    panelOpen = !panelOpen;
    return true;
}

void SearchModel::cmdAia_Click()
{
    // The verse becomes the only row of the result list, with the same kind of key as a search
    // result, so the view and recite handlers work on it once it is selected.
    QList_.clear();
    selected = -1;
    SelAiaNo = verseIndex + 1;
    // The sura comes from the list position and not from the entry's key, which holds because
    // QSoras is in sura order from sura 1.
    SelSoraNo = suraIndex + 1;
    const VerseCut cut = quran_.getAia(SelSoraNo, SelAiaNo);
    QList_ << Entry{EntryText(cut.name, SelAiaNo, cut.text), SelSoraNo * 1000 + SelAiaNo};
    txtAia = cut.text;
    // SelAiaText keeps the stored text even when a recorded correction replaces txtAia below.
    // cmdCancel_Click goes back to it, and cmdUpdate_Click passes it on beside the edited text.
    SelAiaText = cut.text;
    const std::optional<QString> fixed = fixes_.Fixed(SelSoraNo, SelAiaNo);
    fixedRecorded = fixed.has_value();
    if (fixed)
        txtAia = *fixed;
}

void SearchModel::cmdUpdate_Click()
{
    // Both numbers are 0 from Form_Load until cmdAia_Click has loaded a verse, so before that
    // there is nothing to correct.
    if (SelAiaNo == 0 || SelSoraNo == 0)
        return;
    QString why;
    if (!fixes_.Record(SelSoraNo, SelAiaNo, SelAiaText, txtAia, &why))
        host_.report(said(host_, "The correction could not be saved.", "تعذر حفظ التصحيح.", why),
                     QStringLiteral("SQL Select"));
}

void SearchModel::cmdDel_Click()
{
    if (SelAiaNo == 0 || SelSoraNo == 0)
        return;
    QString why;
    // A false result with an empty reason is passed over in silence; only a failure that gives a
    // reason is reported.
    if (!fixes_.Delete(SelSoraNo, SelAiaNo, &why) && !why.isEmpty())
        host_.report(said(host_, "The correction could not be deleted.", "تعذر حذف التصحيح.", why),
                     QStringLiteral("SQL Select"));
}

void SearchModel::cmdExtractFixes_Click()
{
    QString why;
    if (!fixes_.Export(QDir(host_.programFolder()).filePath(QStringLiteral("Fixes.txt")), &why))
        host_.report(said(host_, "Fixes.txt could not be written.", "تعذرت كتابة ملف التصحيحات Fixes.txt.", why),
                     QStringLiteral("Fixes"));
}

void SearchModel::cmdQuran_Click()
{
    QString why;
    if (!ExportAllSuras(quran_, host_.programFolder(), &why))
        host_.report(said(host_, "The sura pages could not be written.", "تعذرت كتابة صفحات السور.", why),
                     QStringLiteral("View Sora"));
}

int SearchModel::scan(
    const std::function<std::optional<ReviewRequest>(int, int, const QString &, const QString &)> &test)
{
    const std::optional<int> first = ScanStart(txtFromSora);
    if (!first) {
        host_.report(said(host_, "The first sura of the scan must be a sura number (1 to 114).",
                          "يجب ان تكون سورة البداية رقم سورة (1 الى 114).", txtFromSora),
                     QStringLiteral("Rovuzu"));
        return 0;
    }
    int handed = 0;
    // ForEachVerse counts suras from 1 and the table from 0, hence s - 1.
    const auto count = [](int s) { return StandardVerseCounts[static_cast<size_t>(s - 1)]; };
    ForEachVerse(*first, count, [&](int s, int v) {
        // the pickers, the list and the editor follow the scan (the positions are not stored)
        if (s - 1 < QSoras.size() && suraIndex != s - 1) {
            // The picker is moved directly, not through QSoras_Click, which would store the
            // position and load verse 1 first. The verse list is rebuilt only when the sura
            // changes.
            suraIndex = s - 1;
            qAia.clear();
            for (int n = 1; n <= count(s); ++n)
                qAia << QString::number(n);
        }
        verseIndex = v - 1;
        cmdAia_Click();
        // The stored text is read afresh because cmdAia_Click may have put a recorded correction
        // into txtAia.
        const QString verse = quran_.getAia(s, v).text;
        const std::optional<QString> search = fixes_.SearchForm(s, v);
        if (!search) {
            // A verse without a search form is reported and the walk goes on with the next one; it
            // is not counted.
            host_.report(QStringLiteral("aIA nO fOUND %1 %2").arg(s).arg(v), QStringLiteral("Rovuzu"));
            return true;
        }
        const std::optional<ReviewRequest> request = test(s, v, *search, verse);
        if (!request)
            return true;
        // Counted before the review, so the verse at which the reviewer ends the scan is included.
        // With no reviewer set, the expression below is false at the first verse handed over.
        ++handed;
        return reviewer_ && reviewer_->review(*request);
    });
    return handed;
}

int SearchModel::cmdCompare_Click()
{
    return scan([this](int s, int v, const QString &search, const QString &verse) -> std::optional<ReviewRequest> {
        // Verses that already have a row in Fixes are left out, so a repeated comparison does not
        // bring them up again. The lookup runs only for verses whose forms differ.
        if (!FormsDiffer(search, verse) || fixes_.HasRow(s, v))
            return std::nullopt;
        return ReviewRequest{s, v, search, verse, false};
    });
}

int SearchModel::cmdWord_Click(const QString &word)
{
    if (TrimBlanks(word).isEmpty()) {
        host_.report(said(host_, "Type the word to look for first.", "اكتب الكلمة المطلوبة اولا.", QString()).trimmed(),
                     QStringLiteral("Rovuzu"));
        return 0;
    }
    return scan(
        [this, word](int s, int v, const QString &search, const QString &verse) -> std::optional<ReviewRequest> {
            // The word is looked for in the stored text, even when the verse has a correction; the
            // reviewer is then given the correction in place of that text.
            if (!HoldsWord(verse, word))
                return std::nullopt;
            const std::optional<QString> fixed = fixes_.Fixed(s, v);
            return ReviewRequest{s, v, search, fixed.value_or(verse), fixed.has_value()};
        });
}

} // namespace Quran
