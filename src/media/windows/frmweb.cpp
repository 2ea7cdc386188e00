/*
 * Builds two windows around a QTextBrowser, one for any local page and one for a set of six index
 * pages. Both browsers get the same two helpers right after they are made: one takes over link
 * clicks, the other corrects paragraph sides each time a source is loaded. Navigate and Open look
 * in the window registry first and make a window when none is found, so callers go through them
 * rather than the constructors. In the second window Form_Load must run after the constructor,
 * since it picks the first index or shows a notice in its place. Back and Next then follow the
 * browser's own history.
 */
#include "media/windows/frmweb.h"

#include "core/helpers/folderlink.h"
#include "core/helpers/notinstalled.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/windowregistry.h"
#include "media/mediahost.h"
#include "platform/system/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Links inside a local page stay in the viewer; outside ones go to the desktop's browser.
void outsideLinks(QTextBrowser *b, frmWeb::OpenOutside openOutside)
{
    // With this off the browser loads nothing by itself on a click; it emits anchorClicked only,
    // so the handler below decides where every link goes. The browser is also the connection's
    // context, which ends the connection with it.
    b->setOpenLinks(false);
    QObject::connect(b, &QTextBrowser::anchorClicked, b, [b, openOutside = std::move(openOutside)](const QUrl &url) {
        // a folder (the one a notice names) opens in the file manager, not in the viewer
        if (Common::OpenFolderLink(url))
            return;
        if (url.isLocalFile() || url.isRelative() || url.scheme() == QLatin1String("qrc"))
            b->setSource(b->source().resolved(url));
        else
            openOutside(url.toString());
    });
}
// A page's "text-align: right" names the page's right side, but Qt reads a right alignment in a
// right-to-left paragraph as its start, which is the left: the Arabic pages (the hadith page,
// among others) would hang at the wrong side. Such paragraphs get the absolute side.
void pageSides(QTextBrowser *b)
{
    // The work is done on sourceChanged because each load builds the document anew from the HTML,
    // and with it the paragraph formats; a single pass at start-up would reach no later page.
    QObject::connect(b, &QTextBrowser::sourceChanged, b, [b] {
        QTextCursor c(b->document());
        for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next()) {
            QTextBlockFormat f = block.blockFormat();
            // Centred and justified paragraphs have neither bit, so side is zero and they are left
            // as they are. Paragraphs that never set an alignment, or are already absolute, are
            // passed over as well.
            const Qt::Alignment side = f.alignment() & (Qt::AlignLeft | Qt::AlignRight);
            if (f.layoutDirection() != Qt::RightToLeft || !f.hasProperty(QTextFormat::BlockAlignment) || !side
                || (f.alignment() & Qt::AlignAbsolute))
                continue;
            // The old bits stay and only the absolute flag is added, so AlignRight now means the
            // right edge whatever the paragraph's direction.
            f.setAlignment(f.alignment() | Qt::AlignAbsolute);
            c.setPosition(block.position());
            // Only the format of the block changes, not the number of blocks, so the loop can go
            // on to block.next().
            c.setBlockFormat(f);
        }
    });
}
} // namespace

// Null when no such window is registered, as the test in Navigate expects.
frmWeb *frmWeb::instance() { return Common::windows().find<frmWeb>(); }

frmWeb *frmWeb::Navigate(const OpenOutside &openOutside, const QString &address)
{
    // A plain path has to be turned into a file URL by hand: QUrl("/tmp/a.htm") has no scheme, so
    // isLocalFile() would be false and the page would go to the outside browser. The path must be
    // absolute; a relative one is not recognised as local.
    QUrl url(address);
    if (QFileInfo(address).isAbsolute())
        url = QUrl::fromLocalFile(address);
    // Nothing is shown here for an outside address. The result is whatever window is already open,
    // possibly null, so a caller must test it before use.
    if (!url.isLocalFile()) {
        openOutside(address);
        return Common::windows().find<frmWeb>();
    }
    frmWeb *w = Common::windows().find<frmWeb>();
    if (!w) {
        w = new frmWeb(openOutside);
        Common::windows().keep(w);
        // Closing destroys the window, so a pointer from an earlier call must not be kept; ask
        // instance() again.
        w->setAttribute(Qt::WA_DeleteOnClose);
        Common::ApplyUserFonts(w, true);
    }
    // a caller rewrites its page under the same name (the books' Hadeeth.html): read it again
    if (w->web->source() == url)
        w->web->reload();
    else
        w->web->setSource(url);
    Common::ShowForm(w);
    return w;
}

