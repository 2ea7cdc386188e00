/*
 * Empties the parts from the back, since a vector promises no destruction order.
 */
#include "app/programhosts.h"

namespace App {

ProgramHosts::~ProgramHosts()
{
    while (!parts_.empty())
        parts_.pop_back();
}

} // namespace App
