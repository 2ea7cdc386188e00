/*
 * Keeps a drawing in an image that repaints merely copy to the screen. The widget's drawing calls
 * first fit the image to the widget's size, then change pixels through the free functions, then
 * request a repaint. Those functions work on a bare image too and clip pixel by pixel, so shapes
 * may run over the edges.
 */
#include "platform/windows/picturebox.h"

#include <QPainter>

#include <cstdlib>

namespace Platform {

static void plot(QImage &img, int x, int y, QRgb c)
{
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
        img.setPixel(x, y, c);
}

void drawLine(QImage &img, int x1, int y1, int x2, int y2, const QColor &c)
{
    const QRgb rgb = c.rgb();
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    // err weighs both axes in whole numbers. From (0,0) to (3,1) it starts at 3 - 1 = 2, and the
    // loop plots (0,0), (1,0) and (2,1). Equal ends plot nothing.
    int err = dx + dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) { // the end point is left out
        plot(img, x, y, rgb);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void drawBox(QImage &img, int x1, int y1, int x2, int y2, const QColor &c)
{
    // The loops below only count upwards, so the corners are put in order first.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const QRgb rgb = c.rgb();
    for (int x = x1; x <= x2; ++x) {
        plot(img, x, y1, rgb);
        plot(img, x, y2, rgb);
    }
    for (int y = y1; y <= y2; ++y) {
        plot(img, x1, y, rgb);
        plot(img, x2, y, rgb);
    }
}

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    image_ = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    image_.fill(back_);
}

void PictureBox::line(int x1, int y1, int x2, int y2, const QColor &c)
{
    ensureSize();
    drawLine(image_, x1, y1, x2, y2, c);
    update();
}

void PictureBox::box(int x1, int y1, int x2, int y2, const QColor &c)
{
    ensureSize();
    drawBox(image_, x1, y1, x2, y2, c);
    update();
}

QColor PictureBox::point(int x, int y) const
{
    const_cast<PictureBox *>(this)->ensureSize();
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return QColor();
    return QColor(image_.pixel(x, y));
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void PictureBox::resizeEvent(QResizeEvent *) { ensureSize(); }

void PictureBox::ensureSize()
{
    if (image_.size() == size())
        return;
    // At least one pixel each way, as a painter cannot open on an empty image. Shrinking crops the
    // drawing for good; growing again shows back_ there.
    QImage grown(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    grown.fill(back_);
    QPainter p(&grown);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = grown;
}

} // namespace Platform
