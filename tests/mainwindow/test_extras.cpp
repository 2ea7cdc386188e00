// The main window's displays and switches without a window: the progress bar's numbers, the
// picture show's order, TIPS.txt and the tip rotation, the scrolling strips, the volume slider's
// start value, the online test's seven-day rule and the desktop entries.
#include "mainwindow/desktopentries.h"
#include "mainwindow/onlinetest.h"
#include "mainwindow/progressbar.h"
#include "mainwindow/scrollstrips.h"
#include "mainwindow/slideshow.h"
#include "mainwindow/tips.h"
#include "platform/system/userstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MainWindow;

TEST(ProgressBar, PercentRoundsHalvesToEvenAndIgnoresAZeroLength)
{
    const struct {
        float position, length;
        int percent;
    } cases[] = {{1, 3, 33}, {1, 8, 12}, {3, 8, 38}, {0, 5, 0}, {5, 5, 100}, {2000, 6000, 33}};
    for (const auto &c : cases)
        EXPECT_EQ(ProgressPercent(c.position, c.length), c.percent) << c.position << "/" << c.length;
    EXPECT_FALSE(ProgressPercent(1, 0).has_value());
    EXPECT_EQ(ProgressFill(1, 3, 300), 100);
    EXPECT_EQ(ProgressFill(1, 0, 300), 0);
}

TEST(Slideshow, ShowsEveryRowOncePerPassAndStartsAgainAfterTheLast)
{
    Slideshow show;
    EXPECT_EQ(show.step(), -1); // an empty table
    show.setRowCount(3);
    QList<int> shown;
    for (int i = 0; i < 5; ++i)
        shown << show.step();
    EXPECT_EQ(shown, QList<int>({0, 1, 2, 0, 1}));
    show.setRowCount(1); // rows removed: the place falls back inside the table
    EXPECT_EQ(show.step(), 0);
    EXPECT_EQ(show.step(), 0);
}

TEST(Tips, FieldsEndAtCommasAndLineEndsExceptInsideQuotes)
{
    const QString file = QStringLiteral("first,second\r\n\"one, with a comma\"\r\n\r\n   \r\n  spaced  \nlast");
    EXPECT_EQ(ParseTips(file),
              QStringList({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("one, with a comma"),
                           QStringLiteral("spaced"), QStringLiteral("last")}));
    EXPECT_TRUE(ParseTips(QString()).isEmpty());
    // an unclosed quote runs to the end of the file
    EXPECT_EQ(ParseTips(QStringLiteral("\"a,b")), QStringList({QStringLiteral("a,b")}));
}

TEST(Tips, FirstTipIsRandomThenTheRotationWraps)
{
    EXPECT_EQ(RandomTipIndex(2.5 / 4, 4), 2);
    EXPECT_EQ(RandomTipIndex(3.5 / 4, 4), 3); // 4 becomes the last index
    EXPECT_EQ(RandomTipIndex(0.0, 4), 0);

    TipRotation three;
    three.setTips({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QList<int> shown;
    for (int i = 0; i < 5; ++i)
        shown << three.next(2.0 / 3); // the random pick is 2
    EXPECT_EQ(shown, QList<int>({2, 0, 1, 2, 0}));

    TipRotation one;
    one.setTips({QStringLiteral("only")});
    EXPECT_EQ(one.next(0.9), 0);
    EXPECT_EQ(one.next(0.9), 0);

    TipRotation none;
    EXPECT_EQ(none.next(0.5), -1);
}

TEST(ScrollStrip, PassesThePanelThenReentersFromItsBottomEdge)
{
    // a 3000-twip strip in a 735-twip panel, starting at the panel's bottom edge
    ScrollStrip s{735, 3000, 735};
    for (int i = 0; i < 249; ++i)
        s.step();
    EXPECT_EQ(s.top, -3000); // (3000 + 735) / 15 ticks: its last line just left the top
    s.step();
    EXPECT_EQ(s.top, 735);
}

TEST(Texts, TickerAndCreditsHaveTheirLines)
{
    EXPECT_EQ(TickerEnglish().split(QStringLiteral("\r\n\r\n")).size(), 4);
    EXPECT_FALSE(TickerEnglish().endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(TickerArabic().endsWith(QStringLiteral("\r\n\r\n")));
    EXPECT_TRUE(TickerArabic().contains(QStringLiteral("صلى الله عليه وسلم\r\n\r\n\r\n\r\nبين")));
    const QStringList sites = {QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3"), QStringLiteral("s4"),
                               QStringLiteral("s5"), QStringLiteral("s6"), QStringLiteral("s7"), QStringLiteral("s8"),
                               QStringLiteral("s9"), QStringLiteral("s10")};
    for (const QString &credits : {CreditsArabic(sites), CreditsEnglish(sites)}) {
        const QStringList lines = credits.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 41);
        EXPECT_EQ(lines[18], QStringLiteral("s1 - (Audio/Video)"));
        EXPECT_EQ(lines[20], QStringLiteral("s2 - (Locations DB)"));
        EXPECT_EQ(lines[40], QStringLiteral("s10"));
        EXPECT_TRUE(lines[1].isEmpty());
    }
    EXPECT_EQ(CreditsEnglish(sites).split(QStringLiteral("\r\n"))[0], QStringLiteral("In The Name of God"));
}

TEST(Volume, StoredValueOrTheMixersLevel)
{
    const struct {
        const char *stored;
        double mixer;
        int slider;
    } cases[] = {{"99", 50, 12}, {"99", 54, 14}, {"30", 50, 12}, {"12", 50, 12}, {" 7 ", 90, 7}, {"26", 100, 25}};
    for (const auto &c : cases)
        EXPECT_EQ(SliderFromStored(QString::fromLatin1(c.stored), c.mixer), c.slider) << c.stored;
    EXPECT_EQ(SliderFromStored(QStringLiteral("12") + QChar(0), 80), 12); // a trailing NUL
}

TEST(Online, OfflineGoesOnlineOnlyAfterSevenDaysSinceThePreviousTest)
{
    const QDateTime now(QDate(2024, 6, 10), QTime(12, 0));
    EXPECT_TRUE(GoOnline(true, InternetStamp(now), now));
    EXPECT_TRUE(GoOnline(false, QString(), now));                                      // never tested
    EXPECT_TRUE(GoOnline(false, QStringLiteral("not a date"), now));                   // unreadable: as old
    EXPECT_FALSE(GoOnline(false, InternetStamp(now.addSecs(-60)), now));               // a minute ago
    EXPECT_FALSE(GoOnline(false, InternetStamp(now.addSecs(-(7 * 86400 - 60))), now)); // 6 days 23:59
    EXPECT_TRUE(GoOnline(false, InternetStamp(now.addDays(-7)), now));
}

TEST(Online, TheStampOfEachTestIsKeptAndReachesTheStoreHourlyAndAtTheEnd)
{
    const auto stored = [] {
        return Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("Internet"),
                                    QString());
    };
    const QDateTime start(QDate(2024, 6, 10), QTime(12, 0));
    const QString before = InternetStamp(start.addDays(-3));
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("Internet"), before);
    {
        InternetStampKeeper keeper;
        EXPECT_EQ(keeper.exchange(start), before); // the first test of a run compares with the store
        EXPECT_EQ(stored(), InternetStamp(start));
        // a test a minute: each compares with the one before it, the store hears once an hour
        QDateTime last = start;
        for (int minute = 1; minute <= 90; ++minute) {
            const QDateTime now = start.addSecs(minute * 60);
            ASSERT_EQ(keeper.exchange(now), InternetStamp(last)) << minute;
            last = now;
            ASSERT_EQ(stored(), InternetStamp(minute < 60 ? start : start.addSecs(3600))) << minute;
        }
        // a clock set back goes to the store at once
        EXPECT_EQ(keeper.exchange(start.addSecs(30 * 60)), InternetStamp(last));
        EXPECT_EQ(stored(), InternetStamp(start.addSecs(30 * 60)));
        EXPECT_EQ(keeper.exchange(start.addSecs(31 * 60)), InternetStamp(start.addSecs(30 * 60)));
    }
    EXPECT_EQ(stored(), InternetStamp(start.addSecs(31 * 60))); // the last test, at the end
}

