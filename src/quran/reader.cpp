/*
 * Runs the reader's state behind its window: loading, switching between rules, page and text
 * displays, closing, and the tafsir and rules pages. Form_Load fills the lists and restores the
 * last place while Loading holds display changes back. After that, SetDisplayMode and
 * opDisplay_Click keep the visible view and the chosen option in step by calling each other until
 * both agree. Closing is deferred: imgClose_Click only leaves a request, which Timer1 carries out
 * once no recitation runs. Databases, settings and sound are reached through the host, and the
 * view may be null.
 */
#include "quran/reader.h"

#include "core/database/database.h"
#include "core/database/recordset.h"
#include "core/helpers/notinstalled.h"
#include "platform/numbers/numbers.h"
#include "platform/system/savefile.h"

#include <QDir>
#include <QUrl>

namespace Quran {

// Checked against the page list's divisions: the Part's table put five hizbs a few verses late
// (7:2, 46:3, 55:5, 62:2) and the 49th, that of juz 25, in the wrong sura (42:47 for 41:47).
const std::array<int, 60> HizbStarts = {
    1001,  2075,  2142,  2203,  2253,  3015,  3093,  3171,  4024,  4088,  4148,  5027,  5082,  6036,  6111,
    7001,  7088,  7171,  8041,  9034,  9093,  10026, 11006, 11084, 12053, 13019, 15001, 16051, 17001, 17099,
    18075, 20001, 21001, 22001, 23001, 24021, 25021, 26111, 27056, 28051, 29046, 31022, 33031, 34024, 36028,
    37145, 39032, 40041, 41047, 43024, 46001, 48018, 51031, 55001, 58001, 62001, 67001, 72001, 78001, 87001};

// Two hizbs make one juz, and the odd one opens it: 49 / 2 + 1 gives juz 25, while hizb 50 gets no
// juz text.
QString HizbCaption(int k)
{
    QString text = QStringLiteral(" الحزب ") + QString::number(k);
    if (k % 2 == 1)
        text += QStringLiteral("  جزء  ") + QString::number(k / 2 + 1);
    return text;
}

// The stored list is taken whole or not at all; a failed query, a number outside 1 to 60 or a
// missing hizb gives the built-in list, never a mixture.
std::array<int, 60> ReadHizbStarts(DataBase::Connection *pictures)
{
    std::array<int, 60> out = HizbStarts;
    if (!pictures || !pictures->isOpen() || !pictures->hasColumn(QStringLiteral("QuranIndex"), QStringLiteral("Hizb")))
        return out;
    DataBase::Recordset rs;
    rs.ActiveConnection = pictures;
    // The row with the lowest ID in each hizb is taken as its start, and the grouping yields one
    // row per hizb.
    if (!rs.Open(QStringLiteral("SELECT Hizb, SoraNo, AyaNo FROM QuranIndex WHERE ID IN "
                                "(SELECT MIN(ID) FROM QuranIndex GROUP BY Hizb) ORDER BY Hizb")))
        return out;
    std::array<int, 60> read{};
    int found = 0;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const int k = rs.Fields(QStringLiteral("Hizb")).toInt();
        if (k < 1 || k > 60)
            return out;
        // Sura and verse are packed into one number: 41 and 47 give 41047.
        read[k - 1] = rs.Fields(QStringLiteral("SoraNo")).toInt() * 1000 + rs.Fields(QStringLiteral("AyaNo")).toInt();
        ++found;
    }
    // Hizb numbers are distinct and in range here, so 60 rows mean that each place was filled.
    return found == 60 ? read : out;
}

ReaderModel::ReaderModel(ReaderHost &host) : host_(host)
{
    // Only the interval and handler are set here. Timer1 is switched on at the end of Form_Load,
    // so it cannot tick into a half-loaded reader.
    chkLines.setInterval(1000);
    chkLines.onTick = [this] { chkLines_Timer(); };
    Timer1.setInterval(500);
    Timer1.onTick = [this] { Timer1_Timer(); };
}

ReaderModel::~ReaderModel()
{
    // The handlers hold a pointer to this object, so they are dropped before its members go.
    chkLines.onTick = nullptr;
    Timer1.onTick = nullptr;
}

bool ReaderModel::pictures() const
{
    const DataBase::Connection *cn = host_.quranPic();
    return cn && cn->isOpen();
}

