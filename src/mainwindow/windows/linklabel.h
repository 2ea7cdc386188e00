#pragma once
// A label that behaves as a web link: hand cursor and underline while the pointer is over it,
// red while pressed there, opens its address on a release over it, and can be dragged out as a
// link (the address as text, link effect only). Qt keeps the mouse with the label from press to
// release, so the label follows the pointer out and back without taking the capture itself.
#include <QLabel>

class QMimeData;

#include <functional>

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

    QString address;
    // Opens an address (the desktop's browser unless a test replaces it).
    std::function<void(const QString &)> opener;

    bool Hover = false;
    bool Pressed = false;
    bool Dragging = false;
    void SetLinkState(bool hover, bool pressed, bool dragging);
    void OpenLink();
    // Starts the drag of the address; returns when it ended (tests replace it).
    std::function<Qt::DropAction(QMimeData *, Qt::DropActions)> dragRunner;

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QPoint down_;
    void restyle();
};