TEST(DesktopEntries, ValuesAndArgumentsAreEscapedAsTheSpecificationAsks)
{
    EXPECT_EQ(DesktopValue(QStringLiteral("a\\b\nc\td")), QStringLiteral("a\\\\b\\nc\\td"));
    EXPECT_EQ(DesktopExecArg(QStringLiteral("/usr/bin/rovuzu")), QStringLiteral("/usr/bin/rovuzu"));
    // quoted for the blank, then the string escape doubles the backslashes the quoting added
    EXPECT_EQ(DesktopExecArg(QStringLiteral("/home/u/my apps/rovuzu")), QStringLiteral("\"/home/u/my apps/rovuzu\""));
    EXPECT_EQ(DesktopExecArg(QStringLiteral("/x/$HOME\"q`\\")), QStringLiteral("\"/x/\\\\$HOME\\\\\"q\\\\`\\\\\\\\\""));
    EXPECT_EQ(DesktopExecArg(QStringLiteral("/x/100%")), QStringLiteral("/x/100%%"));
    const QString entry = DesktopEntry(QStringLiteral("Qorvi Rovuzu"), QStringLiteral("c"),
                                       {QStringLiteral("/opt/a b/rovuzu")}, QStringLiteral("rovuzu"), true);
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/a b/rovuzu\"\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=rovuzu\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("X-GNOME-Autostart-enabled=true")));
}

TEST(DesktopEntries, MenuEntryAutostartAndIconAreWrittenOrTheFailureReported)
{
    QTemporaryDir dir;
    const DesktopFolders folders{dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/config")};
    ASSERT_TRUE(FixShortcuts(folders, QStringLiteral("/opt/rovuzu/rovuzu"), QByteArray("png")));
    QFile menu(folders.dataHome + QStringLiteral("/applications/rovuzu.desktop"));
    ASSERT_TRUE(menu.open(QIODevice::ReadOnly));
    const QByteArray text = menu.readAll();
    EXPECT_TRUE(text.contains("Exec=/opt/rovuzu/rovuzu\n"));
    EXPECT_FALSE(text.contains("Autostart"));
    EXPECT_TRUE(QFile::exists(folders.configHome + QStringLiteral("/autostart/rovuzu.desktop")));
    EXPECT_TRUE(QFile::exists(folders.dataHome + QStringLiteral("/icons/hicolor/48x48/apps/rovuzu.png")));

    // a data home that is a file cannot hold folders
    QFile blocker(dir.path() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(FixShortcuts({blocker.fileName(), folders.configHome}, QStringLiteral("/opt/r"), QByteArray("png")));
}
