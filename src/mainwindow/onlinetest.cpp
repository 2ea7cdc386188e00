/*
 * Decides whether an online test should go out, and remembers when the previous one took place.
 * InternetStampKeeper::exchange returns the previous stamp as text and records the new time;
 * GoOnline takes such a text and measures its age. Both rely on the same date pattern, so changing
 * it in one place alone makes stored stamps unreadable, which GoOnline treats as due.
 */
#include "mainwindow/onlinetest.h"

#include "core/helpers/dates.h"
#include "platform/numbers/numbers.h"
#include "platform/system/userstore.h"

namespace MainWindow {

QString InternetStamp(const QDateTime &now) { return now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); }

InternetStampKeeper::~InternetStampKeeper()
{
    if (kept_.isValid() && kept_ != saved_)
        save();
}

QString InternetStampKeeper::exchange(const QDateTime &now)
{
    // Taken before kept_ is overwritten. The store is consulted only until the first test of this
    // run; later it may lag behind kept_ by up to an hour.
    const QString previous = kept_.isValid()
        ? InternetStamp(kept_)
        : Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("Internet"), QString());
    // With tests each minute from 10:00, the store is written at 10:00 and next at 11:00, when
    // 3600 seconds have passed.
    kept_ = now;
    // a clock set back is saved at once, so that the store never holds a later time than the test
    if (!saved_.isValid() || now < saved_ || saved_.secsTo(now) >= SaveAfterSecs)
        save();
    return previous;
}

void InternetStampKeeper::save()
{
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("Internet"),
                          InternetStamp(kept_));
    saved_ = kept_;
}

bool GoOnline(bool online, const QString &storedLast, const QDateTime &now)
{
    if (online)
        return true;
    QDateTime last = QDateTime::fromString(storedLast.trimmed(), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    if (!last.isValid())
        return true;
    bool ok = false;
    const qint32 days = Common::ExactDateDiff(QStringLiteral("d"), last, now, 1, 1, &ok);
    // A difference that cannot be computed counts as due, like an unreadable stamp; 6 days stays
    // offline, 7 goes online.
    return !ok || days >= 7;
}

} // namespace MainWindow
