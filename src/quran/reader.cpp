#include "quran/reader.h"

#include "core/database/database.h"
#include "core/database/recordset.h"
#include "platform/numbers/numbers.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/savefile.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace Quran {

// Checked against the page list's divisions: the Part's table put five hizbs a few verses late
// (7:2, 46:3, 55:5, 62:2) and the 49th, that of juz 25, in the wrong sura (42:47 for 41:47).
const std::array<int, 60> HizbStarts = {
    1001,  2075,  2142,  2203,  2253,  3015,  3093,  3171,  4024,  4088,  4148,  5027,  5082,  6036,  6111,
    7001,  7088,  7171,  8041,  9034,  9093,  10026, 11006, 11084, 12053, 13019, 15001, 16051, 17001, 17099,
    18075, 20001, 21001, 22001, 23001, 24021, 25021, 26111, 27056, 28051, 29046, 31022, 33031, 34024, 36028,
    37145, 39032, 40041, 41047, 43024, 46001, 48018, 51031, 55001, 58001, 62001, 67001, 72001, 78001, 87001};

QString HizbCaption(int k)
{
    QString text = QStringLiteral(" الحزب ") + QString::number(k);
    if (k % 2 == 1)
        text += QStringLiteral("  جزء  ") + QString::number(k / 2 + 1);
    return text;
}

std::array<int, 60> ReadHizbStarts(DataBase::Connection *pictures)
{
    std::array<int, 60> out = HizbStarts;
    if (!pictures || !pictures->isOpen() || !pictures->hasColumn(QStringLiteral("QuranIndex"), QStringLiteral("Hizb")))
        return out;
    DataBase::Recordset rs;
    rs.ActiveConnection = pictures;
    if (!rs.Open(QStringLiteral("SELECT Hizb, SoraNo, AyaNo FROM QuranIndex WHERE ID IN "
                                "(SELECT MIN(ID) FROM QuranIndex GROUP BY Hizb) ORDER BY Hizb")))
        return out;
    std::array<int, 60> read{};
    int found = 0;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const int k = rs.Fields(QStringLiteral("Hizb")).toInt();
        if (k < 1 || k > 60)
            return out;
        read[k - 1] = rs.Fields(QStringLiteral("SoraNo")).toInt() * 1000 + rs.Fields(QStringLiteral("AyaNo")).toInt();
        ++found;
    }
    return found == 60 ? read : out;
}

namespace {

// Takes the lock for one handler and gives it back however the handler ends.
class Owner {
public:
    Owner(ReaderModel &m, int owner) : m_(m), owner_(owner) { m_.MasterLock(owner); }
    ~Owner() { m_.MasterRelease(owner_); }
    Owner(const Owner &) = delete;
    Owner &operator=(const Owner &) = delete;

private:
    ReaderModel &m_;
    int owner_;
};

} // namespace

ReaderModel::ReaderModel(ReaderHost &host) : host_(host)
{
    chkLines.setInterval(1000);
    chkLines.onTick = [this] { chkLines_Timer(); };
    Timer1.setInterval(500);
    Timer1.onTick = [this] { Timer1_Timer(); };
}

