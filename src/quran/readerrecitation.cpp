// The reader's recitation: verse by verse with the repeats, the opening and closing clips, the
// pause, the page follower and the prayer at the completion of the Quran.
#include "quran/reader.h"

#include "core/database/database.h"
#include "core/database/recordset.h"
#include "core/helpers/notinstalled.h"
#include "platform/system/paths.h"
#include "platform/system/savefile.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace Quran {

// ---- recitation -------------------------------------------------------------------------------------

void ReaderModel::cmdRead_Click()
{
    // While reciting, the search for recordings is skipped, so the button can still stop the
    // sound.
    if (!holy() || (!Reciting && !anyRecording())) {
        // nothing to recite: the text view says what is missing and where to read how to add it
        qText = Common::NotInstalledText(Common::Missing::Recitations, host_.arabic());
        opDisplay_Click(1);
        show();
        return;
    }
    SetDisplayMode(0);
    if (Reciting) {
        cmbBookEnabled = cmbPartsEnabled = true;
        // This click arrives while recite() is still running and handling events; its loop sees
        // the flag, winds down and clears Reciting itself.
        host_.setPlayStopped(true);
        host_.StopMP3();
        host_.doEvents(500);
        chkLines.setEnabled(false);
        return;
    }
    recite();
}

bool ReaderModel::anyRecording() const
{
    DataBase::Recordset rs;
    rs.ActiveConnection = host_.holyQuran();
    DataBase::SQLSelect(rs, QStringLiteral("select SoraNo from Quran where length(AiaMP3) > 0 limit 1"), true);
    return rs.isOpen() && !rs.isEOF();
}

// Runs the whole recitation inside one call and handles events in between, so pickers and repeats
// can change meanwhile; the loops read them anew. The picker helpers give 0 for no choice, and a
// sura of 0 makes the loop over suras do nothing.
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
    const auto suraAt = [](const QList<Entry> &list, int index) {
        return index >= 0 && index < list.size() ? list[index].key : 0;
    };

    // Left out when the range starts anywhere in sura 9 (index 8) or at 1:1.
    if (chkBismila && QSoras1Index != 8 && !(QSoras1Index == 0 && qAia1Index == 0))
        clip("A.Mp3");
    // Saved as sura * 1000 + verse, so 2:286 is 2286.
    host_.saveSetting(QStringLiteral("ToSora"),
                      QString::number(suraAt(QSoras2, QSoras2Index) * 1000 + pickerNumber(qAia2, qAia2Index)));
    // Suras are kept by index but verses by number, because qAia2 starts at the start verse when
    // the range lies in one sura, so the same verse can have another index later.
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
                // Verse repeat counts afresh for each verse: with times() at 3 it is played at
                // counter 0, 1 and 2. Without repeat the loop body runs once.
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
        // The order matters: a new start sura refills the end suras, and each of these steps can
        // refill the end verses, so the end verse is put back last.
        selectQSoras2(r2);
        selectqAia1(qAia1.indexOf(QString::number(v1)));
        const int at = qAia2.indexOf(QString::number(v2));
        if (at >= 0)
            qAia2Index = at;
    } while (chkGroupRepeat && times() > counter);
    if (!stopped)
        host_.setPlayStopped(true);

    // The closing clip follows a stop as well as a finished range; a pending close drops it.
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
    // Comes before the test for a sound, so a verse without a recording is still shown. Reciting
    // is already set, which lets SetCurSora start the follower for a long verse.
    SetCurSora(s, v);
    host_.saveSetting(QStringLiteral("CurSora"), QString::number(s * 1000 + v));
    show();
    host_.doEvents();
    if (sound.isEmpty()) {
        // no package carries the recordings: a verse without one is passed over, and said
        status(QStringLiteral("لا يوجد تسجيل للآية %1:%2").arg(s).arg(v),
               QStringLiteral("No recording of verse %1:%2").arg(s).arg(v));
        return;
    }
    const QString ca = QDir(host_.programFolder()).filePath(QStringLiteral("ca.mp3"));
    if (!Platform::saveWhole(ca, sound)) {
        QFile::remove(ca);
        return; // still held by the player: this verse is not heard
    }
    if (host_.PlayerBusy())
        host_.setPlayStopped(true); // another sound took the player meanwhile
    // The events handled above may have brought a stop.
    if (!host_.PlayStopped())
        host_.Play(ca);
    // The next verse is written to the same ca.mp3, so this waits until the file can be removed,
    // for 25 tries at most or until a stop.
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
    // A second click only stops the player; the first call, still in its waiting loop below, then
    // finds it idle and clears DoaaPlaying.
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

// The two repeats exclude each other because recite() counts both in the same counter; both may be
// off.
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
    // Uses the lines of the verse SetCurSora placed last. Without the clamp, a percentage of 150
    // would push the picture further than the verse is long.
    pictureTop = FollowerTop(AyaLines, AyaFirstLine, std::clamp(host_.playedPercent(), 0, 100));
    show();
}

} // namespace Quran
