/*
 * Builds the fixed-size month control and turns button clicks, mouse presses and keys into calls
 * on grid_, which holds the month and the picked date. The widgets keep no calendar state of their
 * own: after such a call showGrid() reads the month title, the cell texts and the highlights back
 * from grid_. News travels the other way through two callbacks set in the constructor, which copy
 * the date text into txtDate and emit the signals. The stored properties bypass the widgets; their
 * setters just record a value and announce its name.
 */
#include "calendar/windows/ctrcalendar.h"

#include "platform/windows/twips.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

namespace {

QRect twips(double left, double top, double width, double height)
{
    return Platform::twipsRect(left, top, width, height);
}

const QColor kLightGrey(224, 224, 224);

} // namespace

// build() has to run first, because the lines after it use the widgets it creates. The starting
// date is copied into txtDate directly, so this copy emits no Click.
ctrCalendar::ctrCalendar(QWidget *parent, std::function<QDate()> today) : QWidget(parent), grid_(std::move(today))
{
    setObjectName(QStringLiteral("ctrCalendar"));
    build();
    grid_.Click = [this] {
        if (txtDate)
            txtDate->setText(grid_.SDate());
        emit Click();
    };
    grid_.PropertyChanged = [this](const QString &name) { emit PropertyChanged(name); };
    txtDate->setText(grid_.SDate());
    showGrid();
}

void ctrCalendar::build()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kLightGrey);
    setPalette(pal);
    setFixedSize(Platform::twipsToPixels(WidthTwips), Platform::twipsToPixels(HeightTwips));
    // the grid reads the same whichever way the host's language runs
    setLayoutDirection(Qt::LeftToRight);

    Frame1 = new QGroupBox(QStringLiteral("Calendar"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips(0, 0, WidthTwips, HeightTwips));

    txtYear = new QLineEdit(this);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    txtYear->setGeometry(twips(120, 255, 1995, 330));
    txtYear->setReadOnly(true);
    txtYear->setAlignment(Qt::AlignCenter);
    txtYear->setFocusPolicy(Qt::NoFocus);
    QFont yearFont(QStringLiteral("Arial"));
    yearFont.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Amiri")});
    yearFont.setPointSize(12);
    txtYear->setFont(yearFont);
    QPalette yp = txtYear->palette();
    yp.setColor(QPalette::Text, palette().color(QPalette::Highlight));
    txtYear->setPalette(yp);

    // The buttons refuse focus so that a click on one leaves the keyboard with Picture1, where the
    // arrow keys are handled. Each is 400 twips wide and the left edges are 400 apart (2180, 2580,
    // 2980), so they stand edge to edge.
    const auto button = [this](const char *name, double left, const QString &glyph, const QString &tip) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(left, 255, 400, 345));
        b->setText(glyph);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
        return b;
    };
    cmdPrevious = button("cmdPrevious", 2180, QStringLiteral("◀"), QStringLiteral("Last Month"));
    cmdCurDate = button("cmdCurDate", 2580, QStringLiteral("●"), QStringLiteral("Today"));
    cmdNext = button("cmdNext", 2980, QStringLiteral("▶"), QStringLiteral("Next Month"));

    // Created before the weekday letters because later siblings are stacked on top; created after
    // them, this filled band would cover them.
    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setGeometry(twips(120, 600, 3260, 390));
    Label8->setAutoFillBackground(true);
    QPalette band = Label8->palette();
    band.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    Label8->setPalette(band);
    const char *letters[7] = {"S", "M", "T", "W", "T", "F", "S"};
    for (int k = 0; k < 7; ++k) {
        auto *w = new QLabel(QString::fromLatin1(letters[k]), this);
        w->setObjectName(QStringLiteral("Label%1").arg(k + 1));
        // The 450 twip step matches that of the day cells, keeping letter k over column k: the
        // last letter starts at 300 + 450 * 6 = 3000, and its cells at 120 + 135 + 2700 = 2955.
        w->setGeometry(twips(300 + 450 * k, 660, 240, 240));
        w->setAlignment(Qt::AlignCenter);
        QPalette lp = w->palette();
        lp.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
        w->setPalette(lp);
        weekdayLetters[k] = w;
    }

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twips(120, 960, 3255, 2400));
    Picture1->setAutoFillBackground(true);
    QPalette gp = Picture1->palette();
    gp.setColor(QPalette::Window, palette().color(QPalette::Base));
    Picture1->setPalette(gp);
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->installEventFilter(this);
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 7; ++col) {
            // Cells are numbered from 1, row by row: row 2, column 3 gives 7 * 2 + 3 + 1 = 18, and
            // the last is 42. l[0] stays null, so loops over l must start at 1.
            const int k = 7 * row + col + 1;
            auto *c = new QLabel(Picture1);
            c->setObjectName(QStringLiteral("l%1").arg(k));
            c->setGeometry(twips(135 + 450 * col, 45 + 375 * row, 240, 240));
            c->setAlignment(Qt::AlignCenter);
            // Without this the label would not paint its Window colour, which showGrid() uses for
            // the highlight.
            c->setAutoFillBackground(true);
            c->installEventFilter(this);
            l[k] = c;
        }

    // below the frame, out of sight: the date text
    txtDate = new QLineEdit(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    txtDate->setGeometry(twips(360, 4275, 2730, 315));
    txtDate->setFocusPolicy(Qt::NoFocus);

    connect(cmdPrevious, &QToolButton::clicked, this, [this] {
        grid_.PreviousMonth();
        showGrid();
    });
    connect(cmdNext, &QToolButton::clicked, this, [this] {
        grid_.NextMonth();
        showGrid();
    });
    connect(cmdCurDate, &QToolButton::clicked, this, [this] {
        grid_.Today();
        showGrid();
    });
}

