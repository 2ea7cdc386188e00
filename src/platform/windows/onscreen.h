#pragma once
// Whether a top-level window can be seen: shown, not minimised, and not wholly covered by other
// windows. The last is what the X server tells a window that asks for it (its visibility
// notices); elsewhere, and under a compositing window manager that keeps every window's picture,
// a shown window counts as seen. Windows whose moving parts (clock, ticker, pictures) need not
// run while nobody can see them stop their timers on onChange and start them again when seen.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace Platform {

class OnScreenWatch : public QObject {
    Q_OBJECT
public:
    explicit OnScreenWatch(QWidget *window);
    ~OnScreenWatch() override;

    bool seen() const { return seen_; }
    // Called with the new state each time it changes.
    std::function<void(bool seen)> onChange;

    // What the window system last said of the window's cover (also the tests' way in).
    void setCovered(bool covered);
    bool covered() const { return covered_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void update();
    void askForVisibilityNotices();

    QPointer<QWidget> window_;
    bool seen_ = false;
    bool covered_ = false;
    quint32 nativeId_ = 0;
};

} // namespace Platform
