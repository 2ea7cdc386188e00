#pragma once
// The tips of TIPS.txt and their rotation.
#include <QString>
#include <QStringList>

namespace MainWindow {

// TIPS.txt as delimited fields: a field ends at a comma or a line end; one that starts with a
// double quote runs to the next quote and keeps its commas. Trimmed, empty fields dropped.
QStringList ParseTips(const QString &text);
// The first tip of a run: random in [0, 1) times the count, rounded half to even, the count
// itself becoming the last index.
int RandomTipIndex(double random01, int count);

class TipRotation {
public:
    void setTips(const QStringList &tips) { tips_ = tips; }
    const QStringList &tips() const { return tips_; }
    bool randomPending = true;
    int selected = -1;
    // The index of the next tip (-1 with no tips); random01 serves the first of a run.
    int next(double random01);

private:
    QStringList tips_;
};

} // namespace MainWindow
