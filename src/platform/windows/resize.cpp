/*
 * Scales a window's controls by whole percentages of the inner size the window was first recorded
 * with. ResizeControls hands each control to MoveControl, which gets the two percentages, looks up
 * the control's record and sets its new place. Asking for a percentage records an unknown window
 * together with its controls. New places come from the recorded ones, not from the last result, so
 * rounding does not build up over many resizes.
 */
#include "platform/windows/resize.h"

#include "platform/numbers/numbers.h"
#include "platform/windows/controls.h"
#include "platform/windows/shapecontrols.h"
#include "platform/windows/twips.h"

#include <QWidget>

#include <cmath>

namespace ReSize {

namespace {

QVariant indexOf(const QWidget *c) { return c->property("Index"); }

// Whole percent, cut toward zero: 500 against a recorded 400 gives 125. The callers pass -1 on,
// and MoveControl then leaves the control alone.
qint32 percent(qint32 inner, qint32 recorded)
{
    if (recorded == 0)
        return -1; // cannot be scaled against a window recorded with no inner size
    return qint32(qint64(Common::ClampInt32(double(inner) * 100)) / recorded);
}

qint32 scale(qint32 v, qint32 pct)
{
    return qint32((qint64(v) * pct) / 100); // truncates toward zero
}
} // namespace

QString RecordName(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A left of -74900 is stored as 100; at 200 percent that becomes 200, and MoveControl turns it
// back into -74800.
qint32 StoredLeft(qint32 left) { return left < 0 ? left + 75000 : left; }

int FindForm(QWidget *window)
{
    const QString name = RecordName(window);
    for (int i = 0; i < FormRecords.size(); ++i)
        if (FormRecords[i].Name == name)
            return i;
    return -1;
}

// A control without an Index property matches on the names alone; with one, the number must match
// too, which tells controls of the same name apart.
int FindControl(QWidget *control, const QString &formName)
{
    const QString name = RecordName(control);
    const QVariant idx = indexOf(control);
    for (int i = 0; i < ControlRecords.size(); ++i) {
        const SizeRecord &r = ControlRecords[i];
        if (r.FormName == formName && r.Name == name && (!idx.isValid() || r.Index == idx.toInt()))
            return i;
    }
    return -1;
}

int AddControl(QWidget *control, const QString &formName)
{
    SizeRecord r;
    r.Name = RecordName(control);
    r.Index = indexOf(control).isValid() ? indexOf(control).toInt() : 0;
    r.FormName = formName;
    // For a line, Top and Left hold the first end, Height and Width the second. Width is then an x
    // position, not an extent, so it gets the same shift as Left.
    if (auto *line = qobject_cast<Platform::LineControl *>(control)) {
        r.Top = Common::ClampInt32(line->Y1);
        r.Left = StoredLeft(Common::ClampInt32(line->X1));
        r.Height = Common::ClampInt32(line->Y2);
        r.Width = StoredLeft(Common::ClampInt32(line->X2));
    } else {
        r.Top = control->y();
        r.Left = StoredLeft(control->x());
        r.Height = control->height();
        r.Width = control->width();
    }
    ControlRecords.append(r);
    return int(ControlRecords.size() - 1);
}

int AddForm(QWidget *window)
{
    SizeRecord r;
    r.Name = RecordName(window);
    const int tpp = Platform::TwipsPerPixel;
    r.Top = window->y() * tpp;
    r.Left = window->x() * tpp;
    r.Height = window->height() * tpp;
    r.Width = window->width() * tpp;
    r.ScaleHeight = window->height();
    r.ScaleWidth = window->width();
    FormRecords.append(r);
    const int index = int(FormRecords.size() - 1);
    // The window's own record is already in place here; controls found on record keep their first
    // place.
    for (QWidget *c : Platform::WindowControls(window))
        if (FindControl(c, r.Name) < 0)
            AddControl(c, r.Name);
    return index;
}

qint32 WidthPercent(QWidget *window)
{
    int i = FindForm(window);
    if (i < 0)
        i = AddForm(window);
    return percent(window->width(), FormRecords[i].ScaleWidth);
}

float HeightPercent(QWidget *window)
{
    int i = FindForm(window);
    if (i < 0)
        i = AddForm(window);
    return float(percent(window->height(), FormRecords[i].ScaleHeight));
}

void MoveControl(QWidget *control, QWidget *window)
{
    // Must come before the lookup below: for a window not yet on record, this call adds the
    // control records that FindControl searches.
    const qint32 hp = qint32(HeightPercent(window));
    const qint32 wp = WidthPercent(window);
    if (hp < 0 || wp < 0)
        return;
    const int i = FindControl(control, RecordName(window));
    if (i < 0)
        return; // added after the window was recorded: left where it is
    const SizeRecord &r = ControlRecords[i];
    if (auto *line = qobject_cast<Platform::LineControl *>(control)) {
        // Both ends are worked out before setLine overwrites X1 and X2, because their current
        // signs decide whether 75000 comes off again.
        const double x1 = scale(r.Left, wp) - (line->X1 < 0 ? 75000 : 0);
        const double x2 = scale(r.Width, wp) - (line->X2 < 0 ? 75000 : 0);
        line->setLine(x1, scale(r.Top, hp), x2, scale(r.Height, hp));
        return;
    }
    const qint32 left = scale(r.Left, wp) - (control->x() < 0 ? 75000 : 0);
    control->setGeometry(left, scale(r.Top, hp), scale(r.Width, wp), scale(r.Height, hp));
}

void ResizeControls(QWidget *window)
{
    if (!window || Busy)
        return;
    // Moving controls can set off further resize events; while Busy is set, a nested call returns
    // at once. Every way out below has to clear it, or later resizes would do nothing.
    Busy = true;
    if (window->y() * Platform::TwipsPerPixel >= 30000) {
        Busy = false;
        return;
    }
    const bool visible = window->isVisible();
    for (QWidget *c : Platform::WindowControls(window))
        MoveControl(c, window);
    window->setVisible(visible);
    Busy = false;
}

void Clear()
{
    FormRecords.clear();
    ControlRecords.clear();
    Busy = false;
}

} // namespace ReSize
