/*
 * Turns the byte counts and times of a transfer into the texts shown while it runs. The functions
 * keep no state: the caller passes the current figures each time, and ElapsedText and LeftText
 * both go through MinutesSeconds for their form.
 */
#include "online/progress.h"

#include "platform/numbers/numbers.h"

#include <QUrl>

#include <cmath>

namespace Online {

QString NumberPattern(double value)
{
    QString s = QString::number(value, 'f', 2);
    // The sign is kept when the zero goes: -0.25 becomes "-.25".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

QString MinutesSeconds(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QString::number(seconds / 60) + u':' + QString::number(seconds % 60);
}

QString PercentText(qint64 received, qint64 total)
{
    if (total <= 0)
        return {};
    // Half to even shows at 1 of 8 bytes: 12.5 becomes "12%", not "13%".
    return QString::number(Common::RoundHalfEven(static_cast<double>(received) / static_cast<double>(total) * 100.0))
        + u'%';
}

qint64 RemainingSeconds(qint64 received, qint64 total, double elapsedSeconds)
{
    if (received <= 0)
        return -1;
    // Assumes the average speed so far holds: 250 of 1000 bytes after 5 seconds leave 750 x 5 /
    // 250 = 15 seconds.
    return static_cast<qint64>(
        Common::RoundHalfEven(static_cast<double>(total - received) * elapsedSeconds / static_cast<double>(received)));
}

QString SpeedLine(double bytesPerSecond)
{
    if (bytesPerSecond > 1024)
        return NumberPattern(bytesPerSecond / 1024) + QStringLiteral(" KB/Sec ");
    return NumberPattern(bytesPerSecond) + QStringLiteral(" Byte/Sec");
}

double AverageSpeed(qint64 received, qint64 elapsedMs)
{
    if (elapsedMs <= 0)
        return 0;
    return static_cast<double>(received) / (static_cast<double>(elapsedMs) / 1000.0);
}

QString ElapsedText(qint64 elapsedMs) { return MinutesSeconds(elapsedMs / 1000); }

QString LeftText(qint64 received, qint64 total, qint64 elapsedMs)
{
    // Tested before the call because the -1 for "nothing received" would be raised to 0 by
    // MinutesSeconds and read "0:0".
    if (total <= 0 || received <= 0)
        return QStringLiteral("--");
    return MinutesSeconds(RemainingSeconds(received, total, static_cast<double>(elapsedMs) / 1000.0));
}

QString DownloadNotice(const QString &url, bool arabic)
{
    QString name = QUrl(url).fileName();
    // An address ending in "/" has no file name, so the whole address is shown.
    if (name.isEmpty())
        name = url;
    // the file's name keeps its own order inside the Arabic sentence
    return arabic
        ? QStringLiteral("جار تنزيل %1. لا يستخدم قبل فحصه، ولا يشغل اي ملف منزل.")
              .arg(QChar(0x2066) + name + QChar(0x2069))
        : QStringLiteral("Downloading %1. It is used only once it has been checked; nothing downloaded is ever run.")
              .arg(name);
}

} // namespace Online
