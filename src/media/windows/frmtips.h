#pragma once
// frmTips: one usage tip at a time in the interface language, stepping through them; switches
// the program to English, opens the about box and the guide to setting the desktop up for
// Arabic. frmArabicSetup: that guide, for Linux desktops.
#include "media/mediahost.h"
#include "media/tips.h"

#include <QDialog>
#include <QWidget>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Platform {
class HubTimer;
}

class frmTips : public QWidget {
    Q_OBJECT
public:
    // r, r2: the two random numbers of the load (the program's generator when left out).
    static frmTips *Open(Media::MediaHost &host);
    static frmTips *instance();
    explicit frmTips(Media::MediaHost &host, QWidget *parent = nullptr);

    Media::TipList lstEng{Media::EnglishTips()}, lstAra{Media::ArabicTips()};
    QPlainTextEdit *txtTIP = nullptr;
    QPushButton *cmdNext = nullptr, *cmdPrev = nullptr, *cmdAbout = nullptr, *cmdEnglish = nullptr,
                *cmdArabic = nullptr;
    QLabel *Image4 = nullptr, *Image5 = nullptr;
    QFrame *Frame1 = nullptr;
    Platform::HubTimer *Timer2 = nullptr;

    void Form_Load(double r1, double r2);
    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdAbout_Click();
    void cmdEnglish_Click();
    void cmdArabic_Click();
    void Timer2_Timer();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Media::MediaHost &host_;
};

class frmArabicSetup : public QDialog {
    Q_OBJECT
public:
    static frmArabicSetup *Open();
    explicit frmArabicSetup(QWidget *parent = nullptr);
    QLabel *lblTitle = nullptr, *lblSteps = nullptr, *lblInstruction = nullptr;
};
