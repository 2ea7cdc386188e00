#pragma once
// The reader's side of the maintainers' text check: the range of its start and end pickers,
// moving to a verse as a user's choice does, and the two boxes that show a difference.
#include "quran/reader.h"
#include "quran/textcheck.h"

namespace Quran {

class ReaderCheckSide final : public ReaderSide {
public:
    ReaderCheckSide(ReaderModel &model, ReaderHost &host) : model_(model), host_(host) {}

    CheckRange checkRange() override;
    int verseCount(int sura) override;
    void SetCurSora(int sura, int verse) override;
    bool closePending() override { return model_.ClosePending; }
    void showTexts(const QString &qText, const QString &OText) override;
    bool arabic() override;

private:
    ReaderModel &model_;
    ReaderHost &host_;
};

} // namespace Quran
