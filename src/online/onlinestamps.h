#pragma once
// The per-user settings of the online checks (application "Vadoro- Dedid Urade", section
// "Settings"): the dates of the last usable replies and the small markers of the version check.
#include <QDateTime>
#include <QString>

#include <optional>

namespace Online {

// A setting of section "Settings" ("0" when absent).
QString Setting(const QString &key, const QString &def = QStringLiteral("0"));
void SaveSetting(const QString &key, const QString &value);
// Its number ("4", " 3.5 "); 0 for text that is no number.
double SettingNumber(const QString &key, const QString &def = QStringLiteral("0"));

// A date of a reply, written "yyyy-MM-dd HH:mm:ss".
void SaveStamp(const QString &key, const QDateTime &when);
// A stored date: that form or the locale's; a plain number counts days from 30 December 1899
// (so "0", the default, lies far in the past). Nothing when the text is none of these.
std::optional<QDateTime> ReadStamp(const QString &text);

// Whether a check that runs every `days` days is due at now after the one at `last` (an
// unreadable last is due).
bool CheckDue(const std::optional<QDateTime> &last, const QDateTime &now, int days);

} // namespace Online
