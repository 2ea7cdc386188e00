#pragma once
// The Islamic occasions the calendar lists, until the scheduler's own table of occasions (the one
// its daily occasion line reads) is wired in here: the same rows, in the same order, without
// the heading. Replace StandInOccasions by that table when it exists.
#include "calendar/occasions.h"

namespace App {

QList<Calendar::Occasion> StandInOccasions();

} // namespace App
