/*
 * Stateless functions: the system's values come in as arguments and a verdict or notice text goes
 * out, so nothing here reads the system.
 */
#include "mainwindow/startupchecks.h"

namespace MainWindow {

// Compared without tolerance: 20700 s gives exactly 5.75 and agrees, while 19200 s never agrees
// with a typed 5.33.
bool GmtAgrees(qint32 utcOffsetSeconds, double cityGmtHours) { return utcOffsetSeconds / 3600.0 == cityGmtHours; }

QString GmtNotice(bool arabic)
{
    return arabic ? QStringLiteral("يجب مراجعة قيمة GMT في صفحة اعدادات المدينة وتثبيتها يدويا ان لزم")
                  : QStringLiteral("Check GMT setting in CitySetup Screen and set it Manualy if needed");
}

QString OptionsGmtNotice(bool arabic)
{
    return arabic ? QStringLiteral("يجب مراجعة قيمة GMT في صفحة اعدادات المدينة")
                  : QStringLiteral("Check GMT setting in CitySetup Screen");
}

// Half an hour shows as 50, not 30: 19800 / 36.0 is 550.
QString OptionsGmtTitle(qint32 utcOffsetSeconds) { return GmtNoticeTitle + QString::number(utcOffsetSeconds / 36.0); }

bool ArabicCodePages(const QString &acp, const QString &oemcp)
{
    return acp == QLatin1String("1256") && oemcp == QLatin1String("720");
}

QString CodePageNotice()
{
    return QStringLiteral("Current Regional Settings is incorrect, Arabic letter will be displayed as ???\r\n"
                          "Select Non-Unicode language (Arabic)");
}

} // namespace MainWindow
