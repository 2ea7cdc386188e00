#pragma once
// Range checks of the calendar formulas: a result that leaves its integer size is an overflow,
// as it was for the 16-bit dates and 32-bit day numbers the formulas were written for.
#include "core/calendar/hijri.h"

#include <cstdint>

namespace calendar_detail {

inline std::int16_t to16(std::int64_t v)
{
    if (v < INT16_MIN || v > INT16_MAX)
        throw M_common::CalendarOverflow();
    return static_cast<std::int16_t>(v);
}

inline std::int32_t to32(std::int64_t v)
{
    if (v < INT32_MIN || v > INT32_MAX)
        throw M_common::CalendarOverflow();
    return static_cast<std::int32_t>(v);
}

} // namespace calendar_detail
