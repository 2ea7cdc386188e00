// What the scheduler's display, the program's wiring and the load show on the main window: the
// times, the lines under them, the playing lamp, the menu's check marks, the sliders, the caption,
// the indicators and the tray icon.
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/windows/frmmainparts.h"

#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "platform/windows/systray.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

using namespace MainWindowParts;

namespace {
// A colour of the classic 0x00BBGGRR form.
QColor bgr(quint32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
} // namespace

void frmMain::showTimeLabel(int index, const QString &caption, const QString &tag, quint32 foreColor,
                            std::optional<quint32> backColor, const QString &tooltip)
{
    if (index < 0 || index > 5)
        return;
    QLabel *l = lT[index];
    l->setText(caption);
    l->setProperty("Tag", caption); // a time reads the same in both languages
    l->setToolTip(tooltip);
    l->setStyleSheet(QStringLiteral("color:%1;font-size:11pt;font-weight:bold").arg(bgr(foreColor).name()));
    Common::SetControlTag(l, tag);
    if (backColor)
        l->setStyleSheet(l->styleSheet() + QStringLiteral(";background:%1").arg(bgr(*backColor).name()));
}

QString frmMain::shownTime(int index) const
{
    if (index < 0 || index > 5 || !lT[index])
        return QString();
    return lT[index]->text();
}

void frmMain::moveHighlight(int topTwips)
{
    Shape4->setGeometry(twipsRect(80, topTwips - 30, 3390, 450));
    Shape4->lower();
}

void frmMain::showMessageLine(const QString &caption, const QString &tag)
{
    Common::SetCaption(lMsg, caption);
    Common::SetControlTag(lMsg, tag);
}

void frmMain::showDateLine(const QString &caption, const QString &tag, const QColor &colour)
{
    Common::SetCaption(lDate, caption);
    Common::SetControlTag(lDate, tag);
    lDate->setStyleSheet(QStringLiteral("color:%1").arg(colour.name()));
}

void frmMain::showSettingsLine(const QString &caption, const QString &colour)
{
    Common::SetCaption(CurSettings, caption);
    Common::SetControlTag(CurSettings, caption);
    // a style sheet set again, even unchanged, polishes the line anew and repaints it: the line
    // is handed its colour every two seconds, shown or not, and changes it far more rarely
    const QString sheet = QStringLiteral("color:%1").arg(colour);
    if (CurSettings->styleSheet() != sheet)
        CurSettings->setStyleSheet(sheet);
}

void frmMain::showPlayingLamp(quint32 backColor)
{
    LPLay->setStyleSheet(QStringLiteral("background:%1;border-radius:6px").arg(bgr(backColor).name()));
}

void frmMain::showOccasionLine(const QString &caption, const QString &tag)
{
    QLabel *l = Occasions;
    if (!occasionFrame_.isValid())
        occasionFrame_ = l->geometry();
    l->setWordWrap(true);
    Common::SetCaption(l, caption);
    Common::SetControlTag(l, tag);
    // a long line takes the lines it needs, in either language (a language switch swaps the
    // two texts), centred where the one-line label stands; the left edge is the label's own,
    // which the language switch mirrors
    const QRect frame(l->x(), occasionFrame_.y(), l->width(), occasionFrame_.height());
    int height = frame.height();
    for (const QString &text : {caption, tag})
        height =
            std::max(height,
                     l->fontMetrics()
                             .boundingRect(QRect(0, 0, frame.width(), 1000), Qt::TextWordWrap | Qt::AlignCenter, text)
                             .height()
                         + 2);
    l->setGeometry(frame.x(), frame.center().y() - height / 2, frame.width(), height);
}

void frmMain::setMenuChecked(const QString &name, bool on)
{
    if (QAction *a = menu.value(name))
        a->setChecked(on);
}

void frmMain::setVolumeShown(int level) { sVolume->setValue(level); }

int frmMain::volumeShown() const { return sVolume->value(); }

void frmMain::setSlideSeconds(int seconds) { Slider1->setValue(seconds); }

QString frmMain::captionText() const { return fCaption->text(); }

void frmMain::setTrayIcon(int message, const QIcon &icon, const QString &tip, const QString &title, const QString &text,
                          int balloonIcon, int flags, int timeoutMs)
{
    tray().SetTrayIcon(message, chkMsg, icon, tip, title, text, balloonIcon, flags, timeoutMs);
}

void frmMain::showVersionInCaption(const QString &version)
{
    fCaption->setText(fCaption->text() + QStringLiteral(" - V") + version);
    fCaption->setProperty("Tag", fCaption->text());
}

void frmMain::showSystem(const QString &description) { lUAC->setToolTip(description); }

void frmMain::showIndicators(bool uacOn, bool elevated)
{
    if (uacOn) {
        lUAC->setStyleSheet(QStringLiteral("color:#FF0000"));
        lUAC->setToolTip(QStringLiteral("UAC(ON) : ") + lUAC->toolTip());
    } else {
        lUAC->setToolTip(QStringLiteral("UAC(OFF) : ") + lUAC->toolTip());
        lUAC->setStyleSheet(QStringLiteral("color:#00C000"));
    }
    LElevated->setToolTip(elevated ? QStringLiteral("Process is Elevated") : QStringLiteral("Process is NOT Elevated"));
    LElevated->setStyleSheet(elevated ? QStringLiteral("color:#00C000") : QStringLiteral("color:#FF0000"));
}

void frmMain::setSettingsLineTip(const QString &tip) { CurSettings->setToolTip(tip); }

QFont frmMain::buttonFont() const { return buttons.value(QStringLiteral("cmdRead"))->font(); }
