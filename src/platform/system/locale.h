#pragma once
// Dates (locale texts), TimeZone (offset from UTC), basInCodePage (code-page re-decoding),
// CopySysFiles (file replacement) and exWindows (the request to switch the computer off).
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariant>

#include <functional>

namespace Dates {

constexpr quint32 LOCALE_SDECIMAL = 0x0E;
constexpr quint32 LOCALE_SDATE = 0x1D;
constexpr quint32 LOCALE_STIME = 0x1E;
constexpr quint32 LOCALE_SSHORTDATE = 0x1F;
constexpr quint32 LOCALE_IDATE = 0x21;

// The text of a locale item of the user's locale (QLocale()); empty for an item without one.
QString GetLocaleText(quint32 lcType);
// "0" month-day-year, "1" day-month-year, "2" year-month-day; empty when the short-date
// picture has no recognisable order.
QString GetDateOrder();
// The order of a short-date picture such as "dd/MM/yyyy".
QString DateOrderOf(const QString &picture);

} // namespace Dates

namespace TimeZone {

// Seconds east of UTC at the clock's now; the zone's standard or daylight name is appended to
// zoneName. 0 and zoneName unchanged when the zone cannot be read.
qint32 GetUTCOffset(QString &zoneName);
qint32 UTCOffsetOf(const QTimeZone &zone, const QDateTime &at, QString &zoneName);

} // namespace TimeZone

namespace basInCodePage {

constexpr qint32 CP_ACP = 0;
constexpr qint32 CP_UTF8 = 65001;

// The code page RecodeText decodes in (0: the ANSI code page).
inline qint32 TextCodePage = 0;

// codePage -1 or 0: the ANSI code page (windows-1256). Empty for an unknown code page.
QByteArray TextToBytes(const QString &text, qint32 codePage, quint32 flags = 0);
// The bytes up to the first zero byte.
QString BytesToText(const QByteArray &bytes, qint32 codePage, quint32 flags = 0);
// Empty variant for empty text; else the text's ANSI bytes decoded in TextCodePage.
QVariant RecodeText(const QString &text);

} // namespace basInCodePage

namespace CopySysFiles {

// Files are replaced at once and atomically (rename within the destination's folder), so
// nothing has to wait for a restart. Without the replace flag an existing destination stays.
// True when the destination now holds the source's content.
bool ReplaceFileAtReboot(const QString &source, const QString &destination, bool replace);

} // namespace CopySysFiles

namespace exWindows {

// The computer's power control. The real one asks logind over the system bus; the request is
// interactive and never forced, so inhibitors and the desktop's policy are respected. Every
// answer comes later, through the callback, on the program's thread: a login manager that does
// not answer never holds the program (a fake may answer at once, inside the call).
class PowerControl {
public:
    // "yes", "no", "challenge", "na", or an error text
    using Answer = std::function<void(const QString &answer)>;
    // accepted, or false with the reason in words
    using Done = std::function<void(bool accepted, const QString &why)>;
    virtual ~PowerControl() = default;
    virtual void canPowerOff(Answer answer) = 0;
    virtual void powerOff(Done done) = 0;
};

class LogindPowerControl final : public PowerControl {
public:
    // CanPowerOff is a question logind answers at once; PowerOff may wait for the user's
    // authorisation in the desktop's own dialog
    static constexpr int QuestionLimitMs = 1000;
    static constexpr int RequestLimitMs = 2 * 60 * 1000;
    void canPowerOff(Answer answer) override;
    void powerOff(Done done) override;
};

// The control in use (logind unless a test installed another; not owned).
PowerControl &powerControl();
void setPowerControl(PowerControl *control);

// Checks that this user may switch the computer off; a refusal is reported in a box
// ("CanPowerOff error==" + the answer). `then` runs after the answer in either case.
void EnableShutdownPrivilege(std::function<void()> then = {});
void RequestPowerOff(PowerControl::Done done);

} // namespace exWindows
