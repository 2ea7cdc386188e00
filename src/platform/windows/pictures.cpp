/*
 * Cuts an embedded picture out of an OLE-wrapped field, decodes picture bytes, and converts
 * between images and a pixel array. In that array channel 0 is blue, 1 green and 2 red, and row 0
 * is the bottom row of the picture. The functions share no state.
 */
#include "platform/windows/pictures.h"

#include "platform/system/codepage.h"
#include "platform/numbers/numbers.h"

#include <cmath>

namespace OleObject {

// On failure image is left untouched, but fileName has already been set.
bool ExtractOlePicture(const QByteArray &field, QByteArray &image, QString &fileName)
{
    fileName = QStringLiteral("Image.BMP");
    if (field.size() < 4)
        return false;
    // Low byte first and signed: a high byte of 0x80 or more makes h negative, and of those values
    // only -1 passes the next test.
    const qint16 h = qint16(quint8(field[2]) | (quint8(field[3]) << 8));
    // window positions 1..513 are the bytes at offsets H+1 .. H+513
    if (h + 1 < 0 || qint64(h) + 513 >= field.size())
        return false;
    const QByteArray window = field.mid(h + 1, 513);
    // Takes positions counted from 1, so at(12, 6) reads window offsets 11 to 16.
    auto at = [&](int pos, int len) { return window.mid(pos - 1, len); };
    int p = 0;
    if (at(12, 6) == "PBrush") {
        p = int(window.indexOf("BM")) + 1;
    } else if (at(12, 7) == "Package") {
        QByteArray name = window.mid(33, 94); // positions 34..127
        const int nul = name.indexOf('\0');
        if (nul >= 0)
            name.truncate(nul);
        fileName = Platform::fromAnsi(name);
        const QString ext = fileName.right(3).toUpper();
        if (ext == QLatin1String("JPG"))
            p = int(window.indexOf(QByteArray("\xFF\xD8", 2))) + 1;
        else if (ext == QLatin1String("GIF"))
            p = int(window.indexOf("GIF8")) + 1;
    }
    // p also counts from 1, so a failed search (-1 + 1) and an unrecognised kind both end up as 0.
    if (p <= 0)
        return false;
    // With h = 20 the window starts at field offset 21; a signature at window index 78 gives p =
    // 79, and 20 + 79 = 99 = 21 + 78.
    image = field.mid(h + p);
    return true;
}

} // namespace OleObject

namespace Pictures {

QImage PictureFromBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QImage();
    return QImage::fromData(bytes);
}

} // namespace Pictures

namespace Graphics {

void PictureToPixels(const QImage &picture, PixelArray &out)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    out.width = img.width();
    out.height = img.height();
    out.data.assign(size_t(out.width) * out.height * 3, 0);
    for (int y = 0; y < out.height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(img.constScanLine(out.height - 1 - y));
        for (int x = 0; x < out.width; ++x) {
            out.at(0, x, y) = quint8(qBlue(row[x]));
            out.at(1, x, y) = quint8(qGreen(row[x]));
            out.at(2, x, y) = quint8(qRed(row[x]));
        }
    }
}

void PixelsToPicture(QImage &picture, const PixelArray &pixels)
{
    // The rows are written as 32-bit pixels below, so other formats must be converted first.
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const int w = picture.width(), h = picture.height();
    // Sizes may differ: only the overlap is written, aligned at the bottom left, and the rest of
    // the picture stays.
    for (int y = 0; y < h && y < pixels.height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(picture.scanLine(h - 1 - y));
        for (int x = 0; x < w && x < pixels.width; ++x)
            row[x] = qRgb(pixels.at(2, x, y), pixels.at(1, x, y), pixels.at(0, x, y));
    }
}

void InvertArea(QImage &picture, float left, float top, float right, float bottom)
{
    int l = Common::ClampInt32(left), t = Common::ClampInt32(top);
    int r = Common::ClampInt32(right), b = Common::ClampInt32(bottom);
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    // Right and bottom are exclusive: left 30 and right 10 are swapped and invert columns 10 to
    // 29. An area wholly outside leaves the loops empty.
    l = qMax(l, 0);
    t = qMax(t, 0);
    r = qMin(r, picture.width());
    b = qMin(b, picture.height());
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            picture.setPixel(x, y, picture.pixel(x, y) ^ 0x00FFFFFF);
}

} // namespace Graphics
