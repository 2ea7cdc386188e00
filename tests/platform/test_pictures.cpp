#include "platform/windows/pictures.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {
// An Access OLE field: 2-byte signature, header length H, header, then the OLE object whose
// bytes from H+1 form the searched window.
QByteArray oleField(const QByteArray &className, const QByteArray &objectTail, int h = 20)
{
    QByteArray f(h, '\0');
    f[0] = 0x15;
    f[1] = 0x1C;
    f[2] = char(h & 0xFF);
    f[3] = char(h >> 8);
    QByteArray object(11, '\x01'); // positions 1..11 (offset H is position 0)
    object.prepend('\x02');
    object += className;
    f += object;
    f += objectTail;
    if (f.size() < h + 600)
        f += QByteArray(h + 600 - f.size(), '\x07');
    return f;
}

QByteArray package(const QByteArray &name, const QByteArray &payload)
{
    // positions 12..18 "Package", the name from position 34
    QByteArray tail(33 - 18, '\0');
    tail += name;
    tail += '\0';
    tail += QByteArray(10, '\x03');
    tail += payload;
    return tail;
}
} // namespace

TEST(OlePicture, PaintbrushBitmap)
{
    QByteArray tail("\x10\x20\x30\x40", 4); // the 4-byte size after the class name
    tail += "BMxyz";
    const QByteArray f = oleField("PBrush", tail);
    QByteArray img;
    QString name = QStringLiteral("old");
    ASSERT_TRUE(OleObject::ExtractOlePicture(f, img, name));
    EXPECT_EQ(name, QStringLiteral("Image.BMP"));
    EXPECT_EQ(img, f.mid(20 + 22)); // "BM" at window position 22: offset H + 22
    EXPECT_TRUE(img.startsWith("BMxyz"));
}

TEST(OlePicture, Packages)
{
    struct Case {
        QByteArray name, payload;
        bool found;
    } cases[] = {
        {"PHOTO.jpg", QByteArray("\xFF\xD8\xFF\xE0rest", 8), true},
        {"photo.JPG", QByteArray("\xFF\xD8jpegdata", 10), true},
        {"ANIM.gif", "GIF89a...", true},
        {"PHOTO.JPEG", QByteArray("\xFF\xD8x", 3), false},
        {"PHOTO.PNG", "\x89PNG", false},
        {"PHOTO.jpg", "no signature", false},
    };
    for (const Case &c : cases) {
        const QByteArray f = oleField("Package", package(c.name, c.payload));
        QByteArray img;
        QString name;
        EXPECT_EQ(OleObject::ExtractOlePicture(f, img, name), c.found) << c.name.constData();
        EXPECT_EQ(name, QString::fromLatin1(c.name)); // the name is out even when nothing is found
        if (c.found) {
            EXPECT_TRUE(img.startsWith(c.payload.left(2)));
        }
    }
}

TEST(OlePicture, SignatureMustLieInsideTheWindowAndTheFieldBeLongEnough)
{
    // "BM" starting at window position 513: its "M" lies outside
    QByteArray tail(513 - 17 - 1, '\x05');
    tail += "BM";
    QByteArray f = oleField("PBrush", tail);
    QByteArray img;
    QString name;
    EXPECT_FALSE(OleObject::ExtractOlePicture(f, img, name));
    EXPECT_FALSE(OleObject::ExtractOlePicture(QByteArray(), img, name));
    EXPECT_FALSE(OleObject::ExtractOlePicture(oleField("PBrush", "BM").left(20 + 513), img, name));
    EXPECT_TRUE(OleObject::ExtractOlePicture(oleField("PBrush", "BM").left(20 + 514), img, name));
    EXPECT_FALSE(OleObject::ExtractOlePicture(oleField("Other", "BM GIF8"), img, name));
}

TEST(Pictures, FromBytes)
{
    EXPECT_TRUE(Pictures::PictureFromBytes(QByteArray()).isNull());
    EXPECT_TRUE(Pictures::PictureFromBytes(QByteArray("not a picture")).isNull());
    QImage src(7, 3, QImage::Format_RGB32);
    src.fill(qRgb(10, 200, 30));
    for (const char *fmt : {"PNG", "BMP", "JPG"}) {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(src.save(&buf, fmt)) << fmt;
        const QImage back = Pictures::PictureFromBytes(bytes);
        EXPECT_EQ(back.size(), QSize(7, 3)) << fmt;
    }
}

TEST(Graphics, PixelArrayIndexingAndRoundTrip)
{
    for (int width : {4, 5}) {
        QImage img(width, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                img.setPixel(x, y, qRgb(x * 40, y * 80, 7));
        Graphics::PixelArray px;
        Graphics::PictureToPixels(img, px);
        ASSERT_EQ(px.data.size(), size_t(width * 3 * 3));
        EXPECT_EQ(px.at(2, 1, 0), 40);  // red of x 1 ...
        EXPECT_EQ(px.at(1, 1, 0), 160); // ... on the bottom row (image row 2)
        EXPECT_EQ(px.at(0, 1, 0), 7);
        QImage copy(width, 3, QImage::Format_RGB32);
        copy.fill(Qt::black);
        Graphics::PixelsToPicture(copy, px);
        EXPECT_EQ(copy, img) << width;
        // inverting the first two columns of two rows: a tint of the current verse
        Graphics::InvertArea(copy, 0.5f, 0.5f, 2.5f, 2.5f); // -> 0, 0, 2, 2
        EXPECT_EQ(copy.pixel(1, 1), qRgb(255 - 40, 255 - 80, 255 - 7));
        EXPECT_EQ(copy.pixel(2, 1), img.pixel(2, 1));
        EXPECT_EQ(copy.pixel(1, 2), img.pixel(1, 2));
    }
    // a smaller array only covers its own part; nothing is read beyond it
    Graphics::PixelArray small;
    small.width = 2;
    small.height = 1;
    small.data.assign(6, 255);
    QImage big(4, 2, QImage::Format_RGB32);
    big.fill(Qt::black);
    Graphics::PixelsToPicture(big, small);
    EXPECT_EQ(big.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(big.pixel(2, 1), qRgb(0, 0, 0));
    EXPECT_EQ(big.pixel(0, 0), qRgb(0, 0, 0));
}
