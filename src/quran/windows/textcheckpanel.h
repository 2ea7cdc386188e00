#pragma once
// The reader window's text-check panel for maintainers: "فحص" walks the verse range of the
// reader's pickers and stops at each verse whose reader text differs from the whole-sura text;
// "Continue" goes on, "Update" stores the edited sura text of the HolyQuran database and goes on.
// The panel lies below the reader's visible area; keyboard focus reaches its buttons. The
// reader lends it what the check needs through ReaderSide.
#include "quran/textcheck.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTextEdit;

namespace Quran {

// What the check needs of the reader window.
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

} // namespace Quran

class TextCheckPanel : public QWidget, private Quran::TextCheckHost {
    Q_OBJECT
public:
    TextCheckPanel(Quran::QuranText &quran, DataBase::Connection *holyQuran, Quran::ReaderSide &reader,
                   QWidget *parent = nullptr);

    QPushButton *cmdCheck = nullptr, *cmdContinue = nullptr, *Command3 = nullptr;
    QTextEdit *SText = nullptr, *txtFixed = nullptr, *zText = nullptr;

    void cmdCheck_Click();
    void cmdContinue_Click();
    void Command3_Click();
    // ContinueCheck: the reader's close image releases a waiting check.
    void release();
    bool checking() const { return checking_; }

private:
    int verseCount(int sura) const override { return reader_.verseCount(sura); }
    void moveTo(int sura, int verse) override;
    bool closePending() const override { return reader_.closePending(); }
    void waitForMaintainer(const Quran::Mismatch &m) override;

    Quran::TextCheck check_;
    Quran::ReaderSide &reader_;
    bool ContinueCheck = false;
    bool checking_ = false;
};
