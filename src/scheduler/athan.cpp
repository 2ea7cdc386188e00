// The athan at each prayer's minute: the announcement, the athan file by prayer and rotation,
// the supplication balloon, the after-athan and Eid sounds; also the Sohour and Imsak
// announcements and the settings window's test plays.
#include "scheduler/mainscheduler.h"

#include "core/common.h"
#include "core/msgbox.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/userstore.h"
#include "scheduler/dates.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

const QString &MainScheduler::DoaaText()
{
    static const QString text =
        QStringLiteral("اللهم رب هذه الدعوة التامة ، والصلاة القائمة، آت سيدنا محمدا الوسيلة والفضيلة، وابعثه مقاما "
                       "محمودا الذي وعدته، انك لا تخلف الميعاد");
    return text;
}

namespace {
// The missing muezzin's file named, with the folder it belongs in.
QString MissingAthanText(const QString &file, bool arabic)
{
    const QString folder = QDir::toNativeSeparators(Platform::Paths::programFolder());
    if (arabic)
        return QStringLiteral("ملف الاذان %1 غير موجود في مجلد البرنامج %2. انسخه الى ذلك المجلد، او اختر مؤذنا آخر "
                              "من الخيارات.")
            .arg(QChar(0x2066) + file + QChar(0x2069), QChar(0x2066) + folder + QChar(0x2069));
    return QStringLiteral("The athan file %1 is missing from the program folder %2. Copy it back into that folder, "
                          "or choose another muezzin in Options.")
        .arg(file, folder);
}
} // namespace

QString MainScheduler::folderFile(const QString &name) const { return Platform::Paths::inProgram(name); }

void MainScheduler::playFile(const QString &file) { sound_.Play(file, QString(), QString(), -1); }

void MainScheduler::announceTray(const QString &text)
{
    TrayCall call;
    call.message = 1;
    call.icon = 0;
    call.tip = CountdownText;
    call.title = display_->fCaption();
    call.text = text;
    call.balloonIcon = 2;
    call.flags = 21;
    call.timeoutMs = 5000;
    display_->setTrayIcon(call);
}

void MainScheduler::CheckAthan()
{
    try {
        if (isSilent())
            return;
        const QDate today = Platform::clock().now().date();
        const QString minute = ClockText.left(5);
        // the evening before first: its Isha may fall in this day's first hours
        for (int day = -1; day <= 0; ++day) {
            const QDate prayerDay = timesDay().addDays(day);
            for (int index = 0; index <= 4; ++index) {
                const QDateTime at = PrayerAt(index, day);
                if (!at.isValid() || at.date() != today || at.toString(QStringLiteral("HH:mm")) != minute)
                    continue;
                // a clock set back over the prayer's minute must not call the same athan twice
                if (AthanDoneOn[index] == prayerDay && AthanDoneAt[index] == minute)
                    continue;
                AthanDoneOn[index] = prayerDay;
                AthanDoneAt[index] = minute;
                AnnounceRuruz(index, true);
                if (Sched::IsEidDay(Platform::clock().now().date()))
                    playFile(folderFile(QStringLiteral("Eid.mp3")));
            }
        }
    } catch (const std::exception &e) {
        Common::ShowMsgBox(QString::fromUtf8(e.what()), 0, QStringLiteral("CheckAthan"));
    }
}

void MainScheduler::AnnounceRuruz(int index, bool announce)
{
    try {
        if (index < 5) {
            Shape4Top = index == 0 ? 240 : 480 * index + 720;
            display_->moveHighlight(Shape4Top);
        }
        CurState(index, announce);
        const bool wasVisible = display_->isVisible();
        if (announce && !programState().NoCityPrompts && programState().ProgramReady) {
            announceTray(lMsg.Caption);
            Platform::TimerHub::instance().doEvents();
            sound_.setQuranPlaying(false);
            if (index == 5) {
                playFile(folderFile(QStringLiteral("WakeUp.mp3")));
            } else {
                playFile(SelectAthan(index));
                ShowDoaa();
                if (setup_.chkAfterAthan() == 1)
                    playFile(folderFile(QStringLiteral("AfterAthan.mp3")));
            }
            QuranCutOff = false;
            if (display_->isVisible() != wasVisible)
                display_->setVisible(wasVisible);
            announceTray(CountdownText);
        }
    } catch (const std::exception &e) {
        Common::ShowMsgBox(QString::fromUtf8(e.what()), 0, QStringLiteral("nMsgBox"));
        return;
    }
    try {
        if (DoaaBalloon != 0) {
            display_->closeBalloon(DoaaBalloon);
            DoaaBalloon = 0;
            BalloonUnloaded(QStringLiteral("Doaa"));
        }
        display_->restartHideTimer();
    } catch (...) {
        // the prayer's balloon is a courtesy: the athan itself has already ended
    }
}

