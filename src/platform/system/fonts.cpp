/*
 * Turns stored font descriptions into Qt fonts and back. Going to Qt, the face passes through a
 * name table and gets fallback families; going back, the face is taken as Qt holds it, so a
 * substituted name is not undone. No state is kept between calls.
 */
#include "platform/system/fonts.h"

#include <QGuiApplication>

namespace Platform {

QString debianFace(const QString &face)
{
    const QString f = face.trimmed().toLower();
    if (f == u"arial" || f == u"helvetica" || f == u"arial black")
        return QStringLiteral("Liberation Sans");
    if (f == u"times new roman" || f == u"times")
        return QStringLiteral("Liberation Serif");
    if (f == u"courier new" || f == u"courier")
        return QStringLiteral("Liberation Mono");
    if (f == u"tahoma" || f == u"ms sans serif" || f == u"microsoft sans serif" || f == u"verdana" || f == u"segoe ui"
        || f.isEmpty())
        return QStringLiteral("DejaVu Sans");
    if (f == u"traditional arabic" || f == u"simplified arabic" || f == u"arabic transparent")
        return QStringLiteral("Amiri");
    return face;
}

QFont toQFont(const FontDesc &d)
{
    QFont f;
    const QString face = debianFace(d.name);
    f.setFamilies({face, QStringLiteral("DejaVu Sans"), QStringLiteral("Amiri")});
    // With a size of zero or less the font keeps its default size, as Qt takes only positive point
    // sizes.
    if (d.size > 0)
        f.setPointSizeF(d.size);
    f.setBold(d.bold || d.weight >= 600);
    f.setItalic(d.italic);
    f.setUnderline(d.underline);
    f.setStrikeOut(d.strikethrough);
    return f;
}

FontDesc fromQFont(const QFont &f, int charset)
{
    FontDesc d;
    d.name = f.families().value(0, f.family());
    d.charset = charset;
    d.bold = f.bold();
    d.italic = f.italic();
    // A font sized in pixels reports -1 points and is stored as 8.25.
    d.size = f.pointSizeF() > 0 ? f.pointSizeF() : 8.25;
    d.strikethrough = f.strikeOut();
    d.underline = f.underline();
    d.weight = f.bold() ? 700 : 400;
    return d;
}

FontDesc systemFontDesc()
{
    // Without a GUI application there is no application font to ask for.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return fromQFont(QGuiApplication::font());
    return FontDesc{};
}

} // namespace Platform
