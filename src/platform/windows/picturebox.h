#pragma once
// A control that keeps its drawing: lines and rectangles go to an image of the control's size,
// which the control shows on every repaint (the "persistent drawing" of the skinned windows).
// Lines follow the classic rule: the end point itself is not drawn; box outlines include their
// four corners.
#include <QColor>
#include <QImage>
#include <QWidget>

namespace Platform {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // The drawing follows the control's size at once, also while the control is not shown.
    QImage &image()
    {
        ensureSize();
        return image_;
    }
    const QImage &image() const
    {
        const_cast<PictureBox *>(this)->ensureSize();
        return image_;
    }

    QColor backColor() const { return back_; }

    void line(int x1, int y1, int x2, int y2, const QColor &c);
    void box(int x1, int y1, int x2, int y2, const QColor &c);
    QColor point(int x, int y) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void ensureSize();
    QImage image_;
    QColor back_ = QColor(0xC0, 0xC0, 0xC0);
};

// The same drawing rules on a bare image.
void drawLine(QImage &img, int x1, int y1, int x2, int y2, const QColor &c);
void drawBox(QImage &img, int x1, int y1, int x2, int y2, const QColor &c);

} // namespace Platform
