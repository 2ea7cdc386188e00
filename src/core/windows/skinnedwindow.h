#pragma once
// The borderless skinned window of the program's smaller tool windows (the notifier's, the
// caller ID's and the media windows): the title bar, the close and minimise pictures, dragging
// and the keep-on-screen rule, the repaint in the interface language, and the helpers that
// build their controls in the Arabic design.
#include "core/windows/titlebuttons.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Common {

class SkinnedWindow : public QWidget {
    Q_OBJECT
public:
    SkinnedWindow(const QString &name, const QString &title, int width, int height, QWidget *parent = nullptr);

    QLabel *fCaption = nullptr;
    QLabel *imgClose = nullptr;
    QLabel *imgMinimize = nullptr;

    // The close picture closes the window; the notifier hides itself instead.
    virtual void imgClose_Click() { close(); }
    void imgMinimize_Click();
    void Form_Paint();

    // Colours by the classic numbers (0x00BBGGRR) of a label's background.
    static quint32 BackColorOf(const QWidget *w);
    static void SetBackColor(QWidget *w, quint32 color);
    // A caption the program writes: the tag holds the same text, so a language switch keeps it.
    static void SetShown(QLabel *l, const QString &text);

protected:
    QLabel *label(QWidget *parent, const QString &name, const QRect &r, const QString &arabic,
                  const QString &english, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
    QGroupBox *frame(const QString &name, const QRect &r, const QString &arabic, const QString &english);
    QLineEdit *textBox(QWidget *parent, const QString &name, const QRect &r);
    QPushButton *button(QWidget *parent, const QString &name, const QRect &r, const QString &arabic,
                        const QString &english);
    QRadioButton *option(QWidget *parent, const QString &name, const QRect &r, const QString &arabic,
                         const QString &english);
    bool eventFilter(QObject *o, QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    Common::TitleButtons buttons_;
};

} // namespace Common
