// The occasions table and the daily occasion line: the day's texts, the fasting reminders that
// replace them, and one balloon per day code.
#include "fixture.h"

#include "scheduler/dates.h"
#include "scheduler/occasions.h"

namespace {

// The day of that Hijri day code between the two dates (the program's own conversion).
QDate dayOf(int code, QDate from, const QDate &to)
{
    // Both ends are included. The code is month times 100 plus day, so 1 Ramadan, in month 9, is
    // 901. A date that cannot be converted is passed over before its zeros are compared.
    for (; from <= to; from = from.addDays(1)) {
        std::int16_t d = 0, m = 0, y = 0;
        if (Sched::GetHijriDate(from, d, m, y) && m * 100 + d == code)
            return from;
    }
    // A null date says that the code does not occur in the range, which is why callers assert
    // isValid before they count days from it.
    return {};
}

TEST(OccasionTable, HeadingAndTheOccasionsInCodeOrder)
{
    OccasionTable t;
    t.LoadOccasions();
    // The count includes the heading, record 0 with code 0, so 52 occasions follow it.
    ASSERT_EQ(t.OccasionCount(), 53);
    EXPECT_EQ(t.Occasions()[0].Code, 0);
    EXPECT_EQ(t.Occasions()[0].EnglishName, "Islamic Occasions");
    // Starts at 2 to compare the occasions among themselves, without the heading. The strict
    // comparison also rules out two records with the same code.
    for (int i = 2; i < t.OccasionCount(); ++i)
        EXPECT_LT(t.Occasions()[i - 1].Code, t.Occasions()[i].Code) << i;
    EXPECT_EQ(t.Occasions()[1].Code, 101);
    EXPECT_EQ(t.Occasions().last().Code, 1218);
    for (const OccasionRec &o : t.Occasions())
        EXPECT_FALSE(o.ArabicName.isEmpty() || o.EnglishName.isEmpty()) << o.Code;
}

TEST(OccasionTable, TheDaysLineWithTheFastingReminders)
{
    OccasionTable t;
    t.LoadOccasions();
    // The heading flag marks a day without a text of its own: 102 gets the names of record 0. The
    // reminders are no heading, even where they replace an occasion of the table, as on 1208.
    struct Case {
        int code;
        const char *arabic;
        const char *english;
        bool heading;
    } cases[] = {
        {102, "مناسبات اسلامية", "Islamic Occasions", true},
        {901, "اول رمضان", "First of Ramadan", false},
        {724, " فتح خيبر عام 7 هـ", "Khayber Open", false},
        {1101, "صـلح الحـديـبـيّـة عام 6 هـ", "Hudaybeyeh Peace", false},
        {108, " غداصيام تاسوعاء و عاشوراء", "Tomorrow Fast Tasooa & Ashora", false},
        {1002, "صيام ستة من شوال", "Fast six days in Shawal", false},
        {1129, " غداصيام 9 ايام ذي الحجة", "Tomorrow Fast Thi Hija 9 days", false},
        {1130, " غداصيام 9 ايام ذي الحجة", "Tomorrow Fast Thi Hija 9 days", false},
        {1208, "غدا صيام وقفة عرفة", "Tomorrow fast Waqfeh", false}, // not "Tarwiah Day"
        {1209, "يوم عرفة", "Arafeh Day", false},
    };
    for (const Case &c : cases) {
        const OccasionText text = DayOccasion(t, c.code);
        // The match is exact, so the leading space in some of the Arabic texts counts.
        EXPECT_EQ(text.ArabicName, QString::fromUtf8(c.arabic)) << c.code;
        EXPECT_EQ(text.EnglishName, QString::fromUtf8(c.english)) << c.code;
        EXPECT_EQ(text.heading, c.heading) << c.code;
    }
}

class OccasionLineTest : public SchedulerFixture {};

TEST_F(OccasionLineTest, OneBalloonPerDayCodeInTheWindowsLanguage)
{
    OccasionTable t;
    t.LoadOccasions();
    OccasionLine line(t);
    RecordingDisplay display;
    const QDate ramadan = dayOf(901, QDate(2024, 3, 5), QDate(2024, 3, 20));
    ASSERT_TRUE(ramadan.isValid());

    setNow(QDateTime(ramadan.addDays(-2), QTime(0, 0, 1))); // 28 Shaban: an ordinary day
    // An ordinary day still sets the caption, to the heading, but raises no balloon.
    line.ShowOccasion(display);
    EXPECT_EQ(line.Occasions.Caption, "Islamic Occasions");
    EXPECT_TRUE(display.of("balloon").isEmpty());

    setNow(QDateTime(ramadan, QTime(0, 0, 1)));
    line.ShowOccasion(display);
    line.ShowOccasion(display); // a settings Apply that redoes the line: no second balloon
    ASSERT_EQ(display.of("balloon").size(), 1);
    EXPECT_EQ(display.of("balloon")[0].text, "Notes: First of Ramadan");
    // The line keeps the code of the day, by which a repeated call can be told from a new day.
    EXPECT_EQ(line.LastOccasionCode, 901);

    display.language = "Arabic";
    setNow(QDateTime(ramadan.addDays(1), QTime(0, 0, 1)));
    line.ShowOccasion(display);
    EXPECT_EQ(line.Occasions.Caption, "مناسبات اسلامية");
    // With the window in Arabic the caption is Arabic and the Tag carries the English text.
    EXPECT_EQ(line.Occasions.Tag, "Islamic Occasions");
    setNow(QDateTime(ramadan.addDays(16), QTime(0, 0, 1))); // 17 Ramadan
    line.ShowOccasion(display);
    EXPECT_EQ(line.Occasions.Caption, "معركة بدر الكبرى عام 2 هـ");
    EXPECT_EQ(line.Occasions.Tag, "Badr Battle");
    // One for 1 Ramadan and one for 17 Ramadan; the day in between showed only the heading and
    // added none.
    EXPECT_EQ(display.of("balloon").size(), 2);
}

TEST_F(OccasionLineTest, TheTwoDaysOfTheThiHijaReminderEachGetTheirBalloon)
{
    OccasionTable t;
    t.LoadOccasions();
    OccasionLine line(t);
    RecordingDisplay display;
    const QDate d29 = dayOf(1129, QDate(2024, 5, 25), QDate(2024, 6, 12));
    ASSERT_TRUE(d29.isValid());
    // Three days in a row give the codes 1129, 1130 and 1201 after a long month, or 1129, 1201 and
    // 1202 after a short one.
    for (int i = 0; i < 3; ++i) {
        setNow(QDateTime(d29.addDays(i), QTime(0, 0, 1)));
        line.ShowOccasion(display);
    }
    // 29 and 30 Thi Qidah (or 29 Thi Qidah and 1 Thi Hija in a short month)
    std::int16_t d = 0, m = 0, y = 0;
    Sched::GetHijriDate(d29.addDays(1), d, m, y);
    // If the day after the 29th is still in month 11, the reminder falls on two codes and shows
    // twice with the same text, since balloons are counted by code and not by wording. Otherwise
    // it shows once.
    const int expected = m == 11 ? 2 : 1;
    EXPECT_EQ(display.of("balloon").size(), expected);
    for (const Event &e : display.of("balloon"))
        EXPECT_EQ(e.text, "Notes: Tomorrow Fast Thi Hija 9 days");
}

} // namespace
