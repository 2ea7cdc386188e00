#pragma once
// Proportional resizing: a window's controls keep their layout when the user drags its frame.
// The first time a window (by name) is met its size and its controls' places are recorded; every
// later resize scales the controls by the window's inner size against that record, which all
// windows of the same name share for the whole run. Controls parked left of the window (negative
// left) are kept as left + 75000. Window geometry is recorded in twips, control places and the
// inner size in pixels.
#include <QList>
#include <QString>

class QWidget;

namespace ReSize {

struct SizeRecord {
    QString Name;
    int Index = 0;
    QString FormName;
    qint32 Top = 0, Left = 0, Height = 0, Width = 0;
    qint32 ScaleHeight = 0, ScaleWidth = 0;
};

inline QList<SizeRecord> FormRecords;
inline QList<SizeRecord> ControlRecords;
inline bool Busy = false;

void ResizeControls(QWidget *window);
void MoveControl(QWidget *control, QWidget *window);
qint32 WidthPercent(QWidget *window);
float HeightPercent(QWidget *window);
int AddForm(QWidget *window);
int AddControl(QWidget *control, const QString &formName);
int FindForm(QWidget *window);
int FindControl(QWidget *control, const QString &formName);
qint32 StoredLeft(qint32 left);

// The name a window or control is recorded by: its object name, else its class.
QString RecordName(const QWidget *w);
// Forgets every record (tests).
void Clear();

} // namespace ReSize