bool ReaderModel::holy() const
{
    const DataBase::Connection *cn = host_.holyQuran();
    return cn && cn->isOpen();
}

void ReaderModel::show()
{
    if (view_)
        view_->showModel();
}

void ReaderModel::status(const QString &arabic, const QString &english)
{
    host_.status(host_.arabic() ? arabic : english);
}

QString ReaderModel::picFolder() const { return QDir(host_.programFolder()).filePath(QStringLiteral("QPic")); }

// ---- the lock ------------------------------------------------------------------------------------

bool ReaderModel::MasterLock(int owner)
{
    // Owner 0 means free, so callers need a number other than 0. The lock does not nest: its
    // holder is refused as well when it asks again.
    if (masterOwner_ != 0)
        return false;
    masterOwner_ = owner;
    return true;
}

void ReaderModel::MasterRelease(int owner)
{
    // A release by anyone but the holder changes nothing, so a caller that was refused cannot free
    // the lock of another.
    if (masterOwner_ == owner)
        masterOwner_ = 0;
}

// ---- load ------------------------------------------------------------------------------------------

void ReaderModel::Form_Load()
{
    // While this is set, SetDisplayMode returns at once, so handlers run during the load cannot
    // switch the display.
    Loading = true;
    positionings = 0;
    CmbTimesIndex = 0;
    HighlightOn = true;
    double blue = 0;
    // A setting that is not a number counts as off, as does 0.
    chkBackground =
        Common::StrictNumber(host_.setting(QStringLiteral("BlueBackground"), QStringLiteral("0")), blue) && blue != 0;
    PictureMode = pictures();
    AyaLines = AyaFirstLine = 0;
    ClosePending = false;
    LoadStatus = QStringLiteral("Loading Books ..");
    cmbBookEnabled = cmbPartsEnabled = true;
    tafsir = Tafsir(host_.books());
    tafsir.LoadBooks(host_.tafsirBooks());
    // The notice depends on the books found, so it has to follow LoadBooks.
    OText = tafsir.installed() ? QString() : NoTafsirInstalled(host_.arabic());
    OTextRightToLeft = host_.arabic();
    AhkamIndex = -1;
    rulesPage.clear();
    rulesMissing.clear();

    cmbParts.clear();
    const std::array<int, 60> starts = ReadHizbStarts(host_.quranPic());
    for (int k = 1; k <= 60; ++k)
        cmbParts << Entry{HizbCaption(k), starts[k - 1]};
    cmbPartsIndex = 0;
    host_.setPlayStopped(true);
    Paused = false;

    LoadStatus = QStringLiteral("Loading Soras ..");
    // Either database is enough for the pickers; without both, the lists are not filled and the
    // page keys go off.
    if (holy() || pictures()) {
        fillSuras();
        QSoras1_Click();
        // the reader opens where the last recitation was, once there was one
        bool ok = false;
        const int cur = host_.setting(QStringLiteral("CurSora"), QString()).toInt(&ok);
        const int to = host_.setting(QStringLiteral("ToSora"), QString()).toInt();
        // A stored 2255 means sura 2, verse 255, and selects indexes 1 and 254. Without a stored
        // number ok is false, and the reader stays at the place set above.
        if (ok && cur / 1000 >= 1 && cur / 1000 <= QSoras1.size()) {
            selectQSoras1(cur / 1000 - 1);
            selectqAia1(cur % 1000 - 1);
            for (int i = 0; i < QSoras2.size(); ++i)
                if (QSoras2[i].key == to / 1000)
                    selectQSoras2(i);
            // The end verse is looked up by its text; when the list does not hold it, the
            // selection stays as it was.
            const int at = qAia2.indexOf(QString::number(to % 1000));
            if (at >= 0)
                qAia2Index = at;
        }
    } else {
        PicKeys(false);
    }

    LoadStatus = QStringLiteral("Loading Updates ..");
    if (holy() && host_.setting(QStringLiteral("FixQTEXT"), QStringLiteral("0")) != QLatin1String("400")) {
        // stored first, so that the step never runs twice whatever happens below
        host_.saveSetting(QStringLiteral("FixQTEXT"), QStringLiteral("400"));
        DataBase::Connection *cn = host_.holyQuran();
        DataBase::Recordset rs;
        rs.ActiveConnection = cn;
        DataBase::SQLSelect(rs, QStringLiteral("select * from Quran where SoraNo=9 and AiaNo=47"), true);
        // The whole verse is compared, so the correction of its one word touches only a row that
        // holds exactly this text; a corrected or otherwise edited row stays as it is.
        if (rs.isOpen() && !rs.isEOF()
            && rs.Fields(QStringLiteral("AiaOthmani")).toString()
                == QStringLiteral("لو خرجوا فيكم ما زادوكم إلا خبالا ولأوضعوا خللكم يبغونكم الفتنة وفيكم سمعون لهم "
                                  "والله عليم بالظلمين")) {
            rs.setField(QStringLiteral("AiaOthmani"),
                        QStringLiteral("لو خرجوا فيكم ما زادوكم إلا خبالا ولأوضعوا خلالكم يبغونكم الفتنة وفيكم سمعون "
                                       "لهم والله عليم بالظلمين"));
            rs.Update();
        }
        // The second verse is only a test for the unrevised text: nothing is written here, the
        // host is just asked to offer the revision.
        DataBase::SQLSelect(rs, QStringLiteral("select * from Quran where SoraNo=2 and AiaNo=14"), true);
        if (rs.isOpen() && !rs.isEOF()
            && rs.Fields(QStringLiteral("AiaRead")).toString()
                == QStringLiteral(
                    "وَإِذَا لَقُواْ الَّذِينَ آمَنُواْ قَالُواْ آمَنَّا وَإِذَا خَلَوْاْ إِلَى شَيَاطِينِهِمْ قَالُواْ إِنَّا مَعَكْمْ إِنَّمَا نَحْنُ مُسْتَهْزِءُونَ"))
            host_.offerTextRevision();
    }
    Loading = false;
    LoadStatus.clear();
    Timer1.setEnabled(true);
}

