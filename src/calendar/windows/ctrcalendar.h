#pragma once
// The month-grid control: a Gregorian month under a Sunday-first row of weekday letters, with
// previous-month, today and next-month buttons; the grid takes the arrow keys and Page Up / Page
// Down. It shows CalendarGrid::MonthGrid, which holds every rule. The picked date is the
// property SDate (the user's short-date form); Click is emitted each time that text changes.
// The six stored-only properties change nothing in the look; they are kept and saved in the
// host's property bag (ReadProperties / WriteProperties) like the picked date.
#include "calendar/monthgrid.h"

#include <QFont>
#include <QVariantMap>
#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

class ctrCalendar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(qint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool Enabled READ storedEnabled WRITE setStoredEnabled)
    Q_PROPERTY(QFont Font READ storedFont WRITE setStoredFont)
    Q_PROPERTY(qint16 BackStyle READ BackStyle WRITE setBackStyle)
    Q_PROPERTY(qint16 BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QString SDate READ SDate WRITE setSDate NOTIFY Click)
public:
    static constexpr int WidthTwips = 3465;
    static constexpr int HeightTwips = 3460;

    // today: the day the control starts on and Today returns to (default: the program's clock).
    explicit ctrCalendar(QWidget *parent = nullptr, std::function<QDate()> today = {});

    qint32 BackColor() const { return stored_.BackColor; }
    void setBackColor(qint32 v);
    qint32 ForeColor() const { return stored_.ForeColor; }
    void setForeColor(qint32 v);
    bool storedEnabled() const { return stored_.Enabled; }
    void setStoredEnabled(bool v);
    QFont storedFont() const;
    void setStoredFont(const QFont &f);
    qint16 BackStyle() const { return stored_.BackStyle; }
    void setBackStyle(qint16 v);
    qint16 BorderStyle() const { return stored_.BorderStyle; }
    void setBorderStyle(qint16 v);

    QString SDate() const { return grid_.SDate(); }
    void setSDate(const QString &text);
    // Day, month, year of SDate without leading zeros; CalendarGrid::TypeMismatch when SDate is
    // no date.
    Q_INVOKABLE QString getDay() const { return grid_.getDay(); }
    Q_INVOKABLE QString getMonth() const { return grid_.getMonth(); }
    Q_INVOKABLE QString getYear() const { return grid_.getYear(); }
    Q_INVOKABLE void Refresh() {}

    // The host's property bag: read (absent names take their defaults, the picked date the
    // stored text) and written.
    void ReadProperties(const QVariantMap &bag);
    QVariantMap WriteProperties() const;

    const CalendarGrid::MonthGrid &grid() const { return grid_; }

    // ---- controls --------------------------------------------------------------------------------
    QGroupBox *Frame1 = nullptr;
    QLineEdit *txtYear = nullptr;
    QToolButton *cmdPrevious = nullptr, *cmdCurDate = nullptr, *cmdNext = nullptr;
    QLabel *Label8 = nullptr;
    std::array<QLabel *, 7> weekdayLetters{};
    QWidget *Picture1 = nullptr;
    std::array<QLabel *, 43> l{}; // l[1] .. l[42]
    QLineEdit *txtDate = nullptr;

signals:
    void Click();
    // A property changed under its name: the host saves it.
    void PropertyChanged(const QString &name);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void build();
    void showGrid();
    void changed(const QString &name);

    CalendarGrid::MonthGrid grid_;
    CalendarGrid::StoredProperties stored_;
};
