#pragma once
// The reader's text check for maintainers: over a range of verses, each verse's reader text
// (HolyQuran Quran.AiaRead) is compared with the same verse cut out of the Quran-text
// database's whole-sura text, both in search form; at each difference the check shows it, with
// the sura's HolyQuran text to edit, and waits for the maintainer to continue or to store the
// edited sura text.
#include <QString>

namespace DataBase {
class Connection;
}

namespace Quran {

class QuranText;

// The 1-based place of the first character where the two texts differ (a place past the end of
// a text reads as no character); the length + 1 of the longer when they are equal.
int FirstDifference(const QString &a, const QString &b);
// zText: the first t characters of text, "$", then the rest.
QString MarkDifference(const QString &text, int t);
// A verse cut out of the whole-sura text may begin with a right-to-left mark and a blank or a
// full stop; those two characters are not part of it.
QString DropLeadingMark(const QString &text);

// What the check shows at a difference.
struct Mismatch {
    int sura = 0;
    int verse = 0;
    QString qText;    // the reader text, search form
    QString OText;    // the other text, search form
    QString zText;    // OText marked after the first difference
    QString SText;    // the sura's HolyQuran Soras.Sora
    QString txtFixed; // the reader text as stored
};

// The reader window's side of the check.
class TextCheckHost {
public:
    virtual ~TextCheckHost() = default;
    virtual int verseCount(int sura) const = 0;
    // SetCurSora and let pending events run.
    virtual void moveTo(int sura, int verse) = 0;
    // The window is closing: the check ends before the next verse.
    virtual bool closePending() const = 0;
    // Shows the difference and returns once the maintainer continued, stored or closed.
    virtual void waitForMaintainer(const Mismatch &m) = 0;
};

struct CheckRange {
    int fromSura = 1, fromVerse = 1, toSura = 1, toVerse = 1;
};

// What the check needs of the reader.
class ReaderSide {
public:
    virtual ~ReaderSide() = default;
    // The range chosen in the reader's start and end pickers.
    virtual CheckRange checkRange() = 0;
    virtual int verseCount(int sura) = 0;
    // SetCurSora: the reader moves to the verse (page, highlight, labels, tafsir box).
    virtual void SetCurSora(int sura, int verse) = 0;
    // ClosePending: the reader window is closing.
    virtual bool closePending() = 0;
    // The reader's verse box (qText) and tafsir box (OText) while a difference is shown.
    virtual void showTexts(const QString &qText, const QString &OText) = 0;
    virtual bool arabic() = 0;
};

class TextCheck {
public:
    TextCheck(QuranText &quran, DataBase::Connection *holyQuran) : quran_(quran), holy_(holyQuran) {}

    // cmdCheck_Click: walks the range; returns when it is done or the window closes. The number
    // of differences shown.
    int Run(const CheckRange &range, TextCheckHost &host);
    // Command3_Click: the edited whole-sura text stored as the HolyQuran Soras.Sora of the sura
    // the check waits at. False with the reason (in the interface language) when no check waits
    // or the row could not be saved.
    bool StoreSura(const QString &text, bool arabic, QString *why);
    // The sura the check waits at (0 when none).
    int waitingSura() const { return waiting_; }

    // The verse's reader text as stored; empty when there is none.
    QString ReaderText(int sura, int verse);

private:
    QuranText &quran_;
    DataBase::Connection *holy_;
    int waiting_ = 0;
};

} // namespace Quran