ReaderModel::~ReaderModel()
{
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

QString ReaderModel::picFolder() const
{
    return QDir(host_.programFolder()).filePath(QStringLiteral("QPic"));
}

// ---- the lock ------------------------------------------------------------------------------------

bool ReaderModel::MasterLock(int owner)
{
    if (masterOwner_ != 0)
        return false;
    masterOwner_ = owner;
    return true;
}

void ReaderModel::MasterRelease(int owner)
{
    if (masterOwner_ == owner)
        masterOwner_ = 0;
}

// ---- load ------------------------------------------------------------------------------------------

void ReaderModel::Form_Load()
{
    Loading = true;
    positionings = 0;
    CmbTimesIndex = 0;
    HighlightOn = true;
    double blue = 0;
    chkBackground = Common::StrictNumber(host_.setting(QStringLiteral("BlueBackground"), QStringLiteral("0")), blue) && blue != 0;
    PictureMode = pictures();
    AyaLines = AyaFirstLine = 0;
    ClosePending = false;
    LoadStatus = QStringLiteral("Loading Books ..");
    cmbBookEnabled = cmbPartsEnabled = true;
    tafsir = Tafsir(host_.books());
    tafsir.LoadBooks(host_.tafsirBooks());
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
    if (holy() || pictures()) {
        fillSuras();
        QSoras1_Click();
        // the reader opens where the last recitation was, once there was one
        bool ok = false;
        const int cur = host_.setting(QStringLiteral("CurSora"), QString()).toInt(&ok);
        const int to = host_.setting(QStringLiteral("ToSora"), QString()).toInt();
        if (ok && cur / 1000 >= 1 && cur / 1000 <= QSoras1.size()) {
            selectQSoras1(cur / 1000 - 1);
            selectqAia1(cur % 1000 - 1);
            for (int i = 0; i < QSoras2.size(); ++i)
                if (QSoras2[i].key == to / 1000)
                    selectQSoras2(i);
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
        if (rs.isOpen() && !rs.isEOF()
            && rs.Fields(QStringLiteral("AiaOthmani")).toString()
                   == QStringLiteral("لو خرجوا فيكم ما زادوكم إلا خبالا ولأوضعوا خللكم يبغونكم الفتنة وفيكم سمعون لهم والله عليم بالظلمين")) {
            rs.setField(QStringLiteral("AiaOthmani"),
                        QStringLiteral("لو خرجوا فيكم ما زادوكم إلا خبالا ولأوضعوا خلالكم يبغونكم الفتنة وفيكم سمعون لهم والله عليم بالظلمين"));
            rs.Update();
        }
        DataBase::SQLSelect(rs, QStringLiteral("select * from Quran where SoraNo=2 and AiaNo=14"), true);
        if (rs.isOpen() && !rs.isEOF()
            && rs.Fields(QStringLiteral("AiaRead")).toString()
                   == QStringLiteral("وَإِذَا لَقُواْ الَّذِينَ آمَنُواْ قَالُواْ آمَنَّا وَإِذَا خَلَوْاْ إِلَى شَيَاطِينِهِمْ قَالُواْ إِنَّا مَعَكْمْ إِنَّمَا نَحْنُ مُسْتَهْزِءُونَ"))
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
    for (int n = 1; n <= 114; ++n)
        QSoras1 << Entry{QString::number(n) + QStringLiteral("  ") + host_.suraName(n), n};
    QSoras1Index = 0;
}

void ReaderModel::PicKeys(bool mode)
{
    pageKeysEnabled = mode && pictures();
}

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
            curSora = host_.suraName(LSoraNo.toInt()) + QStringLiteral(" - ") + QString::number(CurAya) + QStringLiteral(" ");
        break;
    case 2:
        if (pictures()) {
            PictureMode = true;
            SetCurSora(QSoras1Index + 1, qAia1Index + 1);
            PicKeys(true);
            SetDisplayMode(0);
        } else {
            const bool arabic = host_.arabic();
            const QString prompt = arabic ? QStringLiteral("بعض الملفات غير موجودة\r\n\r\nتنزيلها من موقع قورفي؟")
                                          : QStringLiteral("Some Are Missing\r\n\r\nDownload Them from Qorvi Site?");
            if (host_.ask(prompt, 7, 4, 9, QString()) != 7)
                host_.openUrl(host_.mirrorSite() + QStringLiteral("/Downloads/QuranPic.exe"));
            SetDisplayMode(0);
        }
        break;
    default:
        break;
    }
}

void ReaderModel::cmdOthmani_Click()
{
    if (pictures())
        PictureMode = !PictureMode;
    SetDisplayMode(0);
}

void ReaderModel::cmdSearch_Click()
{
    host_.openSearch();
}

void ReaderModel::chkBackground_Click(bool checked)
{
    chkBackground = checked;
    host_.saveSetting(QStringLiteral("BlueBackground"), checked ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---- positioning ---------------------------------------------------------------------------------

bool ReaderModel::placeOf(int sura, int verse, VersePlace &p)
{
    DataBase::Recordset rs;
    rs.ActiveConnection = host_.quranPic();
    DataBase::SQLSelect(rs, QStringLiteral("Select * from QuranIndex where SoraNo=? AND AyaNo=?"), true, {sura, verse});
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
            if (Reciting && AyaLines > 5)
                chkLines.setEnabled(true);
        }
    } else {
        curSora = host_.suraName(sura) + QStringLiteral(" - ") + QString::number(verse) + QStringLiteral(" ");
    }
    LSoraNo = QString::number(sura);
    CurAya = verse;
    LSoraCount = QString::number(verse) + QStringLiteral("/") + QString::number(host_.verseCount(sura));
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
    if ((view_ && view_->minimised()) || Loading)
        return;
    SetDisplayMode(0);
    DataBase::Recordset rs;
    rs.ActiveConnection = host_.quranPic();
    DataBase::SQLSelect(rs, QStringLiteral("select * from Quran where PageNo=?"), true, {pageNo});
    if (!rs.isOpen() || rs.isEOF())
        return;
    const QByteArray bytes = rs.Fields(QStringLiteral("PagePic")).toByteArray();
    plainPage_ = QImage::fromData(bytes);
    page = plainPage_;
    shownPage_ = pageNo;
    Platform::makeFolder(picFolder());
    Platform::saveWhole(QDir(picFolder()).filePath(QString::number(pageNo) + QStringLiteral(".gif")), bytes);
}

void ReaderModel::ShowSoraTitle(int sura)
{
    if (view_ && view_->minimised())
        return;
    DataBase::Recordset rs;
    rs.ActiveConnection = host_.quranPic();
    DataBase::SQLSelect(rs, QStringLiteral("select * from SoraNames where SoraNo=?"), true, {sura});
    if (!rs.isOpen() || rs.isEOF())
        return;
    const QByteArray bytes = rs.Fields(QStringLiteral("SoraName")).toByteArray();
    title = QImage::fromData(bytes);
    Platform::makeFolder(picFolder());
    Platform::saveWhole(QDir(picFolder()).filePath(QStringLiteral("S") + QString::number(sura) + QStringLiteral(".jpg")), bytes);
}

void ReaderModel::HighlightAya(const VersePlace &p)
{
    if ((view_ && view_->minimised()) || !HighlightOn || plainPage_.isNull())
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
    cmbPartsIndex = index;
    if (Loading || QSoras1.isEmpty() || qAia1.isEmpty())
        return;
    const int key = cmbParts[index].key;
    selectQSoras1(key / 1000 - 1);
    selectqAia1(key % 1000 - 1);
}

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
    QSoras2 = QSoras1.mid(QSoras1Index);
    QSoras2Index = 0;
    QSoras2_Click();
    SetDisplayMode(0);
    LSoraNo = QString::number(QSoras1Index + 1);
    LSoraCount = QString::number(host_.verseCount(sura));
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

void ReaderModel::SelectAya(int sura, int verse)
{
    selectQSoras1(sura - 1);
    if (qAia1Index + 1 == verse)
        qAia1_Click();
    else
        selectqAia1(verse - 1);
}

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
    DataBase::SQLSelect(rs, QStringLiteral("Select * from QuranIndex where ID=?"), true, {value});
    if (!rs.isOpen() || rs.isEOF())
        return;
    SelectAya(rs.Fields(QStringLiteral("SoraNo")).toInt(), rs.Fields(QStringLiteral("AyaNo")).toInt());
    SetCurSora(QSoras1Index + 1, qAia1Index + 1);
}

