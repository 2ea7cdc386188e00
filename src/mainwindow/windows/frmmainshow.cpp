// The main window's moving parts beside the clock: the picture show, the ticker and the
// playback progress bar.
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/windows/frmmainparts.h"

#include "core/common.h"
#include "core/msgbox.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"

#include <QLabel>
#include <QSlider>

using namespace MainWindowParts;

void frmMain::Slider1_Change()
{
    Timer3.setInterval(Slider1->value() * 1000);
    Common::RunStep("frmMain", [&] {
        Platform::ProfileFile(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")))
            .write(QStringLiteral("Setup"), QStringLiteral("Show Interval"), QString::number(Slider1->value()));
    });
}

void frmMain::Timer3_Timer()
{
    // hidden in the tray or held by the mouse: the show keeps its place
    if (MinimisedState() || !isVisible() || !SlideshowRunning || !pictures_)
        return;
    slideshow.setRowCount(pictures_->count());
    // each picture is read and scaled once; a table that grew or shrank is read anew
    if (slideshow.rowCount() != shownPictureRows_) {
        shownPictures_.clear();
        shownPictureRows_ = slideshow.rowCount();
    }
    const int row = slideshow.step();
    if (row < 0)
        return; // an empty table shows nothing and says nothing
    auto shown = shownPictures_.constFind(row);
    if (shown == shownPictures_.constEnd()) {
        QByteArray img;
        QString arabic, english, error;
        QPixmap pm;
        if (!pictures_->row(row, img, arabic, english, error) || !pm.loadFromData(img)) {
            if (error.isEmpty())
                error = Common::CurrentInterface().OpArabic ? QStringLiteral("الصورة غير صالحة")
                                                            : QStringLiteral("The picture cannot be read");
            Common::ShowMsgBox(error, 0, QStringLiteral("read Image"));
            return;
        }
        shown = shownPictures_.insert(
            row,
            {pm.scaled(Image1->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation), arabic, english});
    }
    Image1->setPixmap(shown->picture);
    const bool ar = Common::FormTag(this) == QLatin1String("Arabic");
    lShow->setText(ar ? shown->arabic : shown->english);
    lShow->setProperty("Tag", ar ? shown->english : shown->arabic);
}

void frmMain::ProgressBar(float V1, float V2)
{
    ProgressBarBusy = true;
    const std::optional<int> percent = MainWindow::ProgressPercent(V1, V2);
    if (percent) {
        Shape3->move(pBarF->x(), Shape3->y());
        Shape3->resize(MainWindow::ProgressFill(V1, V2, BarFullWidth), Shape3->height());
        const QString text = QString::number(*percent) + QLatin1Char('%');
        pBarCap->setText(text);
        pBarCap->setProperty("Tag", text);
    }
    ProgressBarBusy = false;
}

void frmMain::ProgressBarReset()
{
    pBarF->resize(BarFullWidth, pBarF->height());
    pBarCap->setText(QString());
    pBarCap->setProperty("Tag", QString());
    Shape3->resize(0, Shape3->height());
}

void frmMain::SetTicker()
{
    Picture1->setGeometry(0, 0, Picture2->width(), Picture2->height());
    // caption and tag by the language the window shows now
    Common::SetCaptionByLanguage(ScrollMsg, MainWindow::LabelLines(MainWindow::TickerArabic()),
                                 MainWindow::LabelLines(MainWindow::TickerEnglish()));
    const int h = ScrollMsg->heightForWidth(Picture1->width());
    ScrollMsg->setGeometry(0, 0, Picture1->width(), h);
    Picture1->resize(Picture1->width(), h);
    ticker.top = 0;
    ticker.height = h * 15;
    tickerMeasured_ = ScrollMsg->text();
    ticker.panelHeight = Picture2->height() * 15;
    Picture2->update();
}

void frmMain::Timer7_Timer()
{
    // the strip follows the language shown; laying the text out again only when it changed
    // keeps the tick cheap
    if (ScrollMsg->text() != tickerMeasured_) {
        tickerMeasured_ = ScrollMsg->text();
        const int h = ScrollMsg->heightForWidth(Picture1->width());
        ScrollMsg->resize(Picture1->width(), h);
        Picture1->resize(Picture1->width(), h);
        ticker.height = h * 15;
    }
    ticker.step(15);
    // the strip itself is not shown: the panel draws it at its new place, painted at once
    Picture1->move(Picture1->x(), px(ticker.top));
    if (Picture2->isVisible())
        Picture2->repaint();
}
