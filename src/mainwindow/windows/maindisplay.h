#pragma once
// The main window as the scheduler's display: the scheduler computes the lines, colours and
// icons, this paints them on frmMain, its tray icon and the balloon windows.
#include "scheduler/schedulerio.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class frmMain;
class frmBalloon;

namespace MainWindow {

// The main window as the scheduler's display.
class MainDisplay final : public SchedulerDisplay {
public:
    explicit MainDisplay(frmMain *f);
    ~MainDisplay() override;

    // The athan pop-up window (true: the picture design); empty: none.
    std::function<void(bool picture)> athanPopup;
    // A balloon of the scheduler was closed (the caller text it was opened with).
    std::function<void(const QString &caller)> balloonClosed;

    void showTimeLabel(int index, const Label &label) override;
    void moveHighlight(int topTwips) override;
    void showMessage(const Label &lMsg) override;
    void showDate(const Label &lDate) override;
    void showStatus(const Label &CurSettings) override;
    void showLamp(quint32 backColor) override;
    void showOccasion(const Label &line) override;
    void showStopPlaying(bool checked) override;
    void setTrayIcon(const TrayCall &call) override;
    void setWindowIcon(int icon) override;
    QString windowLanguage() const override;
    bool isVisible() const override;
    void setVisible(bool on) override;
    QString fCaption() const override;
    int openBalloon(const QString &caller, const QString &title, const QString &body) override;
    void closeBalloon(int handle) override;
    void showAthanPopup(bool picture) override;
    int askAthanDownload(bool arabic, const QString &missing) override;
    void restartHideTimer() override;
    void unloadMainWindow() override;

    // The icon by number: 0 the window's own, 1 the unpreferred periods, 2 the other times.
    QIcon icon(int number) const;
    // The open balloons by handle.
    QList<frmBalloon *> balloons() const;

private:
    QPointer<frmMain> f_;
    QIcon base_;
    QIcon unpreferred_;
    int nextBalloon_ = 1;
    QHash<int, QPointer<frmBalloon>> balloons_;
    // A balloon window that stands in for a desktop notice opens only while this display lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    int openBalloonWindow(const QString &caller, const QString &title, const QString &body);
};

} // namespace MainWindow
