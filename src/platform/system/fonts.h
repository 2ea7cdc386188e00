#pragma once
// Font descriptions as the program keeps them (face, character set, style, size in points) and
// the colours it stores as 0x00BBGGRR values, with their Qt forms. Design faces of the original
// windows (Arial, Tahoma, MS Sans Serif) are taken by the Debian faces that stand in for them;
// Arabic text falls back to DejaVu Sans and then Amiri, which carry the Arabic glyphs.
#include <QColor>
#include <QFont>
#include <QString>

namespace Platform {

inline constexpr int ArabicCharset = 178;

struct FontDesc {
    QString name = QStringLiteral("MS Sans Serif");
    int charset = 0;
    bool bold = false;
    bool italic = false;
    double size = 8.25; // points
    bool strikethrough = false;
    bool underline = false;
    int weight = 400;

    bool operator==(const FontDesc &) const = default;
};

// The Debian face that stands for a design face ("Arial" -> "Liberation Sans", ...).
QString debianFace(const QString &face);
QFont toQFont(const FontDesc &d);
FontDesc fromQFont(const QFont &f, int charset = 0);
// The system's default font as a description.
FontDesc systemFontDesc();

inline QColor vbColor(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
inline quint32 toVbColor(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

} // namespace Platform
