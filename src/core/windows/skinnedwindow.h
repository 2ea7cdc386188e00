#pragma once
// The borderless skinned window every tool window of the program is made on: the frame (flags,
// title, the Arabic design font, fixed size), its painted skin, the caption and the close and
// minimise pictures of the title bar, dragging and the keep-on-screen rule, and the switch to
// the interface language that a repaint in the other language brings. The smaller tool windows
// (the notifier's, the caller ID's and the media windows) take the whole look in one call; the
// others describe their frame and place their caption and pictures where their design has them.
#include "core/windows/titlebuttons.h"

#include <QAnyStringView>
#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;

namespace Common {

// A skin: the body's gradient from top to bottom, the title bar's over its height, and the
// border (rounded by its radius, or a plain one-pixel line when the radius is 0).
struct Skin {
    QColor bodyTop, bodyBottom;
    QColor barTop, barBottom;
    int barHeight = 24;
    QColor border;
    qreal borderWidth = 2;
    qreal radius = 6;
};

// The program's skins: the green of the smaller tool windows, the calendar's blue bar over a pale
// body, the city windows' blue, and the Quran windows' green.
Skin GreenSkin();
Skin CalendarSkin(int barHeight = 26);
Skin CitySkin(int barHeight);
Skin QuranSkin();
void PaintSkin(QWidget *w, QPainter &p, const Skin &skin);
// The gold-edged frame of the green skin, its title in the font declarations `font` adds
// (e.g. "font-size:7.5pt;").
QString GreenFrameStyle(const QString &font = {});

// The title pictures of the calendar's windows (blue) and of the Quran windows (green).
TitleButtonColors BlueTitleColors();
TitleButtonColors QuranTitleColors();

class SkinnedWindow : public QWidget {
    Q_OBJECT
public:
    // The smaller tool windows' whole look: the green skin, a centred caption, the pictures at the
    // right end of the title bar, sizes in pixels.
    SkinnedWindow(const QString &name, const QString &title, int width, int height, QWidget *parent = nullptr);

    QLabel *fCaption = nullptr;
    QLabel *imgClose = nullptr;
    QLabel *imgMinimize = nullptr;

    // The close picture closes the window; the notifier hides itself instead.
    virtual void imgClose_Click() { close(); }
    virtual void imgMinimize_Click();
    // The switch to the interface language; a window refills what it writes in that language.
    virtual void Form_Paint();

    // Colours by the classic numbers (0x00BBGGRR) of a label's background.
    static quint32 BackColorOf(const QWidget *w);
    static void SetBackColor(QWidget *w, quint32 color);
    // A caption the program writes: the tag holds the same text, so a language switch keeps it.
    static void SetShown(QLabel *l, const QString &text);

protected:
    // A window's frame: its name and title, its fixed size in pixels (none for a window that lays
    // itself out), its window flags (a tool window stays out of the taskbar), and whether it takes
    // the Arabic design font (Tahoma in the Arabic character set). Every such window is designed
    // in Arabic.
    struct Frame {
        QString name;
        QString title;
        QSize size;
        Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
        bool designFont = true;
        // Whether a repaint in the other language switches the window (see followLanguage).
        bool followLanguage = true;
        // Whether each showing runs Form_Paint right after it.
        bool paintOnShow = false;
        // Closed is gone; laid out from the right, as the Arabic design has it.
        bool deleteOnClose = false;
        bool rightToLeft = false;
    };
    explicit SkinnedWindow(const Frame &frame, QWidget *parent = nullptr);
    // A size of the design, in twips.
    static QSize TwipsSize(int width, int height);

    // The caption of the title bar, in the pale title colour; its tag keeps the same text, and
    // the tooltip its text after a blank that keeps it in its corner.
    QLabel *addCaption(const QString &text, const QRect &r, const std::optional<QFont> &font = std::nullopt,
                       Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    // The close and minimise pictures at their places, with their pressed pictures.
    void addTitleButtons(const QRect &close, const QRect &minimise, const TitleButtonColors &colors = {});
    // The same with pictures of the window's own (the labels of `pictures` are not read).
    void addTitleButtons(const QRect &close, const QRect &minimise, const TitleButtons &pictures);
    // The skin paintEvent draws; a window without one paints itself.
    void setSkin(const Skin &skin);

    // The language the window must be in: "Arabic", "English", or empty for none chosen. The
    // interface's choice unless the window follows a host of its own.
    virtual QString interfaceLanguage() const;
    // The window follows its host's language in place of the interface's choice.
    void followHost(std::function<bool()> arabic);
    // Once a window shows another language than the interface's, Form_Paint runs right after
    // the paint (controls cannot change inside it); one run for any number of paints.
    void followLanguage();
    void queueFormPaint();
    // Switches the window's captions to the language interfaceLanguage names, when it is in the other.
    void switchLanguage();

    // The kit's control makers (controls.h) in this skin's looks: design labels (LabelLook), gold
    // frames read from the right, plain text boxes and buttons, options read from the right.
    QLabel *label(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic, const QString &english,
                  Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
    QGroupBox *frame(QAnyStringView name, const QRect &r, const QString &arabic, const QString &english);
    QLineEdit *textBox(QWidget *parent, QAnyStringView name, const QRect &r);
    QPushButton *button(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic,
                        const QString &english);
    QRadioButton *option(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic,
                         const QString &english);
    bool eventFilter(QObject *o, QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    Common::TitleButtons buttons_;
    Skin skin_;
    bool skinned_ = false;
    bool followLanguage_ = true;
    bool paintOnShow_ = false;
    std::function<bool()> hostArabic_;
    bool formPaintQueued_ = false;
};

} // namespace Common