// Must follow each grid_ call that moves the month or the selection, as the handlers here do. It
// rewrites every cell, so a highlight left from the previous state is cleared as well.
void ctrCalendar::showGrid()
{
    txtYear->setText(grid_.monthText());
    const QPalette base = palette();
    for (int k = 1; k <= CalendarGrid::MonthGrid::Cells; ++k) {
        QLabel *c = l[k];
        c->setText(grid_.cell(k));
        QPalette p = c->palette();
        const bool lit = grid_.highlighted(k);
        p.setColor(QPalette::Window, lit ? base.color(QPalette::Highlight) : base.color(QPalette::Base));
        p.setColor(QPalette::WindowText, lit ? base.color(QPalette::HighlightedText) : QColor(Qt::black));
        c->setPalette(p);
    }
}

// Sees the events of Picture1 and the day labels before they do. Key presses on Picture1 are
// consumed whether or not the grid acts on them; anything not handled here goes to the base class.
bool ctrCalendar::eventFilter(QObject *o, QEvent *e)
{
    if (o == Picture1 && e->type() == QEvent::KeyPress) {
        const auto *ke = static_cast<QKeyEvent *>(e);
        int code = 0;
        switch (ke->key()) {
        case Qt::Key_Up:
            code = CalendarGrid::Up;
            break;
        case Qt::Key_Down:
            code = CalendarGrid::Down;
            break;
        case Qt::Key_Left:
            code = CalendarGrid::Left;
            break;
        case Qt::Key_Right:
            code = CalendarGrid::Right;
            break;
        case Qt::Key_PageUp:
            code = CalendarGrid::PageUp;
            break;
        case Qt::Key_PageDown:
            code = CalendarGrid::PageDown;
            break;
        default:
            // Keeps the low 16 bits of Qt's key value: the letter A stays 65, while Home,
            // 0x01000010, becomes 16.
            code = ke->key() & 0xFFFF;
            break;
        }
        grid_.KeyDown(code);
        showGrid();
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        for (int k = 1; k <= CalendarGrid::MonthGrid::Cells; ++k)
            if (o == l[k]) {
                grid_.CellClick(k);
                showGrid();
                // The labels don't hold the keyboard focus, so it is given to Picture1 and the
                // arrow keys carry on from the clicked day.
                Picture1->setFocus();
                return true;
            }
    }
    return QWidget::eventFilter(o, e);
}

void ctrCalendar::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // the control keeps the size of its frame
    const QSize frame(Platform::twipsToPixels(WidthTwips), Platform::twipsToPixels(HeightTwips));
    // resize() can bring control back into this handler; the comparison ends that once the size
    // fits.
    if (size() != frame)
        resize(frame);
}

void ctrCalendar::changed(const QString &name) { emit PropertyChanged(name); }

// The setters store first and call this afterwards, so a host that reads the property back on the
// signal gets the new value. They don't compare with the old value: setting the same one again is
// announced too.
void ctrCalendar::setBackColor(qint32 v)
{
    stored_.BackColor = v;
    changed(QStringLiteral("BackColor"));
}

void ctrCalendar::setForeColor(qint32 v)
{
    stored_.ForeColor = v;
    changed(QStringLiteral("ForeColor"));
}

// Changes just the stored flag; QWidget's own enabled state is untouched and the control goes on
// taking input.
void ctrCalendar::setStoredEnabled(bool v)
{
    stored_.Enabled = v;
    changed(QStringLiteral("Enabled"));
}

QFont ctrCalendar::storedFont() const
{
    QFont f;
    // An empty or unreadable stored text falls back to the parent's font, or to the control's own
    // when it has no parent.
    if (stored_.Font.isEmpty() || !f.fromString(stored_.Font))
        return parentWidget() ? parentWidget()->font() : font();
    return f;
}

void ctrCalendar::setStoredFont(const QFont &f)
{
    // Kept in the text form that QFont::fromString() reads back in storedFont().
    stored_.Font = f.toString();
    changed(QStringLiteral("Font"));
}

void ctrCalendar::setBackStyle(qint16 v)
{
    stored_.BackStyle = v;
    changed(QStringLiteral("BackStyle"));
}

void ctrCalendar::setBorderStyle(qint16 v)
{
    stored_.BorderStyle = v;
    changed(QStringLiteral("BorderStyle"));
}

void ctrCalendar::setSDate(const QString &text) { grid_.setSDate(text); }

void ctrCalendar::ReadProperties(const QVariantMap &bag)
{
    QString sdate;
    // Fills stored_ directly instead of through the setters, so loading the bag does not announce
    // those properties as changed. The date comes out separately, since grid_ owns it.
    CalendarGrid::ReadProperties(bag, stored_, sdate);
    grid_.setSDate(sdate);
}

QVariantMap ctrCalendar::WriteProperties() const { return CalendarGrid::WriteProperties(stored_, grid_.SDate()); }
