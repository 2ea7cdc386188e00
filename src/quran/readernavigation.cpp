// The reader's navigation: moving to a verse under the single-owner lock, the page picture with
// the verse marked, the start and end pickers, the hizb list, the page box and the bars.
#include "quran/reader.h"

#include "core/database/database.h"
#include "core/database/recordset.h"
#include "platform/numbers/numbers.h"
#include "platform/system/files.h"
#include "platform/system/savefile.h"

#include <QDir>

#include <algorithm>

namespace Quran {

namespace {

// Takes the lock for one handler and gives it back however the handler ends.
class Owner {
public:
    // The result of MasterLock is ignored, so a handler started under another owner's lock still
    // runs and asks MasterCheck later whether the lock is its own. Handlers that must not run then
    // test MasterLock first.
    Owner(ReaderModel &m, int owner) : m_(m), owner_(owner) { m_.MasterLock(owner); }
    ~Owner() { m_.MasterRelease(owner_); }
    Owner(const Owner &) = delete;
    Owner &operator=(const Owner &) = delete;

private:
    ReaderModel &m_;
    int owner_;
};

} // namespace

// ---- positioning ---------------------------------------------------------------------------------

bool ReaderModel::placeOf(int sura, int verse, VersePlace &p)
{
    DataBase::Recordset rs;
    rs.ActiveConnection = host_.quranPic();
    DataBase::SQLSelect(rs, QStringLiteral("Select * from QuranIndex where SoraNo=? AND AyaNo=?"), true, {sura, verse});
    // Without an index row p stays untouched, so a caller may use it only after true.
    if (!rs.isOpen() || rs.isEOF())
        return false;
    p.ID = rs.Fields(QStringLiteral("ID")).toInt();
    p.PageNo = rs.Fields(QStringLiteral("PageNo")).toInt();
    p.SoraNo = sura;
    p.AyaNo = verse;
    p.FirstLine = rs.Fields(QStringLiteral("FirstLine")).toInt();
    p.LastLine = rs.Fields(QStringLiteral("LastLine")).toInt();
    p.FirstX = rs.Fields(QStringLiteral("FirstX")).toInt();
    p.LastX = rs.Fields(QStringLiteral("LastX")).toInt();
    return true;
}

// Shows one verse and leaves the pickers alone. Positioning turns a nested call away while the
// first is at work, and bars and page box are written directly, not through their _Change
// handlers.
void ReaderModel::SetCurSora(int sura, int verse)
{
    if (Loading || Positioning || (!pictures() && !holy()))
        return;
    if (sura < 1 || sura > 114)
        return;
    // the lock and the flag end up free however the positioning ends (a verse without its place)
    Owner lock(*this, 1);
    struct Flag {
        bool &f;
        explicit Flag(bool &flag) : f(flag) { f = true; }
        ~Flag() { f = false; }
    } positioning(Positioning);
    chkLines.setEnabled(false);
    ++positionings;

    if (PictureMode) {
        VersePlace p;
        // ShowPage must come before HighlightAya, which marks the plain copy ShowPage loads. A
        // verse without an index row keeps the old picture, while the labels and CurAya below
        // still move on.
        if (placeOf(sura, verse, p)) {
            ShowPage(p.PageNo);
            ShowSoraTitle(sura);
            VScroll = ScrollFor(VScroll, p.FirstLine, p.LastLine);
            pictureTop = -VScroll;
            qPages = p.PageNo;
            HScrollAya = p.ID;
            HScrollSora = sura;
            txtPageNo = QString::number(p.PageNo);
            HighlightAya(p);
            AyaFirstLine = p.FirstLine;
            AyaLines = p.LastLine - p.FirstLine + 1;
            // Five lines of 60 just fill the visible 300, so the picture has to follow from six
            // lines on. Switching it off above ends the follower of the previous verse.
            if (Reciting && AyaLines > 5)
                chkLines.setEnabled(true);
        }
    } else {
        curSora = host_.suraName(sura) + QStringLiteral(" - ") + QString::number(verse) + QStringLiteral(" ");
    }
    LSoraNo = QString::number(sura);
    CurAya = verse;
    LSoraCount = QString::number(verse) + QStringLiteral("/") + QString::number(host_.verseCount(sura));
    // Flag and owner 1 are given back here, before the text is fetched and shown; the destructors
    // merely repeat it.
    Positioning = false;
    MasterRelease(1);

    OText = getText(sura, verse);
    if (OText.isEmpty() && !tafsir.installed())
        OText = NoTafsirInstalled(host_.arabic());
    OTextRightToLeft = !CommonMethods::IsSingleByteText(OText);
    show();
}

void ReaderModel::ShowPage(int pageNo)
{
    if (Minimised || Loading)
        return;
    SetDisplayMode(0);
    DataBase::Recordset rs;
    rs.ActiveConnection = host_.quranPic();
    DataBase::SQLSelect(rs, QStringLiteral("select * from Quran where PageNo=?"), true, {pageNo});
    if (!rs.isOpen() || rs.isEOF())
        return;
    const QByteArray bytes = rs.Fields(QStringLiteral("PagePic")).toByteArray();
    // plainPage_ stays unmarked, so each highlight starts from it and the marks of earlier verses
    // do not pile up.
    plainPage_ = QImage::fromData(bytes);
    page = plainPage_;
    shownPage_ = pageNo;
    Platform::makeFolder(picFolder());
    Platform::saveWhole(QDir(picFolder()).filePath(QString::number(pageNo) + QStringLiteral(".gif")), bytes);
}

void ReaderModel::ShowSoraTitle(int sura)
{
    if (Minimised)
        return;
    DataBase::Recordset rs;
    rs.ActiveConnection = host_.quranPic();
    DataBase::SQLSelect(rs, QStringLiteral("select * from SoraNames where SoraNo=?"), true, {sura});
    if (!rs.isOpen() || rs.isEOF())
        return;
    const QByteArray bytes = rs.Fields(QStringLiteral("SoraName")).toByteArray();
    title = QImage::fromData(bytes);
    Platform::makeFolder(picFolder());
    Platform::saveWhole(
        QDir(picFolder()).filePath(QStringLiteral("S") + QString::number(sura) + QStringLiteral(".jpg")), bytes);
}

void ReaderModel::HighlightAya(const VersePlace &p)
{
    if (Minimised || !HighlightOn || plainPage_.isNull())
        return;
    page = MarkVerse(plainPage_, p.FirstLine, p.LastLine, p.FirstX, p.LastX, chkBackground);
}

void ReaderModel::fillVerseText(int sura, int verse)
{
    if (!holy())
        return;
    DataBase::Recordset rs;
    rs.ActiveConnection = host_.holyQuran();
    DataBase::SQLSelect(rs, QStringLiteral("select * from Quran where SoraNo=? AND AiaNo=?"), true, {sura, verse});
    if (rs.isOpen() && !rs.isEOF())
        qText = rs.Fields(QStringLiteral("AiaRead")).toString();
}

// ---- pickers ---------------------------------------------------------------------------------------

void ReaderModel::selectQSoras1(int index)
{
    if (index < 0 || index >= QSoras1.size() || index == QSoras1Index)
        return;
    QSoras1Index = index;
    QSoras1_Click();
}

void ReaderModel::selectqAia1(int index)
{
    if (index < 0 || index >= qAia1.size() || index == qAia1Index)
        return;
    qAia1Index = index;
    qAia1_Click();
}

void ReaderModel::selectQSoras2(int index)
{
    if (index < 0 || index >= QSoras2.size() || index == QSoras2Index)
        return;
    QSoras2Index = index;
    QSoras2_Click();
}

void ReaderModel::selectCmbParts(int index)
{
    if (index < 0 || index >= cmbParts.size())
        return;
    // There is no test for the same index, so picking the same part again returns to its start.
    cmbPartsIndex = index;
    if (Loading || QSoras1.isEmpty() || qAia1.isEmpty())
        return;
    // The key is sura * 1000 + verse: 2142 gives the indexes 1 and 141, that is 2:142. The sura
    // goes first because its handler refills qAia1 and resets it to verse 1.
    const int key = cmbParts[index].key;
    selectQSoras1(key / 1000 - 1);
    selectqAia1(key % 1000 - 1);
}

// Rebuilds what depends on the start sura: start verses, end suras and, through qAia1_Click, end
// verses. Entry i of QSoras1 must be sura i + 1, as both the key and the index + 1 serve as sura
// number. The check for owner 2 stops it from running inside itself.
void ReaderModel::QSoras1_Click()
{
    if (QSoras1Index < 0 || QSoras1Index >= QSoras1.size() || MasterCheck(2))
        return;
    Owner lock(*this, 2);
    QSoras2.clear();
    QSoras2Index = -1;
    qAia1.clear();
    qAia1Index = -1;
    qAia2.clear();
    qAia2Index = -1;
    const int sura = QSoras1[QSoras1Index].key;
    for (int v = 1; v <= host_.verseCount(sura); ++v)
        qAia1 << QString::number(v);
    if (!qAia1.isEmpty()) {
        qAia1Index = 0;
        qAia1_Click(); // finds no end sura yet
    }
    // The end suras begin at the start sura, so an earlier end cannot be picked: index 4 gives a
    // list from sura 5, with sura 5 chosen.
    QSoras2 = QSoras1.mid(QSoras1Index);
    QSoras2Index = 0;
    QSoras2_Click();
    SetDisplayMode(0);
    LSoraNo = QString::number(QSoras1Index + 1);
    LSoraCount = QString::number(host_.verseCount(sura));
    // qAia1_Click ran under this lock and so left the move to this handler. When an outer one such
    // as HScrollSora_Change owns the lock, the move is left to that one in turn.
    if (MasterCheck(2))
        SetCurSora(QSoras1Index + 1, qAia1Index + 1);
    show();
}

void ReaderModel::QSoras2_Click()
{
    if (QSoras2Index >= 0 && QSoras2Index < QSoras2.size())
        qAia1_Click();
}

void ReaderModel::qAia1_Click()
{
    if (QSoras2Index < 0 || QSoras2Index >= QSoras2.size() || qAia1Index < 0 || qAia1Index >= qAia1.size()
        || QSoras1Index < 0 || MasterCheck(3))
        return;
    Owner lock(*this, 3);
    const int endSura = QSoras2[QSoras2Index].key;
    // In the start sura the end verses begin at the start verse, in a later one at 1. Start verse
    // 255 of 286 gives 255 to 286, with the last, index 31, preselected.
    const int from = endSura == QSoras1[QSoras1Index].key ? qAia1Index + 1 : 1;
    qAia2.clear();
    for (int v = from; v <= host_.verseCount(endSura); ++v)
        qAia2 << QString::number(v);
    qAia2Index = static_cast<int>(qAia2.size()) - 1;
    fillVerseText(QSoras1Index + 1, qAia1Index + 1);
    if (MasterCheck(3))
        SetCurSora(QSoras1Index + 1, qAia1Index + 1);
    SetDisplayMode(0);
    show();
}

// Moves the pickers and, through them, the page. The sura goes first since a new one resets the
// verse to 1. If the wanted verse is then already chosen, selectqAia1 would do nothing, hence the
// direct call.
void ReaderModel::SelectAya(int sura, int verse)
{
    selectQSoras1(sura - 1);
    if (qAia1Index + 1 == verse)
        qAia1_Click();
    else
        selectqAia1(verse - 1);
}

// Shows the verse with the lowest ID on the page. It goes straight to SetCurSora, so the pickers,
// and with them the range to recite, stay as they were.
void ReaderModel::GoToPage(int pageNo)
{
    if (!pictures())
        return;
    DataBase::Recordset rs;
    rs.ActiveConnection = host_.quranPic();
    DataBase::SQLSelect(rs, QStringLiteral("select * from QuranIndex where PageNo=? ORDER BY ID"), true, {pageNo});
    if (!rs.isOpen() || rs.isEOF())
        return;
    SetCurSora(rs.Fields(QStringLiteral("SoraNo")).toInt(), rs.Fields(QStringLiteral("AyaNo")).toInt());
}

void ReaderModel::qPages_Change(int value)
{
    qPages = value;
    // The value is kept even when the lock is refused, but nothing moves. Once granted, the lock
    // is taken again through Owner for the sake of its release.
    if (!MasterLock(7))
        return;
    Owner lock(*this, 7);
    if (PictureMode)
        GoToPage(value);
}

void ReaderModel::txtPageNo_Change(const QString &text)
{
    if (!MasterLock(4))
        return;
    Owner lock(*this, 4);
    // whatever is typed, the box ends up holding a page number
    double n = Common::Val(text);
    // The negated range also catches a value that is not a number, which falls back to qPages like
    // 0 or 700. Testing before rounding keeps the result within 1 to 604.
    if (!(n >= 1 && n <= 604))
        n = qPages;
    const int pageNo = static_cast<int>(Common::RoundHalfEven(n));
    txtPageNo = QString::number(pageNo);
    GoToPage(pageNo);
    show();
}

void ReaderModel::HScrollSora_Change(int value)
{
    HScrollSora = value;
    // Under owner 5 the picker handlers refill their lists without positioning; the move follows
    // once below, with the final sura and verse.
    Owner lock(*this, 5);
    selectQSoras1(value - 1);
    if (MasterCheck(5))
        SetCurSora(QSoras1Index + 1, qAia1Index + 1);
}

void ReaderModel::HScrollAya_Change(int value)
{
    HScrollAya = value;
    if (!PictureMode || !MasterLock(6))
        return;
    Owner lock(*this, 6);
    DataBase::Recordset rs;
    rs.ActiveConnection = host_.quranPic();
    // The bar's value is a QuranIndex ID, as SetCurSora stores it. Under owner 6 SelectAya sets
    // the pickers without positioning, so SetCurSora follows.
    DataBase::SQLSelect(rs, QStringLiteral("Select * from QuranIndex where ID=?"), true, {value});
    if (!rs.isOpen() || rs.isEOF())
        return;
    SelectAya(rs.Fields(QStringLiteral("SoraNo")).toInt(), rs.Fields(QStringLiteral("AyaNo")).toInt());
    SetCurSora(QSoras1Index + 1, qAia1Index + 1);
}

void ReaderModel::VScroll_Change(int value)
{
    // The limit of 600 is the page height, 15 lines of 60, less the visible 300.
    VScroll = std::clamp(value, 0, PageScrollMax);
    if (PictureMode)
        pictureTop = -VScroll;
    show();
}

void ReaderModel::img_MouseDown(int x, int y)
{
    if (!pictures())
        return;
    const int line = LineOfY(y);
    DataBase::Recordset rs;
    rs.ActiveConnection = host_.quranPic();
    DataBase::SQLSelect(
        rs, QStringLiteral("select * from quranIndex where PageNo=? AND FirstLine<=? AND Lastline>=? ORDER BY ID"),
        true, {qPages, line, line});
    if (DataBase::GetRecordCount(rs) < 1)
        return;
    QList<VersePlace> rows;
    for (; !rs.isEOF(); rs.MoveNext()) {
        VersePlace p;
        p.SoraNo = rs.Fields(QStringLiteral("SoraNo")).toInt();
        p.AyaNo = rs.Fields(QStringLiteral("AyaNo")).toInt();
        p.FirstLine = rs.Fields(QStringLiteral("FirstLine")).toInt();
        p.LastLine = rs.Fields(QStringLiteral("LastLine")).toInt();
        p.FirstX = rs.Fields(QStringLiteral("FirstX")).toInt();
        p.LastX = rs.Fields(QStringLiteral("LastX")).toInt();
        rows << p;
    }
    const int hit = HitTest(rows, x, y);
    if (hit >= 0)
        SelectAya(rows[hit].SoraNo, rows[hit].AyaNo);
}

void ReaderModel::img_DblClick() { selectqAia1(CurAya - 1); }

QString ReaderModel::Label4(int value) const
{
    return (host_.arabic() ? QStringLiteral("سورة ") : QStringLiteral("Sora ")) + QString::number(value);
}

QString ReaderModel::Label5(int value) const
{
    return (host_.arabic() ? QStringLiteral("صفحة ") : QStringLiteral("PageNo ")) + QString::number(value);
}

QString ReaderModel::Label6(int value) const
{
    return (host_.arabic() ? QStringLiteral("موقع الآية ") : QStringLiteral("Verse Pos ")) + QString::number(value);
}

} // namespace Quran
