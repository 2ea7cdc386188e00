#pragma once
// The reader window's text-check panel for maintainers: "فحص" walks the verse range of the
// reader's pickers and stops at each verse whose reader text differs from the whole-sura text;
// "Continue" goes on, "Update" stores the edited sura text of the HolyQuran database and goes on.
// The panel lies below the reader's visible area; keyboard focus reaches its buttons. The
// reader lends it what the check needs through Quran::ReaderSide.
#include "quran/textcheck.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTextEdit;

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
