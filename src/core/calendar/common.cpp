/*
 * Derives weekday numbers from Julian day numbers by a remainder of seven and looks up their
 * names.
 */
#include "core/calendar/hijri.h"

#include <array>

namespace M_common {

int WeekDayFromJD(std::int32_t jdn, std::int16_t first)
{
    // With first = 1, JDN 2451545 leaves 5 and gives 6, a Saturday; first = 2 makes it 7.
    return static_cast<int>((static_cast<std::int64_t>(jdn) + first - 1) % 7 + 1);
}

QString WeekDayName(std::int16_t weekday, std::int16_t language)
{
    static const std::array<const char16_t *, 7> english = {u"MON", u"TUE", u"WED", u"THU", u"FRI", u"SAT", u"SUN"};
    static const std::array<const char16_t *, 7> arabic = {u"الاثنين", u"الثلاثاء", u"الاربعاء", u"الخميس",
                                                           u"الجمعة",  u"السبت",    u"الاحد"};
    const int i = (weekday >= 1 && weekday <= 6) ? weekday - 1 : 6;
    return QString::fromUtf16(language == LangArabic ? arabic[i] : english[i]);
}

} // namespace M_common
