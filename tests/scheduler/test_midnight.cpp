// An evening whose Isha falls after midnight (Invercargill in its summer): the current prayer,
// the highlight, the countdown and the alarms follow the real times of the day through the
// scheduler's own timers, across the day's change at midnight.
#include "fixture.h"

#include "scheduler/dates.h"

namespace {

// Invercargill: 168° 21' E, 46° 25' S, GMT +12 (meridian 180° E), 18° twilights, New Zealand's
// summer time from the last Sunday of September to the first Sunday of April.
CityValues invercargill()
{
    CityValues c;
    c.LODeg = "168";
    c.LOMin = "21";
    c.LOSec = "0";
    c.LADeg = "46";
    c.LAMin = "25";
    c.LASec = "0";
    c.Latitude = 1;
    c.RefDeg = "180";
    c.RefMin = "0";
    c.GMT = "12";
    c.TwilightDeg1 = "18";
    c.TwilightMin1 = "0";
    c.TwilightDeg2 = "18";
    c.TwilightMin2 = "0";
    c.SumEna = true;
    c.SumFrom = 8;
    c.SumDay1 = "30";
    c.SUMMon1 = "9"; // last Sunday of September
    c.SumTo = 5;
    c.SUMDay2 = "1";
    c.SUMMon2 = "4"; // first Sunday of April
    c.City = "Invercargill";
    c.ArabicCity = QStringLiteral("إنفركارجيل");
    return c;
}

QTime at(const QString &t) { return QTime::fromString(t, "HH:mm"); }

class Midnight : public SchedulerFixture {
protected:
    void SetUp() override
    {
        SchedulerFixture::SetUp();
        makeSounds({"ATH_HalaP.mp3", "ATH_EGY1.mp3", "ATH_EGY2.mp3", "ATH_MACCA1.mp3", "ATH_MACCA2.mp3", "Aqsa.mp3",
                    "AbdelToliq.mp3", "Velkaran.mp3", "ATH_MADINA.mp3", "ATH_EGY3.mp3", "AfterAthan.mp3", "Iqama.mp3"});
        setup.City = "Invercargill";
        setup.Sohour = "0";
        setup.Imsak = "0";
    }
    // A scheduler started as the main window starts it, at `when`.
    std::unique_ptr<MainScheduler> startedAt(const QDateTime &when)
    {
        setNow(when);
        auto s = std::make_unique<MainScheduler>(setup, city, sound, nullptr, &display);
        s->setNeighbours(&neighbours);
        s->setProgramState(&program);
        s->readDatabase();
        s->StartTimers();
        return s;
    }
    FakeSetup setup;
    CityValues city = invercargill();
    FakeSound sound;
    RecordingDisplay display;
};

// "H Hour(s)  And M Minute(s)  Left for Ruruz NAME  at Invercargill" for a whole number of minutes.
QString countdown(int minutes, const char *name)
{
    QString text;
    if (minutes / 60)
        text += QString::number(minutes / 60) + " Hour(s) ";
    if (minutes / 60 && minutes % 60)
        text += " And ";
    if (minutes % 60)
        text += QString::number(minutes % 60) + " Minute(s) ";
    return text + " Left for Ruruz " + name + "  at Invercargill";
}

} // namespace

