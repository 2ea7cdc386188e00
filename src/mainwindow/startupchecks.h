#pragma once
// The start-up's checks of the system's clock offset and code pages, and their notices.
#include <QString>
#include <QtGlobal>

namespace MainWindow {

// The offset the system applies now (seconds east of UTC, daylight saving included) against a
// city's GMT hours, as exact numbers: +5:30 agrees with 5.5.
bool GmtAgrees(qint32 utcOffsetSeconds, double cityGmtHours);
// The notice when they differ, titled GmtNoticeTitle (with its trailing blank).
QString GmtNotice(bool arabic);
inline const QString GmtNoticeTitle = QStringLiteral("NonStandard GMT ");
// The same check of the Options command: its shorter notice, titled GmtNoticeTitle followed by
// the system's offset in seconds divided by 36 (three hours east: "NonStandard GMT 300").
QString OptionsGmtNotice(bool arabic);
QString OptionsGmtTitle(qint32 utcOffsetSeconds);
// Arabic letters show only with the Arabic ANSI and OEM code pages ("1256", "720").
bool ArabicCodePages(const QString &acp, const QString &oemcp);
QString CodePageNotice();

} // namespace MainWindow
