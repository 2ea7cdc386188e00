/*
 * Reads the Quran before prayers and plays numbered azkar files, driven by two five-second timers
 * and by calls to PlayAzkar. CheckQuran, run by the first timer, decides whether to read and
 * whether to use the play list or single verses from the database; the second timer refreshes the
 * tray icon and cuts the reading off shortly before a prayer. Playing a sound waits for its end
 * while timers keep running, so the cut-off can arrive in the middle of a recitation. For that
 * reason QuranCutOff, PlayStopped and the busy flag are tested again after each step that may have
 * waited.
 */
#include "scheduler/recitation.h"

#include "core/database/soratable.h"
#include "core/msgbox.h"
#include "platform/numbers/numbers.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/userstore.h"
#include "scheduler/dates.h"
#include "scheduler/mainscheduler.h"
#include "platform/system/savefile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>

// ---- verse recordings ---------------------------------------------------------------------------

bool SqlVerseAudio::isOpen() const { return QSqlDatabase::database(connection_, false).isOpen(); }

int SqlVerseAudio::verseCount(int sura) const { return soras_.verseCount(sura); }

// A failed query, a verse without a row and an empty column all give an empty array, which
// PlayRandomQuran treats as a missing recording.
QByteArray SqlVerseAudio::recording(int sura, int verse)
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT AiaMP3 FROM Quran WHERE SoraNo = ? AND AiaNo = ?"));
    q.addBindValue(sura);
    q.addBindValue(verse);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0).toByteArray();
}

bool SqlVerseAudio::hasRecordings()
{
    // A negative value means not yet known, 0 means none and 1 means some. Only a query that ran
    // settles the answer.
    if (hasRecordings_ >= 0)
        return hasRecordings_ == 1;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT 1 FROM Quran WHERE length(AiaMP3) > 0 LIMIT 1")))
        return false; // unreadable now: asked again next time
    hasRecordings_ = q.next() ? 1 : 0;
    return hasRecordings_ == 1;
}

// ---- the recitation -----------------------------------------------------------------------------

PrayerRecitation::PrayerRecitation(MainScheduler &scheduler, SchedulerSound &sound, RecitationHost &host,
                                   VerseAudio &verses)
    : s_(scheduler), sound_(sound), host_(host), verses_(verses)
{
    Timer6.setInterval(5000);
    Timer8.setInterval(5000);
    Timer6.onTick = [this] { Timer6_Timer(); };
    Timer8.onTick = [this] { Timer8_Timer(); };
    // Gives values from 0 up to but not including 1. A replacement must keep that range, or the
    // sura and verse numbers computed from it leave their bounds.
    Rnd = [] { return QRandomGenerator::global()->generateDouble(); };
}

// The ticks hold a pointer to this object, so the timers must be off before it goes.
PrayerRecitation::~PrayerRecitation() { Stop(); }

void PrayerRecitation::Start()
{
    AzkarTicks = 0;
    AzkarIndex = 1;
    Timer6.setEnabled(true);
    Timer8.setEnabled(true);
}

void PrayerRecitation::Stop()
{
    Timer6.setEnabled(false);
    Timer8.setEnabled(false);
}

void PrayerRecitation::PlayAzkar()
{
    ++AzkarTicks;
    // Each call counts as one tick. With 5 in the box four calls return and the fifth plays; a box
    // of 0 holds nothing back.
    if (Common::BoxNumber(host_.txtAzkar()) > AzkarTicks)
        return;
    // a sound plays or has just ended: the next free minute
    if (sound_.PlayingFlags(0) || sound_.PlayingFlags(1))
        return;
    // The count is reset only once a file is really played, so after a busy moment the very next
    // call tries again.
    AzkarTicks = 0;
    const QString file = Platform::Paths::inProgram(QStringLiteral("Azkar/%1.mp3").arg(AzkarIndex, 3, 10, QChar(u'0')));
    // Runs from 1 to 23 and back to 1; index 7 names Azkar/007.mp3. It moves on before the play
    // call, which returns only after the sound.
    AzkarIndex = AzkarIndex % 23 + 1;
    sound_.Play(file, QString(), QString(), -1);
}

