#pragma once
// The memo editor: the memos of the day the month calendar chose, listed by time, one of them in
// the fields (time, text, program, actions, repetition, strict date, status square), with New,
// Apply and Delete. Leaving the time box points out a time near one of today's prayers.
// Designed in Arabic; every captioned control keeps its English caption in its tag.
// Calendar::MemoEditor holds the rules; the window only shows them.
#include "calendar/memoeditor.h"
#include "core/programstate.h"

#include "core/windows/skinnedwindow.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class frmMemo : public Common::SkinnedWindow {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 7500;
    static constexpr int HeightTwips = 4485;

    // Loads the window when it is not loaded, shows it, then writes the day into the date box
    // (which lists it when it changed); nothing once the program is closing.
    static frmMemo *Open(Calendar::MemoHost &host, const Common::ProgramState &state, const QString &dateText);
    static frmMemo *instance();

    explicit frmMemo(Calendar::MemoHost &host, QWidget *parent = nullptr);
    ~frmMemo() override;

    Calendar::MemoEditor &model() { return model_; }

    // ---- controls --------------------------------------------------------------------------------
    QListWidget *mList = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr;
    QLineEdit *txtDate = nullptr, *txtTime = nullptr, *txtProgram = nullptr;
    QPlainTextEdit *txtMemo = nullptr;
    QLabel *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *sMemo = nullptr;
    QPushButton *Command1 = nullptr, *cmdNew = nullptr, *cmdApply = nullptr, *cmdDel = nullptr;
    QCheckBox *chkNotify = nullptr, *chkSound = nullptr, *chkSMS = nullptr, *chkEmail = nullptr, *chkShutdown = nullptr,
              *chkQuran = nullptr, *chkStrict = nullptr;
    std::array<QRadioButton *, 5> Occurring{};

    // The buttons and boxes as the user works them.
    void cmdNew_Click();
    void cmdApply_Click();
    void cmdDel_Click();
    void Command1_Click();
    void txtTime_LostFocus();
    void mList_Click(int row);
    // The day written by the calendar.
    void setDate(const QString &dateText);

    void Form_Paint() override;
    // The fields from the model, and the model from the fields.
    void showModel();
    void readFields();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void build();
    void AlignMemoText();

    Calendar::MemoHost &host_;
    Calendar::MemoEditor model_;
    bool showing_ = false;
};