TEST_F(Midnight, BetweenMaghribAndAnIshaAfterMidnightTheStateIsMaghribAndTheCountdownIsToIsha)
{
    const QDate d(2026, 12, 20);
    auto probe = startedAt(QDateTime(d, QTime(12, 0)));
    const auto T = probe->TimeText;
    const auto next = [&] {
        auto p = startedAt(QDateTime(d.addDays(1), QTime(12, 0)));
        return p->TimeText;
    }();
    // the evening's Isha is past midnight, today's and tomorrow's alike
    ASSERT_TRUE(T[4].startsWith("00:")) << T[4].toStdString();
    ASSERT_TRUE(next[4].startsWith("00:")) << next[4].toStdString();
    ASSERT_GT(at(T[3]), QTime(21, 0)) << T[3].toStdString();
    // the main window writes it as it is, the first hour unchanged
    EXPECT_EQ(probe->lT[4].Caption, T[4]);

    struct Case {
        QDateTime now;
        int state;
        int highlight;
        const char *msg;
        QDateTime target;
        const char *next;
    };
    const QDateTime maghrib(d, at(T[3])), isha(d.addDays(1), at(T[4])), fajer(d.addDays(1), at(next[0]));
    const Case cases[] = {
        {QDateTime(d, QTime(19, 3)), 2, 1680, "Asr Ruruz", maghrib, "Maghrib"},
        {QDateTime(d, QTime(23, 59)), 3, 2160, "Maghrib Ruruz", isha, "Isha"},
        // the day has changed: the evening before's Isha is still to come
        {QDateTime(d.addDays(1), QTime(0, 5)), 3, 2160, "Maghrib Ruruz", isha, "Isha"},
        {isha.addSecs(60), 4, 2640, "Isha Ruruz", fajer, "Fajer"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        display.events.clear();
        auto s = startedAt(c.now);
        EXPECT_EQ(s->CurrentState, c.state);
        EXPECT_EQ(s->Shape4Top, c.highlight);
        EXPECT_EQ(s->lMsg.Caption, c.msg);
        ASSERT_FALSE(display.of("highlight").isEmpty());
        EXPECT_EQ(display.of("highlight").back().number, c.highlight);
        EXPECT_EQ(s->CountdownText, countdown(int(c.now.secsTo(c.target) / 60), c.next));
        // the day shown is the clock's
        EXPECT_EQ(s->TimeText, c.now.date() == d ? T : next);
    }
}

TEST_F(Midnight, TheEveningsIshaSoundsOnceAtItsMinuteAfterMidnight)
{
    const QDate d(2026, 12, 20);
    const auto T = startedAt(QDateTime(d, QTime(12, 0)))->TimeText;
    const auto next = startedAt(QDateTime(d.addDays(1), QTime(12, 0)))->TimeText;
    ASSERT_TRUE(T[4].startsWith("00:"));
    ASSERT_NE(T[4], next[4]) << "the two evenings' Isha a minute apart shows which one sounds";

    display.events.clear();
    sound.plays.clear();
    auto s = startedAt(QDateTime(d, at(T[3]).addSecs(-5 * 60)));
    auto &hub = Platform::TimerHub::instance();
    hub.advance(Platform::clock().now().msecsTo(QDateTime(d.addDays(1), at(next[4]).addSecs(30 * 60))));

    QStringList played;
    for (const PlayRecord &p : sound.plays)
        played << p.at.toString("yyyy-MM-dd HH:mm") + " " + p.file;
    const QString day = d.toString("yyyy-MM-dd"), after = d.addDays(1).toString("yyyy-MM-dd");
    const QStringList expected = {
        day + " " + T[3] + " ATH_HalaP.mp3", // Maghrib
        day + " " + at(T[3]).addSecs(30).toString("HH:mm") + " AfterAthan.mp3",
        day + " " + at(T[3]).addSecs(5 * 60).toString("HH:mm") + " Iqama.mp3",
        after + " " + T[4] + " ATH_EGY1.mp3", // the evening's Isha
        after + " " + at(T[4]).addSecs(30).toString("HH:mm") + " AfterAthan.mp3",
        after + " " + at(T[4]).addSecs(5 * 60).toString("HH:mm") + " Iqama.mp3",
    };
    EXPECT_EQ(played, expected);

    QStringList announced;
    for (const Event &e : display.of("tray"))
        if (e.text.startsWith("It Is Now") && e.text.contains("Ruruz"))
            announced << e.at.toString("yyyy-MM-dd HH:mm") + " " + e.text;
    EXPECT_EQ(announced,
              (QStringList{day + " " + T[3] + " It Is Now Maghrib Ruruz at Invercargill",
                           after + " " + T[4] + " It Is Now Isha Ruruz at Invercargill"}));
    // the day changed at midnight in between, and the night after the Isha is Isha's
    EXPECT_EQ(s->TimeText, next);
    EXPECT_EQ(s->CurrentState, 4);
    EXPECT_TRUE(s->CountdownText.endsWith("Left for Ruruz Fajer  at Invercargill")) << s->CountdownText.toStdString();
}