bool PrayerRecitation::left(int prayer, const QString &interval, int &out) const
{
    // the prayer's coming moment: an Isha after midnight is still ahead in the evening before it
    const QDateTime now = Platform::clock().now();
    const QDateTime at = s_.NextPrayerAt(prayer, now);
    if (!at.isValid())
        return false; // no such time today (high latitudes): nothing to count down to
    // Positive while the prayer is ahead. When the function returns false, out is left unchanged.
    out = Sched::ExactDateDiff(interval, now, at);
    return true;
}

void PrayerRecitation::note(const QString &arabic, const QString &english)
{
    s_.CurSettings.Caption = s_.setup().OpArabic() ? arabic : english;
    s_.display().showStatus(s_.CurSettings);
}

void PrayerRecitation::Timer6_Timer()
{
    // With 0 in the box nothing in CheckQuran runs, and so the countdown balloons stop as well.
    if (Common::BoxNumber(host_.txtRemind()) > 0)
        CheckQuran();
}

void PrayerRecitation::CheckQuran()
{
    try {
        // Counted before the early returns, so the time until the next balloon also runs while the
        // program is silent. The cap keeps the counter from growing without end.
        BalloonTicks = std::min(BalloonTicks + 1, 32767);
        if (s_.isSilent() || s_.QuranCutOff)
            return;
        s_.CheckAthanStartup();
        if (s_.mStopChecked)
            return;
        for (int i = 0; i <= 4; ++i) {
            int m = 0;
            if (!left(i, QStringLiteral("n"), m))
                continue;
            const double baloon = Common::BoxNumber(host_.txtBaloon());
            // Twelve ticks of five seconds make a minute, so 10 in the box means 120 ticks. The
            // balloon appears only in the last half hour before a prayer.
            if (baloon > 0 && BalloonTicks >= baloon * 12 && m > 0 && m < 30) {
                BalloonTicks = 0;
                TrayCall call;
                call.message = 1;
                call.icon = 0;
                call.tip = s_.CountdownText;
                call.title = s_.display().fCaption();
                call.text = s_.CountdownText;
                call.balloonIcon = 2;
                call.flags = 21;
                call.timeoutMs = 5000;
                s_.display().setTrayIcon(call);
            }
            // With 15 in the box the reading may start from 15 minutes down to 1 minute before the
            // prayer. The random option opens the window at any distance.
            const bool inWindow = (m > 0 && m <= Common::BoxNumber(host_.txtRemind())) || host_.ReadQuranRandom();
            if (!inWindow || s_.QuranCutOff || sound_.PlayerBusy())
                continue;
            const QStringList list = host_.QuranList();
            // The index counts from 1 and wraps: a list of three gives 1, 2, 3, 1. An empty list
            // also gives 1, hence the isEmpty test before the list is used.
            s_.QuranListIndex = s_.QuranListIndex + 1 > list.size() ? 1 : s_.QuranListIndex + 1;
            Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("Quran"),
                                  QString::number(s_.QuranListIndex));
            // The intro is heard once per reading; the flag stays set over later ticks until
            // Timer8_Timer clears it.
            if (!sound_.QuranPlaying()) {
                PlayQuranIntro();
                sound_.setQuranPlaying(true);
            }
            // The intro may have waited several seconds, in which a prayer can have come near or
            // another sound begun.
            if (sound_.PlayerBusy() || s_.QuranCutOff)
                continue;
            if (verses_.isOpen() && host_.chkQuran()) {
                if (verses_.hasRecordings()) {
                    PlayRandomQuran();
                    continue;
                }
                // "whole Quran" without any recording installed: the play list serves instead
                if (!toldNoRecordings_) {
                    toldNoRecordings_ = true;
                    note(QStringLiteral("لا توجد تسجيلات للآيات مثبتة، تقرأ قائمة التشغيل بدلا منها"),
                         QStringLiteral("No verse recordings are installed: the play list is read instead"));
                }
            }
            if (!list.isEmpty()) {
                host_.selectQuranListItem(s_.QuranListIndex - 1);
                Platform::TimerHub::instance().doEvents();
                sound_.Play(list[s_.QuranListIndex - 1], QString(), QString(), -1);
            }
        }
    } catch (const std::exception &e) {
        Common::ShowMsgBox(QString::fromUtf8(e.what()), 0, QStringLiteral("CheckQuran"));
    }
}

void PrayerRecitation::PlayQuranIntro()
{
    sound_.Play(Platform::Paths::inProgram(QStringLiteral("A.mp3")), QString(), QString(), -1);
}

