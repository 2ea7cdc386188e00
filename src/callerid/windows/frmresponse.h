#pragma once
// The modem test's answer: the text the modem sent and two lamps, the verdict (green for an
// answer holding "OK") and the state of the exchange (red while waiting, green when done).
#include "core/windows/skinnedwindow.h"

class QPlainTextEdit;

namespace CallerId {

class CidModel;

class frmResponse : public Common::SkinnedWindow {
    Q_OBJECT
public:
    explicit frmResponse(CidModel &model, QWidget *parent = nullptr);
    QPlainTextEdit *txtResponse = nullptr;
    QLabel *Led = nullptr;
    QLabel *Status = nullptr;
    void Refresh();
    void imgClose_Click() override { close(); }

private:
    CidModel &model_;
};

} // namespace CallerId
