#pragma once
// The tips window's two lists of tips, one for each interface language, and the stepping
// through them.
#include <QString>
#include <QStringList>

namespace Media {

QStringList EnglishTips();
QStringList ArabicTips();

class TipList {
public:
    explicit TipList(QStringList tips = {}) : tips_(std::move(tips)) {}
    // The selection at r x the number of tips rounded half to even, r in [0, 1); a position past
    // the last leaves no selection.
    void randomStart(double r);
    QString next(); // after the last (or with no selection) the first
    QString prev(); // before the first (or with no selection) the last
    int index = -1;
    const QStringList &tips() const { return tips_; }

private:
    QStringList tips_;
};

} // namespace Media