// The browser is created here and its helpers attached before any page is set, so the first page
// Navigate loads already has its links and sides handled.
frmWeb::frmWeb(OpenOutside openOutside, QWidget *parent)
    : SkinnedWindow(QStringLiteral("frmWeb"), QStringLiteral("WebView"), 627, 373, parent)
{
    setProperty("Tag", QVariant()); // no language of its own
    fCaption->setStyleSheet(QStringLiteral("color:#F4E7B0;font-family:Arial;font-weight:bold;font-size:9.75pt"));
    web = new QTextBrowser(this);
    web->setObjectName(QStringLiteral("web"));
    // Leaves 40 pixels at the top for the caption, 627 - 8 - 609 = 10 at the right and 373 - 40 -
    // 321 = 12 at the bottom.
    web->setGeometry(8, 40, 609, 321);
    outsideLinks(web, std::move(openOutside));
    pageSides(web);
}

// ---- miracle pages ------------------------------------------------------------------------------

const std::array<const char *, 6> &frmMiracle::Pages()
{
    // The position in this array is the index of the radio button that opens the page, so the
    // order must match the two label arrays in the constructor. Each path begins with a slash
    // because opChoice_Click appends it straight to the program folder.
    static const std::array<const char *, 6> p = {
        "/Ijaz/Html/IndexOfQuran.htm",        "/Ijaz/Html/Video.htm",      "/Ijaz/Html/tarajem/TarajemIndex.htm",
        "/Ijaz/Html/Scientist_All/Index.htm", "/Ijaz/Html/EnglishRef.htm", "/Ijaz/Html/ArabicRef.htm"};
    return p;
}

// The same file as the first entry of Pages(); the two must change together, since Form_Load tests
// this one and then shows that one.
QString frmMiracle::IndexPage() { return Platform::Paths::inProgram(QStringLiteral("Ijaz/Html/IndexOfQuran.htm")); }

frmMiracle *frmMiracle::instance() { return Common::windows().find<frmMiracle>(); }