QString MainScheduler::SelectAthan(int index)
{
    QString path;
    try {
        if (index == 0) {
            const int chosen = setup_.cmbAthanFajerListIndex();
            if (chosen != 0) {
                AthanFajerTurn = chosen;
            } else {
                AthanFajerTurn += 1;
                if (AthanFajerTurn > setup_.cmbAthanFajerListCount() - 1)
                    AthanFajerTurn = 1;
            }
            Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("AthanFajer"),
                                  QString::number(AthanFajerTurn));
            path = folderFile(AthanFajerTurn == 2 ? QStringLiteral("ATH_EGY3.mp3") : QStringLiteral("ATH_MADINA.mp3"));
            return path;
        }
        const int chosen = setup_.cmbAthanListIndex();
        if (chosen != 0) {
            AthanTurn = chosen;
        } else {
            AthanTurn += 1;
            if (AthanTurn > setup_.cmbAthanListCount() - 1)
                AthanTurn = 1;
        }
        Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("Athan"),
                              QString::number(AthanTurn));
        static const char *const files[] = {nullptr,        "ATH_HalaP.mp3",  "ATH_EGY1.mp3",
                                            "ATH_EGY2.mp3", "ATH_MACCA1.mp3", "ATH_MACCA2.mp3",
                                            "Aqsa.mp3",     "AbdelToliq.mp3", "Velkaran.mp3"};
        const char *file = (AthanTurn >= 1 && AthanTurn <= 8) ? files[AthanTurn] : "ATH_MACCA1.mp3";
        path = folderFile(QString::fromLatin1(file));
        if (!QFileInfo(path).isFile()) {
            using AthanPack = SchedulerNeighbours::AthanPack;
            AthanPack pack = AthanPack::NotFetched;
            const bool arabic = setup_.OpArabic();
            const QString missing = MissingAthanText(QString::fromLatin1(file), arabic);
            if (!neighbours().SignedDownloadPossible()) {
                // nothing could be checked, so nothing is offered: the user learns what is missing,
                // where it goes, and what sounds meanwhile
                Common::ShowMsgBox(missing + u' '
                                       + (arabic ? QStringLiteral("يرفع اذان مكة بدلا منه.")
                                                 : QStringLiteral("The Makkah athan sounds instead.")),
                                   48, QStringLiteral("Athan Files"));
            } else if (display_->askAthanDownload(arabic, missing) == 6) {
                // a downloaded pack is checked and unpacked by its downloader, never executed
                pack = neighbours().DownloadAthanPack();
            }
            if (pack == AthanPack::Unavailable) {
                // no downloader in this build: a "Yes" must not pass for a "No" without a word
                Common::ShowMsgBox(setup_.OpArabic()
                                       ? QStringLiteral("تنزيل ملفات الاذان غير متوفر حاليا")
                                       : QStringLiteral("Downloading the Athan Files is not available yet"),
                                   0, QStringLiteral("Athan Files"));
            }
            if (pack != AthanPack::Fetched) {
                path = folderFile(QStringLiteral("ATH_MACCA1.mp3"));
                setup_.setCmbAthanListIndex(0);
            }
        }
    } catch (const std::exception &e) {
        Common::ShowMsgBox(QString::fromUtf8(e.what()), 0, QStringLiteral("Select Athan"));
    }
    return path;
}

// The settings' preview of a muezzin (1: the chosen one, 0: the Fajer one); a second press while
// it plays stops it.
void MainScheduler::previewAthan(int index)
{
    if (isSilent())
        return;
    if (sound_.PlayerBusy()) {
        sound_.mpStop();
        return;
    }
    sound_.setQuranPlaying(false);
    playFile(SelectAthan(index));
    QuranCutOff = false;
}

void MainScheduler::Athan1() { previewAthan(1); }

void MainScheduler::Athan2() { previewAthan(0); }

void MainScheduler::ShowDoaa()
{
    try {
        if (DoaaBalloonOpen)
            return;
        DoaaBalloonOpen = true;
        const QString title = QLocale::system().toString(Platform::clock().now(), QLocale::ShortFormat);
        DoaaBalloon = display_->openBalloon(QStringLiteral("Doaa"), title, DoaaText());
        if (DoaaBalloon == 0)
            DoaaBalloonOpen = false; // no balloon could be shown
    } catch (...) {
        // the prayer's balloon is a courtesy; without it the athan goes on as usual
    }
}

void MainScheduler::BalloonUnloaded(const QString &caller)
{
    SohourTime = false;
    if (caller == QLatin1String("Doaa")) {
        DoaaBalloonOpen = false;
        DoaaBalloon = 0;
    }
    display_->restartHideTimer();
}