void PrayerRecitation::PlayRandomQuran()
{
    if (s_.isSilent())
        return;
    // Clears a stop left over from an earlier sound, which would otherwise end this recitation at
    // its first verse.
    host_.setPlayStopped(false);
    const auto stopped = [this] { return host_.PlayStopped() || s_.mStopChecked; };
    const int s0 = int(100 * Rnd() + 1); // suras 1 to 100
    const QString cap = Platform::Paths::inProgram(QStringLiteral("cap.mp3"));
    int failures = 0;
    int s = s0;
    // one pass round the Quran at most: back at the first sura the recitation ends
    for (int suras = 0; suras < 114; ++suras) {
        const int n = verses_.verseCount(s);
        int a0 = s == s0 && suras == 0 ? int(n * Rnd() + 1) : 1;
        // A start with fewer than 20 verses after it moves back to verse 1: in a sura of 286,
        // verse 270 leaves 16 and is dropped, while 144 is kept. Suras of 20 verses or fewer are
        // thus read whole.
        if (n - a0 < 20)
            a0 = 1;
        for (int a = a0; a <= n; ++a) {
            if (stopped())
                return;
            const QByteArray mp3 = verses_.recording(s, a);
            const bool written = !mp3.isEmpty() && Platform::saveWhole(cap, mp3);
            if (!written) {
                // each missing verse is named once, not at every pass
                if (!toldMissing_.contains(s * 1000 + a)) {
                    toldMissing_.insert(s * 1000 + a);
                    note(QStringLiteral("لا يوجد تسجيل للآية %1:%2").arg(s).arg(a),
                         QStringLiteral("No recording of verse %1:%2").arg(s).arg(a));
                }
                // a database without recordings ends the recitation rather than asking forever
                if (++failures >= MaxFailedVerses)
                    return;
                continue;
            }
            failures = 0;
            // Marking the recitation as stopped skips this verse, and the test at the top of the
            // next turn then leaves the method.
            if (sound_.PlayerBusy())
                host_.setPlayStopped(true); // another sound has started meanwhile
            if (!host_.PlayStopped())
                sound_.Play(cap, QString(), QString(), -1);
            // All verses go through the same cap.mp3, so it is removed before the next one is
            // written. Removal is tried up to 25 times, 100 ms apart, about 2.5 seconds in all;
            // the condition that is never true makes waitUntil a plain wait. A stop ends the
            // retries after one attempt.
            for (int attempt = 0; attempt < 25; ++attempt) {
                if (QFile::remove(cap) || !QFile::exists(cap) || host_.PlayStopped())
                    break;
                Platform::TimerHub::instance().waitUntil([] { return false; }, 100);
            }
        }
        // After sura 114 comes sura 1, so 114 turns from any start visit each sura once.
        s = s % 114 + 1;
    }
}

void PrayerRecitation::Timer8_Timer()
{
    if (host_.ProgramReady() && !host_.UpdatesWindowOpen()) {
        TrayCall call;
        call.message = 0;
        call.icon = 0;
        call.tip = s_.CountdownText;
        call.title = s_.display().fCaption();
        call.text = s_.CountdownText;
        call.balloonIcon = 1;
        call.flags = 23;
        call.timeoutMs = 5000;
        s_.display().setTrayIcon(call);
    }
    for (int i = 0; i <= 4; ++i) {
        if (s_.isSilent())
            continue;
        int t = 0;
        const bool timed = left(i, QStringLiteral("s"), t);
        // The window of 1 to 14 seconds is wider than two timer intervals, so a tick that comes on
        // time cannot miss it. A changed option cuts the reading off at any time.
        if ((timed && t > 0 && t < 15) || host_.takeQuranOptionChanged()) {
            s_.QuranCutOff = true;
            if (sound_.QuranPlaying()) {
                // Cleared first, so that neither the later turns of this loop nor a tick during
                // the closing sound stop the reading a second time.
                sound_.setQuranPlaying(false);
                s_.mStop_Click();
                // PlayRandomQuran tests this flag before each verse, so the recitation ends
                // instead of going on after the closing sound.
                host_.setPlayStopped(true);
                host_.switchReadQuranOff();
                sound_.Play(Platform::Paths::inProgram(QStringLiteral("s.mp3")), QString(), QString(), -1);
            }
        }
    }
}