frmMiracle *frmMiracle::Open(Media::MediaHost &host)
{
    // Form_Load runs for a new window only. One that is already open is just shown again, still on
    // the page the user had reached.
    frmMiracle *w = Common::windows().find<frmMiracle>();
    if (!w) {
        w = new frmMiracle(host);
        Common::windows().keep(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->Form_Load();
        // destroyed is emitted from the QObject destructor, when the frmMiracle part is already
        // gone; the handler therefore captures nothing of the window.
        QObject::connect(w, &QObject::destroyed, [] { Common::RestartHideTimer(); });
    }
    Common::ShowForm(w);
    return w;
}

// Lays out the window but loads no page. The host is kept by reference, here and in the link
// handler, so it must outlive the window.
frmMiracle::frmMiracle(Media::MediaHost &host, QWidget *parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("frmMiracle"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Miracle"));
    setProperty("Tag", QStringLiteral("Arabic"));
    // At 15 twips to the pixel, 10515 / 15 = 701 and 7395 / 15 = 493.
    resize(701, 493); // 10515 x 7395 twips
    auto *row = new QHBoxLayout(this);
    fraWeb = new QGroupBox(this);
    fraWeb->setObjectName(QStringLiteral("fraWeb"));
    fraWeb->setProperty("Tag", QStringLiteral("Story Details"));
    Common::SetRightToLeft(fraWeb, true);
    auto *wl = new QVBoxLayout(fraWeb);
    webMiracle = new QTextBrowser(fraWeb);
    webMiracle->setObjectName(QStringLiteral("webMiracle"));
    outsideLinks(webMiracle, [&host](const QString &url) { host.openUrl(url); });
    pageSides(webMiracle);
    wl->addWidget(webMiracle);
    auto *side = new QVBoxLayout;
    fraChoice = new QGroupBox(this);
    fraChoice->setObjectName(QStringLiteral("fraChoice"));
    Common::SetRightToLeft(fraChoice, true);
    auto *cl = new QVBoxLayout(fraChoice);
    // arabic[i], english[i] and Pages()[i] belong to the same button; a change of order in one
    // must be made in all three.
    const char *const arabic[6] = {"فهرس الايات",    "فهرس الافلام",         "تراجم العلماء",
                                   "شهادات العلماء", "فهرس المراجع العلمية", "فهرس المراجع الشرعية"};
    const char *const english[6] = {"Verse Index",          "Movie Index",
                                    "Scientists",           "Scientists Declerations",
                                    "Scientific Refrences", "judicial References"};
    for (int i = 0; i < 6; ++i) {
        opChoice[i] = new QRadioButton(QString::fromUtf8(arabic[i]), fraChoice);
        opChoice[i]->setObjectName(QStringLiteral("opChoice%1").arg(i));
        opChoice[i]->setProperty("Tag", QString::fromUtf8(english[i]));
        // read from the right as designed, so that the switch turns them with their frame
        Common::SetRightToLeft(opChoice[i], true);
        cl->addWidget(opChoice[i]);
        // clicked comes from the user only, not from setChecked(), and it also comes when the
        // chosen button is pressed again, which brings its index back after links were followed.
        connect(opChoice[i], &QRadioButton::clicked, this, [this, i] { opChoice_Click(i); });
    }
    // Back at the left, Next at the right, in either language
    auto *navBox = new Media::FixedRow(fraChoice);
    navBox->setObjectName(QStringLiteral("navBox"));
    navBox->setToolTip(QStringLiteral("."));
    // Set explicitly, so the right-to-left direction given to the whole window below does not pass
    // down to the arrows.
    navBox->setLayoutDirection(Qt::LeftToRight);
    auto *nav = new QHBoxLayout(navBox);
    nav->setContentsMargins(0, 0, 0, 0);
    cmdBack = new QPushButton(QStringLiteral("◀"), navBox);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    // The arrows carry the same sign as text and as Tag, so the two never differ.
    cmdBack->setProperty("Tag", QStringLiteral("◀"));
    cmdBack->setToolTip(QStringLiteral("Back"));
    cmdNext = new QPushButton(QStringLiteral("▶"), navBox);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdNext->setProperty("Tag", QStringLiteral("▶"));
    cmdNext->setToolTip(QStringLiteral("Next"));
    for (QPushButton *b : {cmdBack, cmdNext})
        b->setStyleSheet(QStringLiteral("font-size:18pt"));
    nav->addWidget(cmdBack);
    nav->addWidget(cmdNext);
    cl->addWidget(navBox);
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    fraPicture = new QGroupBox(this);
    fraPicture->setObjectName(QStringLiteral("fraPicture"));
    auto *pl = new QVBoxLayout(fraPicture);
    Image1 = new QLabel(fraPicture);
    Image1->setObjectName(QStringLiteral("Image1"));
    QImage img(150, 150, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; without this the corners outside the circle would show
    // whatever was in memory.
    img.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixmap is made from it.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Centre 75 and radius 70 match the ellipse drawn from 5 to 145, so the darker colour
        // falls exactly on its rim.
        QRadialGradient g(75, 75, 70);
        g.setColorAt(0, QColor(0xF4, 0xE7, 0xB0));
        g.setColorAt(1, QColor(0x14, 0x63, 0x42));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(5, 5, 140, 140));
        p.setPen(QColor(0x0A, 0x3C, 0x28));
        p.setFont(QFont(QStringLiteral("Amiri"), 26, QFont::Bold));
        p.drawText(QRect(0, 0, 150, 150), Qt::AlignCenter, QStringLiteral("إعجاز"));
    }
    Image1->setPixmap(QPixmap::fromImage(img));
    Image1->setAlignment(Qt::AlignCenter);
    pl->addWidget(Image1);
    side->addWidget(fraChoice);
    side->addWidget(fraPicture, 1);
    // designed in Arabic, right to left: the indexes at the right, the page at the left
    row->addLayout(side);
    row->addWidget(fraWeb, 1);
    setLayoutDirection(Qt::RightToLeft);
    Common::InstallLanguageSwitch(this);
}

frmMiracle::~frmMiracle() = default;

void frmMiracle::Form_Load()
{
    // One file stands for the whole pack. When it is absent the choices are disabled, so
    // opChoice_Click cannot be reached from the buttons.
    if (QFileInfo(IndexPage()).isFile()) {
        opChoice[0]->setChecked(true);
        // setChecked() does not emit clicked, so the page has to be loaded by a call of its own.
        opChoice_Click(0);
    } else {
        // the indexes lead nowhere without the pages
        fraChoice->setEnabled(false);
        webMiracle->setHtml(Common::NotInstalledPage(Common::Missing::Miracle, host_.arabic()));
    }
    Common::ApplyUserFonts(this, true);
}

void frmMiracle::opChoice_Click(int index)
{
    // Keeps the index within the six entries of Pages(); other values change nothing.
    if (index < 0 || index > 5)
        return;
    webMiracle->setSource(QUrl::fromLocalFile(Platform::Paths::programFolder() + QString::fromLatin1(Pages()[index])));
}

void frmMiracle::cmdBack_Click()
{
    // The history belongs to the browser, so links followed inside a page count as steps along
    // with the index pages.
    if (webMiracle->isBackwardAvailable())
        webMiracle->backward();
}

void frmMiracle::cmdNext_Click()
{
    if (webMiracle->isForwardAvailable())
        webMiracle->forward();
}
