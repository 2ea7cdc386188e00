/*
 * Keeps the online checks' settings as text and tells when a check is due again. SaveStamp writes
 * a time in one fixed form, ReadStamp turns stored text back into a time, and CheckDue measures it
 * against now.
 */
#include "online/onlinestamps.h"

#include "core/helpers/dates.h"
#include "platform/system/userstore.h"

#include <QLocale>

namespace Online {

QString Setting(const QString &key, const QString &def)
{
    return Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), key, def);
}

void SaveSetting(const QString &key, const QString &value)
{
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), key, value);
}

double SettingNumber(const QString &key, const QString &def)
{
    bool ok = false;
    const double v = Setting(key, def).trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

void SaveStamp(const QString &key, const QDateTime &when)
{
    SaveSetting(key, when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

std::optional<QDateTime> ReadStamp(const QString &text)
{
    const QString t = text.trimmed();
    // A plain number is tried first: "1.5" gives 31 December 1899, 12:00, the fraction being the
    // part of the day.
    bool number = false;
    const double days = t.toDouble(&number);
    if (number) {
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
        if (days < -657434 || days > 2958465) // the range of such dates
            return std::nullopt;
        return base.addMSecs(static_cast<qint64>(days * 86400000.0));
    }
    QDateTime d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Text in another form is tried as the system's short date and then as ISO.
    if (!d.isValid())
        d = QLocale::system().toDateTime(t, QLocale::ShortFormat);
    if (!d.isValid())
        d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

bool CheckDue(const std::optional<QDateTime> &last, const QDateTime &now, int days)
{
    if (!last)
        return true;
    bool ok = true;
    // With days at 7, a count of 7 is due and 6 is not. A count that fails is due as well.
    const qint32 passed = Common::ExactDateDiff(QStringLiteral("d"), *last, now, 1, 1, &ok);
    return !ok || passed >= days;
}

} // namespace Online
