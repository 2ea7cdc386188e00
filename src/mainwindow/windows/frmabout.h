#pragma once
// The about box: a picture on the left, bilingual credits scrolling up through a panel on the
// right without end, and the makers' site as a link label. It is loaded when first shown and
// unloaded by its close image; each load starts the credits again from the panel's bottom.
#include "mainwindow/scrollstrips.h"
#include "platform/system/timerhub.h"

#include "core/windows/skinnedwindow.h"
#include <QWidget>

class QLabel;
class LinkLabel;

class frmAbout : public Common::SkinnedWindow {
    Q_OBJECT
public:
    // site: the address of the makers' site (the current mirror).
    // The credits scroll on hub's timer.
    frmAbout(Platform::TimerHub &hub, const QString &site, QWidget *parent = nullptr);

    QWidget *Picture2 = nullptr; // the visible credits panel
    QWidget *Picture1 = nullptr; // the moving strip
    QLabel *ScrollMsg = nullptr;
    QLabel *Image1 = nullptr;
    LinkLabel *Label1 = nullptr;

    Platform::HubTimer Timer1;
    MainWindow::ScrollStrip credits; // twips

    void SetCredits();
    void Timer1_Timer();
    void imgClose_Click() override;

protected:
    void paintEvent(QPaintEvent *e) override;
};
