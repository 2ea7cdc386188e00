/*
 * Covers date order, time zone offsets, code page conversion, file replacement and the power-off
 * request. Several of these work on process-wide state: the default locale, the text code page,
 * the power control and the report sink. Each test that changes one sets it back, so the tests do
 * not depend on their order.
 */
#include "platform/system/locale.h"
#include "platform/system/codepage.h"
#include "platform/system/report.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Locale, DateOrder)
{
    // Keeps the default locale so that it can be put back below. A failed EXPECT does not end the
    // test, so the restoring line is still reached.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(Dates::GetDateOrder(), QStringLiteral("1"));
    EXPECT_EQ(Dates::GetLocaleText(Dates::LOCALE_SDATE), QStringLiteral("/"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Dates::GetDateOrder(), QStringLiteral("0"));
    QLocale::setDefault(saved);
    // The order is the place of the year, month and day in the pattern: 0 for month first, 1 for
    // day first, 2 for year first. A pattern without date letters gives an empty text.
    EXPECT_EQ(Dates::DateOrderOf(QStringLiteral("yyyy-MM-dd")), QStringLiteral("2"));
    EXPECT_EQ(Dates::DateOrderOf(QStringLiteral("HH:mm")), QString());
    EXPECT_EQ(Dates::GetLocaleText(0x9999), QString());
}

TEST(Locale, UTCOffset)
{
    QString name;
    // Riyadh is three hours ahead of UTC, and the offset is in seconds: 3 * 3600 = 10800.
    EXPECT_EQ(TimeZone::UTCOffsetOf(QTimeZone("Asia/Riyadh"), QDateTime(QDate(2024, 1, 15), QTime(12, 0)), name),
              10800);
    EXPECT_FALSE(name.isEmpty());
    QString ny = QStringLiteral("zone: ");
    const QTimeZone newYork("America/New_York");
    const QDateTime july(QDate(2024, 7, 1), QTime(12, 0), newYork);
    // July falls in daylight time, so New York is at -4 * 3600 = -14400. The zone name is appended
    // to the text passed in, and mid(6) below skips the six characters of the prefix.
    EXPECT_EQ(TimeZone::UTCOffsetOf(newYork, july, ny), -14400);
    EXPECT_TRUE(ny.startsWith(QStringLiteral("zone: ")));
    EXPECT_EQ(ny.mid(6), newYork.displayName(QTimeZone::DaylightTime, QTimeZone::LongName));
    QString unchanged = QStringLiteral("x");
    // An unknown zone gives offset 0 and adds no name, so the text tells it apart from a real zone
    // at UTC.
    EXPECT_EQ(TimeZone::UTCOffsetOf(QTimeZone("No/Such_Zone"), july, unchanged), 0);
    EXPECT_EQ(unchanged, QStringLiteral("x"));
    QString here;
    TimeZone::GetUTCOffset(here);
    EXPECT_FALSE(here.isEmpty());
}

TEST(Locale, CodePages)
{
    const QString word = QStringLiteral("\u0633\u0644\u0627\u0645");
    EXPECT_FALSE(basInCodePage::RecodeText(QString()).isValid());
    // a UTF-8 page read as ANSI text comes back as the word
    const QString misread = Platform::fromAnsi(word.toUtf8());
    basInCodePage::TextCodePage = basInCodePage::CP_UTF8;
    EXPECT_EQ(basInCodePage::RecodeText(misread).toString(), word);
    // The code page is a global setting. With 0 the text passes through unchanged, and later tests
    // start from that value.
    basInCodePage::TextCodePage = 0;
    EXPECT_EQ(basInCodePage::RecodeText(word).toString(), word);

    EXPECT_EQ(basInCodePage::TextToBytes(QStringLiteral("\u0627"), -1), QByteArray("\xC7"));
    // The length 5 is given so that the array really contains the null and the bytes after it; the
    // decoded text still ends at the null.
    EXPECT_EQ(basInCodePage::BytesToText(QByteArray("ab\0cd", 5), 1252), QStringLiteral("ab"));
    EXPECT_EQ(basInCodePage::BytesToText(QByteArray("\xE9", 1), 1252), QStringLiteral("\u00e9"));
    // bytes that are no UTF-8 do not break the decoder
    EXPECT_FALSE(basInCodePage::BytesToText(QByteArray("\xFF\xFEok", 4), 65001).isEmpty());
    // An unknown code page gives no bytes instead of a guess.
    EXPECT_EQ(basInCodePage::TextToBytes(QStringLiteral("x"), 4242), QByteArray());
}

TEST(Locale, ReplaceFile)
{
    QTemporaryDir dir;
    const auto write = [&](const char *name, const QByteArray &content) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(content);
    };
    // A missing file reads as a marker text, so it cannot be confused with an empty one.
    const auto read = [&](const char *name) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    write("new.dll", "new");
    write("lib.dll", "old");
    // Without the overwrite flag an existing target makes the call fail and keeps its content.
    EXPECT_FALSE(CopySysFiles::ReplaceFileAtReboot(dir.filePath(QStringLiteral("new.dll")),
                                                   dir.filePath(QStringLiteral("lib.dll")), false));
    EXPECT_EQ(read("lib.dll"), "old");
    // With the flag the replacement is done by the time the call returns, and the source is moved,
    // not copied.
    EXPECT_TRUE(CopySysFiles::ReplaceFileAtReboot(dir.filePath(QStringLiteral("new.dll")),
                                                  dir.filePath(QStringLiteral("lib.dll")), true));
    EXPECT_EQ(read("lib.dll"), "new");
    EXPECT_EQ(read("new.dll"), "<missing>");
    // A missing source must be noticed before the target is touched, or the library would be lost.
    EXPECT_FALSE(CopySysFiles::ReplaceFileAtReboot(dir.filePath(QStringLiteral("gone.dll")),
                                                   dir.filePath(QStringLiteral("lib.dll")), true));
    EXPECT_EQ(read("lib.dll"), "new");
}

// Stands in for the system's power service, so that no test can switch the machine off. Both calls
// answer before they return, which lets the test check results without an event loop; the answer
// can be changed between calls.
class FakePower : public exWindows::PowerControl {
public:
    QString answer = QStringLiteral("yes");
    int powerOffs = 0;
    void canPowerOff(Answer a) override { a(answer); }
    void powerOff(Done done) override
    {
        ++powerOffs;
        done(true, QString());
    }
};

TEST(Locale, ShutdownGoesThroughThePowerControl)
{
    FakePower fake;
    exWindows::setPowerControl(&fake);
    QStringList reports;
    Platform::setReportSink([&](const QString &p, const QString &) { reports << p; });
    int after = 0;
    // A yes leaves no report, while any reply, as the no below shows, still runs the continuation.
    exWindows::EnableShutdownPrivilege([&] { ++after; });
    EXPECT_TRUE(reports.isEmpty());
    fake.answer = QStringLiteral("no");
    exWindows::EnableShutdownPrivilege([&] { ++after; });
    EXPECT_EQ(reports, QStringList{QStringLiteral("CanPowerOff error==no")});
    EXPECT_EQ(after, 2); // the request goes on after a refusal too: logind has the last word
    bool accepted = false;
    exWindows::RequestPowerOff([&](bool ok, const QString &) { accepted = ok; });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(fake.powerOffs, 1);
    // The fake and the list captured by the sink are locals, so both are unhooked before the test
    // ends.
    exWindows::setPowerControl(nullptr);
    Platform::setReportSink(nullptr);
}

} // namespace