void ReaderModel::fillSuras()
{
    QSoras1.clear();
    QSoras2.clear();
    // Entry n stands at index n - 1, which is why other handlers take index + 1 as the sura
    // number. The second picker is only emptied here.
    for (int n = 1; n <= 114; ++n)
        QSoras1 << Entry{QString::number(n) + QStringLiteral("  ") + host_.suraName(n), n};
    QSoras1Index = 0;
}

// Switching off always works; switching on takes effect only while the picture database is open.
void ReaderModel::PicKeys(bool mode) { pageKeysEnabled = mode && pictures(); }

// Mode 1 asks for the rules; any other value means page or text, as PictureMode says. Without the
// picture database both requests end in the text view, which also clears PictureMode.
void ReaderModel::SetDisplayMode(int mode)
{
    if (Loading)
        return;
    Display chosen;
    if (mode == 1 && pictures()) {
        Web = true;
        qPicVisible = qTextVisible = false;
        chosen = Display::Rules;
    } else if (pictures() && PictureMode) {
        qPicVisible = true;
        qTextVisible = Web = false;
        chosen = Display::Page;
    } else {
        PictureMode = false;
        qTextVisible = true;
        qPicVisible = Web = false;
        chosen = Display::Text;
        PicKeys(false);
    }
    // an option that was not chosen yet runs its handler as a user's click would
    if (chosen != opDisplay)
        opDisplay_Click(static_cast<int>(chosen));
}

void ReaderModel::opDisplay_Click(int index)
{
    // Stored before the switch so that the calls between this and SetDisplayMode end. Choosing
    // rules without pictures sets Rules, SetDisplayMode picks Text and calls back with 1, and the
    // next round finds Text already chosen.
    opDisplay = static_cast<Display>(index);
    switch (index) {
    case 0:
        SetDisplayMode(1);
        PicKeys(false);
        // the rules view opens on the first page
        if (AhkamIndex < 0 && pictures())
            AhkamOP_Click(0);
        break;
    case 1:
        PictureMode = false;
        SetDisplayMode(0);
        PicKeys(false);
        // the text view names the verse shown last, not the placeholder caption
        if (CurAya > 0)
            curSora =
                host_.suraName(LSoraNo.toInt()) + QStringLiteral(" - ") + QString::number(CurAya) + QStringLiteral(" ");
        break;
    case 2:
        if (pictures()) {
            // PictureMode has to be set before SetDisplayMode(0), which would otherwise choose the
            // text view. The reader is moved to the picked sura and verse first, counting the
            // picker indexes from 0.
            PictureMode = true;
            SetCurSora(QSoras1Index + 1, qAia1Index + 1);
            PicKeys(true);
            SetDisplayMode(0);
        } else {
            // no pages to show: the text view says so, and nothing is offered that is not there
            qText = Common::NotInstalledText(Common::Missing::QuranPages, host_.arabic());
            SetDisplayMode(0);
            show();
        }
        break;
    default:
        break;
    }
}

