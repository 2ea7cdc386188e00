#pragma once
// The main window's load: the real start-up of the services, one announced step at a time.
// The steps stand in their binding order; each subsystem puts its work into its own step.
#include <QList>
#include <QString>

#include <functional>

namespace MainLoad {

// Up to this step a failure ends the program; from the next one on a failing step is logged
// and the start goes on.
inline constexpr int LastFatalStep = 31;

struct Step {
    int number;          // position in the start-up order
    QString status;      // announced text; empty for a step without its own line
    bool logOnly;        // written to the log only, never on the start-up window
    // false ends the program (the two fatal steps); absent: nothing to do yet
    std::function<bool()> run;
};

class Sequence {
public:
    Sequence();
    QList<Step> &steps() { return steps_; }
    // Puts work into the step announced by status (the first step of that text) or by number.
    void setAction(const QString &status, std::function<bool()> fn);
    void setAction(int number, std::function<bool()> fn);
    // Adds work after what the unannounced step of that number already does.
    void appendAction(int number, std::function<bool()> fn);
    // Runs every step in order. False when a step up to LastFatalStep ended the program;
    // Closing is then set.
    bool run();

private:
    QList<Step> steps_;
};

} // namespace MainLoad
