#pragma once
// The start-up window: splash, version line and the status line of each start-up step.
#include <QWidget>

class QLabel;
class QLineEdit;

class frmStartup : public QWidget {
    Q_OBJECT
public:
    explicit frmStartup(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Image4 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Status = nullptr;
    QLineEdit *testRTL = nullptr;

    // Shown in trace mode (the program's TraceMode), hidden otherwise; completes the version
    // line; probes right-to-left.
    void Form_Load(bool traceMode);
    // The status line of one start-up step, painted at once.
    void SetStatus(const QString &text);

    // Whether right-to-left controls keep their mirrored places without the program's help.
    static bool probeRightToLeft(QWidget *probeParent);
};
