#pragma once
// The evaluation window: a rating, a note, an e-mail address, how the user heard of the program
// and a distributor's request, sent in one report. It keeps nothing: each opening starts empty.
#include "core/windows/titlebuttons.h"

#include "core/windows/skinnedwindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace Online {
class ChecksHost;
class OnlineHost;
struct EvaluationForm;
} // namespace Online

class frmOpenion : public Common::SkinnedWindow {
    Q_OBJECT
public:
    // host: the program around the report (the installation's city, its boxes); online: the
    // settings' proxy and language. Both must outlive the window.
    frmOpenion(Online::ChecksHost &host, Online::OnlineHost &online, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    QLineEdit *txtEmail = nullptr;
    QComboBox *cmbSource = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *opEval[4] = {};
    QCheckBox *chkDistribute = nullptr;
    QPlainTextEdit *txtAddress = nullptr;
    QPushButton *cmdSendEval = nullptr, *cmdEvalLater = nullptr, *cmdNeverEval = nullptr;

    // Fills the source list in the interface language and sets the reading direction.
    void Form_Load();
    // Sends the report; the window closes after the server's answer, whatever it was.
    void cmdSendEval_Click();
    void cmdEvalLater_Click();
    void cmdNeverEval_Click();
    void chkDistribute_Click();
    // What the user entered.
    Online::EvaluationForm form() const;

private:
    void build();
    Online::ChecksHost &host_;
    Online::OnlineHost &online_;
};
