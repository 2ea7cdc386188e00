#pragma once
// The balloon pop-up: a tooltip-coloured window shaped as a speech balloon with its tail, a
// title, a text, a close button and, for tips, a Next button.
//
// Use: create it (the constructor loads and shapes it), set Caller (and ExitLostFocus), call
// SetBalloon(title, body), place it, show it with Common::ShowForm. The main window's notices
// stand at left = screen width - width - 10 px, top = screen height - 1.25 x height.
// The owner deletes the window (or sets Qt::WA_DeleteOnClose).
#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

class frmBalloon : public QWidget {
    Q_OBJECT
public:
    explicit frmBalloon(QWidget *parent = nullptr);

    QString Caller;             // "Tips" shows Next; "Doaa" clears DoaaBalloonOpen on close
    bool ExitLostFocus = false; // placed at the cursor, closes when it loses the focus

    QLabel *lblTitle = nullptr;
    QTextEdit *lblText = nullptr;
    QPushButton *cmdNext = nullptr;
    QLabel *imgX = nullptr;
    QLabel *lblX = nullptr;
    QImage imgX_Up, imgX_Dn;

    void Form_Load();
    // left, top, width, height in pixels; tailSide 0 left, 1 right.
    void ShapeBalloon(int left, int top, int width, int height, int tailSide);
    void SetBalloon(const QString &Title, const QString &Body);
    void Form_Resize();

    const QImage &surface() const { return surface_; }
    const QRegion &balloonRegion() const { return region_; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void changeEvent(QEvent *) override;
    void closeEvent(QCloseEvent *) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QImage surface_;
    QRegion region_;
};
