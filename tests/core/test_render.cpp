// Renders the kit's windows to PNG files in the build folder so that a person can look at them,
// and checks the places of the mirrored window's controls.
#include "core/windows/balloon.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/mbox.h"
#include "core/windows/mirror.h"
#include "core/uistate.h"
#include "sampleform.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {
// QImage::save does not create missing folders, so the folder is made on each call; mkpath also
// succeeds when it is already there.
QString outPath(const QString &name)
{
    const QString dir = QStringLiteral(ROVUZU_BUILD_DIR "/render");
    QDir().mkpath(dir);
    return dir + u'/' + name;
}

// The interface choice is global state, so it is set before the box is loaded and filled, then put
// back to the defaults so that later tests do not inherit it. The box is never shown, because
// grab() can render a hidden widget.
QImage renderBox(bool arabic)
{
    Common::setInterface({arabic, !arabic, false, false});
    frmMBox box;
    box.Form_Load();
    box.Setup(arabic ? QString::fromUtf8("هل تريد الخروج من البرنامج؟")
                     : QStringLiteral("Are You Sure You Want To Exit?"),
              7, 5, 9, QStringLiteral("Rovuzu"), -1);
    box.FormPaint();
    Common::setInterface({});
    return box.grab().toImage();
}
} // namespace

TEST(Render, MessageBoxInBothLanguages)
{
    const QImage en = renderBox(false);
    const QImage ar = renderBox(true);
    EXPECT_EQ(en.size(), QSize(307, 146));
    EXPECT_TRUE(en.save(outPath(QStringLiteral("mbox-english.png"))));
    EXPECT_TRUE(ar.save(outPath(QStringLiteral("mbox-arabic.png"))));
    EXPECT_NE(en, ar); // the Arabic box is mirrored
}

TEST(Render, MirroredWindowAtItsMirroredPlaces)
{
    SampleForm f;
    f.resize(400, 300);
    Common::SwitchLanguage(&f, QStringLiteral("Arabic"));
    Common::MirrorForm(&f);
    EXPECT_TRUE(f.grab().toImage().save(outPath(QStringLiteral("window-arabic.png"))));
    // QWidget::x() counts from the left edge of the parent, so a control inside a frame is judged
    // by its place in that frame and not in the 400-pixel window.
    struct Place {
        QWidget *w;
        int x;
    } places[] = {
        {f.lblName, 290},  {f.lblCentre, 150}, {f.lblKeep, 10},   {f.lblDot, 310},
        {f.chkSound, 270}, {f.opHanafi, 270},  {f.cmdOK, 20},     {f.fraCity, 20},
        {f.lblInner, 110}, {f.cmbCountry, 20}, {f.fraKeep, 200},  {f.lstCities, 240},
        {f.lstKeep, 170},  {f.txtCity, 240},   {f.txtNotes, 110}, {f.lvTimes, 240},
    };
    // One assertion serves all rows, so the class name and caption tell which control failed.
    for (const Place &p : places)
        EXPECT_EQ(p.w->x(), p.x) << p.w->metaObject()->className() << " " << Common::Caption(p.w).toStdString();
    Common::SwitchLanguage(&f, QStringLiteral("English"));
    EXPECT_TRUE(f.grab().toImage().save(outPath(QStringLiteral("window-english.png"))));
}

TEST(Render, Balloon)
{
    Common::setInterface({false, true, false, false});
    frmBalloon b;
    b.Caller = QStringLiteral("Tips");
    b.SetBalloon(QStringLiteral("Tip of the day"), QStringLiteral("The best of deeds is prayer at its proper time."));
    Common::setInterface({});
    // the grab shows the whole rectangle; paint what lies outside the balloon's region white
    QImage img = b.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture was converted to RGB32 first, so pixels read back fully opaque and compare
    // directly with qRgb values.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!b.balloonRegion().contains(QPoint(x, y)))
                img.setPixel(x, y, qRgb(255, 255, 255));
    EXPECT_TRUE(img.save(outPath(QStringLiteral("balloon.png"))));
    // This point lies within the picture but outside the balloon's region, so it must have been
    // whitened; the next point must have kept its colour.
    EXPECT_EQ(img.pixel(300, 150), qRgb(255, 255, 255));
    EXPECT_NE(img.pixel(100, 60), qRgb(255, 255, 255)); // tooltip-coloured body
}