void ReaderModel::VScroll_Change(int value)
{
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
    DataBase::SQLSelect(rs, QStringLiteral("select * from quranIndex where PageNo=? AND FirstLine<=? AND Lastline>=? ORDER BY ID"),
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

void ReaderModel::img_DblClick()
{
    selectqAia1(CurAya - 1);
}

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

// ---- recitation -------------------------------------------------------------------------------------

void ReaderModel::cmdRead_Click()
{
    if (!holy()) {
        qText = host_.arabic()
                    ? QStringLiteral("تسجيل القرآن الكريم كاملا بصوت الشيخ الفلكران موجود عل CD قورفي والذي يوزع مجانا، او يمكن تنزيله من موقع قورفي ")
                    : QStringLiteral("The holy quran (Sheikh Velkaran Voice) is on Qorvi CD, or Can be dowloaded from Qorvi Site ");
        qText += host_.mirrorSite();
        opDisplay_Click(1);
        show();
        return;
    }
    SetDisplayMode(0);
    if (Reciting) {
        cmbBookEnabled = cmbPartsEnabled = true;
        host_.setPlayStopped(true);
        host_.StopMP3();
        host_.doEvents(500);
        chkLines.setEnabled(false);
        return;
    }
    recite();
}

void ReaderModel::recite()
{
    host_.setQuranPlaying(true);
    host_.setPlayStopped(false);
    Reciting = true;
    cmbBookEnabled = cmbPartsEnabled = false;
    show();
    host_.doEvents();
    const QDir folder(host_.programFolder());
    const auto clip = [&](const char *name) {
        const QString file = Platform::Paths::caseBlind(folder.path(), QString::fromLatin1(name));
        if (QFile::exists(file))
            host_.Play(file);
    };
    const auto pickerNumber = [](const QStringList &list, int index) {
        return index >= 0 && index < list.size() ? list[index].toInt() : 0;
    };
    const auto suraAt = [](const QList<Entry> &list, int index) { return index >= 0 && index < list.size() ? list[index].key : 0; };

    if (chkBismila && QSoras1Index != 8 && !(QSoras1Index == 0 && qAia1Index == 0))
        clip("A.Mp3");
    host_.saveSetting(QStringLiteral("ToSora"),
                      QString::number(suraAt(QSoras2, QSoras2Index) * 1000 + pickerNumber(qAia2, qAia2Index)));
    const int r1 = QSoras1Index, r2 = QSoras2Index;
    const int v1 = pickerNumber(qAia1, qAia1Index), v2 = pickerNumber(qAia2, qAia2Index);
    int counter = 0;
    bool stopped = false;
    do {
        const int to = suraAt(QSoras2, QSoras2Index);
        for (int s = suraAt(QSoras1, QSoras1Index); s >= 1 && s <= to && !stopped; ++s) {
            const int first = s == suraAt(QSoras1, QSoras1Index) ? pickerNumber(qAia1, qAia1Index) : 1;
            const int last = s == suraAt(QSoras2, QSoras2Index) ? pickerNumber(qAia2, qAia2Index) : host_.verseCount(s);
            for (int v = first; v <= last && !stopped; ++v) {
                if (chkRepeat)
                    counter = 0;
                do {
                    if (host_.PlayStopped()) {
                        stopped = true;
                        break;
                    }
                    playVerse(s, v);
                    if (chkRepeat)
                        ++counter;
                } while (chkRepeat && times() > counter);
            }
        }
        if (stopped)
            break;
        if (chkGroupRepeat)
            ++counter;
        // back to the range as it was chosen
        selectQSoras1(r1);
        selectQSoras2(r2);
        selectqAia1(qAia1.indexOf(QString::number(v1)));
        const int at = qAia2.indexOf(QString::number(v2));
        if (at >= 0)
            qAia2Index = at;
    } while (chkGroupRepeat && times() > counter);
    if (!stopped)
        host_.setPlayStopped(true);

    if (chkBismila && !ClosePending)
        clip("S.Mp3");
    chkLines.setEnabled(false);
    Reciting = false;
    show();
    host_.doEvents();
    cmbBookEnabled = cmbPartsEnabled = true;
    show();
}

void ReaderModel::playVerse(int s, int v)
{
    DataBase::Recordset rs;
    rs.ActiveConnection = host_.holyQuran();
    DataBase::SQLSelect(rs, QStringLiteral("select * from Quran where SoraNo=? AND AiaNo=?"), true, {s, v});
    QByteArray sound;
    if (rs.isOpen() && !rs.isEOF()) {
        qText = rs.Fields(QStringLiteral("AiaRead")).toString();
        sound = rs.Fields(QStringLiteral("AiaMP3")).toByteArray();
    }
    SetCurSora(s, v);
    host_.saveSetting(QStringLiteral("CurSora"), QString::number(s * 1000 + v));
    show();
    host_.doEvents();
    if (sound.isEmpty()) {
        // no package carries the recordings: a verse without one is passed over, and said
        status(QStringLiteral("لا يوجد تسجيل للآية %1:%2").arg(s).arg(v), QStringLiteral("No recording of verse %1:%2").arg(s).arg(v));
        return;
    }
    const QString ca = QDir(host_.programFolder()).filePath(QStringLiteral("ca.mp3"));
    if (!Platform::saveWhole(ca, sound)) {
        QFile::remove(ca);
        return; // still held by the player: this verse is not heard
    }
    if (host_.PlayerBusy())
        host_.setPlayStopped(true); // another sound took the player meanwhile
    if (!host_.PlayStopped())
        host_.Play(ca);
    for (int attempt = 0; attempt < 25 && !QFile::remove(ca) && QFile::exists(ca); ++attempt) {
        if (host_.PlayStopped())
            break;
        host_.doEvents(100);
    }
}

void ReaderModel::cmdPause_Click()
{
    if (Paused) {
        host_.ResumeMP3();
        Paused = false;
    } else {
        host_.PauseMP3();
        Paused = true;
    }
    show();
}

void ReaderModel::cmdDoaa_Click()
{
    const QString file = Platform::Paths::caseBlind(host_.programFolder(), QStringLiteral("Tharvel.mp3"));
    if (!QFile::exists(file)) {
        host_.offerPack(QStringLiteral("Doaa"));
        return;
    }
    if (DoaaPlaying) {
        host_.StopMP3();
        host_.doEvents(500);
        return;
    }
    DoaaPlaying = true;
    show();
    host_.doEvents();
    host_.Play(file);
    for (int i = 0; host_.PlayerBusy() && i < 100000; ++i)
        host_.doEvents(10);
    DoaaPlaying = false;
    show();
    host_.doEvents();
}

void ReaderModel::chkRepeat_Click(bool checked)
{
    chkRepeat = checked;
    if (checked)
        chkGroupRepeat = false;
}

void ReaderModel::chkGroupRepeat_Click(bool checked)
{
    chkGroupRepeat = checked;
    if (checked)
        chkRepeat = false;
}

void ReaderModel::chkLines_Timer()
{
    pictureTop = FollowerTop(AyaLines, AyaFirstLine, std::clamp(host_.playedPercent(), 0, 100));
    show();
}

// ---- closing ------------------------------------------------------------------------------------------

void ReaderModel::imgClose_Click()
{
    ClosePending = true;
    ContinueCheck = true;
    // a close between two verses ends the recitation too, not only one during a verse
    if (host_.PlayerBusy() || Reciting)
        host_.setPlayStopped(true);
    if (host_.PlayerBusy())
        host_.StopMP3();
}

void ReaderModel::Timer1_Timer()
{
    if (ClosePending && !Reciting && view_)
        view_->unload();
}

bool ReaderModel::QueryUnload() const
{
    return !host_.PlayerBusy();
}

// ---- the tafsir box -----------------------------------------------------------------------------------

QString ReaderModel::getText(int sura, int verse)
{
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
    AhkamIndex = index;
    SetDisplayMode(1);
    QString why;
    const std::optional<QByteArray> page = RulesPage(host_.quranPic(), index, &why);
    // a page the database lacks shows nothing rather than the page before it
    rulesPage = page ? WriteRulesPage(host_.programFolder(), *page, &why) : QString();
    rulesMissing = page ? QString() : NoRulesInstalled(host_.arabic());
    if (view_)
        view_->showModel();
}

void ReaderModel::cmdRules_Click()
{
    if (Web)
        SetDisplayMode(0);
    else
        AhkamOP_Click(0);
}

void ReaderModel::OText_DblClick()
{
    const QString file = QDir(host_.programFolder()).filePath(QStringLiteral("ot.html"));
    if (!Platform::saveWholeReported(file, TafsirPage(OText, OTextRightToLeft)))
        return;
    host_.openUrl(QUrl::fromLocalFile(file).toString());
}

} // namespace Quran
