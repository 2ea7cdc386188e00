#pragma once
// The texts of a transfer's progress display, shared by the download window and the component
// wizard: percent, elapsed and remaining time as minutes ":" seconds (neither padded: 2 minutes
// 5 seconds read "2:5"), and the average speed since the start.
#include <QString>

namespace Online {

// "#.#0": two decimals, no zero before the point below 1 (0.5 -> ".50", 0 -> ".00").
QString NumberPattern(double value);
// Whole minutes ":" remaining seconds of a whole number of seconds.
QString MinutesSeconds(qint64 seconds);
// received / total x 100 rounded half to even, with "%"; empty when total is 0.
QString PercentText(qint64 received, qint64 total);
// (total - received) x elapsed / received rounded half to even; -1 when nothing was received.
qint64 RemainingSeconds(qint64 received, qint64 total, double elapsedSeconds);
// The speed line: above 1024 bytes a second in kilobytes ("1.50 KB/Sec "), else in bytes
// ("1024.00 Byte/Sec").
QString SpeedLine(double bytesPerSecond);
// The average speed since the start; 0 before a millisecond has passed.
double AverageSpeed(qint64 received, qint64 elapsedMs);
// The time displays, read live once a second while a transfer runs: the elapsed time, and the time
// left ("--" while it cannot be told: no announced length, or nothing received yet).
QString ElapsedText(qint64 elapsedMs);
QString LeftText(qint64 received, qint64 total, qint64 elapsedMs);
// The download window's notice for a file being fetched from url, in the interface language.
QString DownloadNotice(const QString &url, bool arabic);

} // namespace Online
