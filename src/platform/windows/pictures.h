#pragma once
// Pictures in the forms the program meets them: inside an OLE-object field of an old Access
// table, as the bytes of an image file, and as an array of 24-bit pixels.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace OleObject {
// The image inside an OLE-object field: a Paintbrush bitmap ("BM...") or a packaged JPG or GIF
// file. fileName is "Image.BMP" or the package's file name. False when no picture is found.
bool ExtractOlePicture(const QByteArray &field, QByteArray &image, QString &fileName);
} // namespace OleObject

namespace Pictures {
// A null image when the bytes are empty or not a picture.
QImage PictureFromBytes(const QByteArray &bytes);
} // namespace Pictures

namespace Graphics {

// Indexed (colour, x, y): colour 0 blue, 1 green, 2 red; y 0 is the bottom row. Rows are
// exactly 3 x width bytes (no padding).
struct PixelArray {
    int width = 0, height = 0;
    std::vector<quint8> data;
    quint8 &at(int c, int x, int y) { return data[(size_t(y) * width + x) * 3 + c]; }
    quint8 at(int c, int x, int y) const { return data[(size_t(y) * width + x) * 3 + c]; }
};

void PictureToPixels(const QImage &picture, PixelArray &out);
// Draws the array onto the picture at (0, 0), over the picture's size; parts of the picture
// that the array does not cover are left as they are.
void PixelsToPicture(QImage &picture, const PixelArray &pixels);
// Inverts the colours inside left..right, top..bottom (right and bottom outside), each edge
// rounded half to even.
void InvertArea(QImage &picture, float left, float top, float right, float bottom);

} // namespace Graphics