void ReaderModel::cmdOthmani_Click()
{
    // Without pictures there is nothing to toggle, and the call below settles on the text view.
    if (pictures())
        PictureMode = !PictureMode;
    SetDisplayMode(0);
}

void ReaderModel::cmdSearch_Click() { host_.openSearch(); }

void ReaderModel::chkBackground_Click(bool checked)
{
    chkBackground = checked;
    // Stored as "1" or "0", which Form_Load reads back as a number.
    host_.saveSetting(QStringLiteral("BlueBackground"), checked ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---- closing ------------------------------------------------------------------------------------------

void ReaderModel::imgClose_Click()
{
    // The window is not closed here, since a sound may still be playing; Timer1_Timer does it on a
    // later tick.
    ClosePending = true;
    ContinueCheck = true;
    // a close between two verses ends the recitation too, not only one during a verse
    if (host_.PlayerBusy() || Reciting)
        host_.setPlayStopped(true);
    // The stop flag is set before the player is halted, because Play returns on a stop and its
    // caller can then already read the flag.
    if (host_.PlayerBusy())
        host_.StopMP3();
}

void ReaderModel::Timer1_Timer()
{
    // While a recitation is winding down the request stays, and the next tick, 500 ms later, tests
    // again.
    if (ClosePending && !Reciting && view_)
        view_->unload();
}

// This asks only about the player; a recitation between two sounds is held back by the Reciting
// test in Timer1_Timer instead.
bool ReaderModel::QueryUnload() const { return !host_.PlayerBusy(); }

// ---- the tafsir box -----------------------------------------------------------------------------------

QString ReaderModel::getText(int sura, int verse)
{
    // The tafsir gets the picker's own entry, number and name together; it stays empty when the
    // sura is not in the list.
    QString entry;
    for (const Entry &e : QSoras1)
        if (e.key == sura)
            entry = e.text;
    return tafsir.getText(sura, verse, entry);
}

void ReaderModel::cmbBook_Click(int index)
{
    QString why;
    if (!tafsir.cmbBook_Click(index, &why))
        host_.ask(why, 7, 0, 0, QStringLiteral("cmbBook"));
}

void ReaderModel::AhkamOP_Click(int index)
{
    if (!pictures() || index < 0 || index >= RuleCount)
        return;
    // Set before the display changes: SetDisplayMode may run opDisplay_Click(0), which opens page
    // 0 whenever no page is chosen yet and would replace this choice.
    AhkamIndex = index;
    SetDisplayMode(1);
    QString why;
    const std::optional<QByteArray> page = RulesPage(host_.quranPic(), index, &why);
    // a page the database lacks shows nothing rather than the page before it
    rulesPage = page ? WriteRulesPage(host_.programFolder(), *page, &why) : QString();
    // The file and the notice are never both filled: a page that was found clears the notice, and
    // a missing page clears the file.
    rulesMissing = page ? QString() : NoRulesInstalled(host_.arabic());
    if (view_)
        view_->showModel();
}

void ReaderModel::cmdRules_Click()
{
    // Going back needs no remembered view, because showing the rules leaves PictureMode as it was.
    // Coming in again starts at the first rules page, not at the one seen last.
    if (Web)
        SetDisplayMode(0);
    else
        AhkamOP_Click(0);
}

void ReaderModel::OText_DblClick()
{
    const QString file = QDir(host_.programFolder()).filePath(QStringLiteral("ot.html"));
    // The same file is written again each time. When that fails the browser is not opened, so it
    // cannot show the text of an earlier call.
    if (!Platform::saveWholeReported(file, TafsirPage(OText, OTextRightToLeft)))
        return;
    host_.openUrl(QUrl::fromLocalFile(file).toString());
}

} // namespace Quran
