/*
 * Shows one verse for correction and can hold its caller until the window is gone. The edit boxes
 * mirror model_: takeBoxes copies typed values in, a model command works on them, and showModel
 * writes the result back. Review fills a new window's model and runs a local event loop that ends
 * when the window is destroyed; stop ends such a wait early through the flag stopped_ points to.
 * Both find the current window through the window registry.
 */
#include "quran/windows/frmfix.h"

#include "core/msgbox.h"
#include "core/uistate.h"
#include "core/windows/controls.h"
#include "core/windows/windowregistry.h"
#include "platform/windows/twips.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

namespace {

QRect twips(double left, double top, double width, double height)
{
    return Platform::twipsRect(left, top, width, height);
}

QFont verseFont(int points)
{
    QFont f(QStringLiteral("Amiri"));
    // The size 26 stands for 26.25 points, hence the floating-point setter; other sizes are used
    // as given.
    f.setPointSizeF(points == 26 ? 26.25 : points);
    return f;
}

void setBack(QTextEdit *box, bool yellow)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, yellow ? QColor(0xFF, 0xFF, 0xC0) : QColor(Qt::white));
    box->setPalette(p);
}

} // namespace

bool frmFix::FixWindowOpen() { return Common::windows().find<frmFix>() != nullptr; }

frmFix *frmFix::instance() { return Common::windows().find<frmFix>(); }

frmFix::frmFix(Quran::QuranText &quran, DataBase::Connection *holyQuran, QWidget *parent)
    : QWidget(parent), model_(quran, holyQuran, Common::CurrentInterface().OpArabic)
{
    setObjectName(QStringLiteral("frmFix"));
    setWindowTitle(QStringLiteral("Verse Correction"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // Review depends on this: closing must delete the window, because its loop ends on destroyed.
    setAttribute(Qt::WA_DeleteOnClose);
    // a maintainer's window: English captions whatever the interface language
    setLayoutDirection(Qt::LeftToRight);
    setFixedSize(Platform::twipsToPixels(WidthTwips), Platform::twipsToPixels(HeightTwips));
    Common::windows().keep<frmFix>(this);

    const auto box = [this](const char *name, const QRect &r, const QColor &ink) {
        auto *t = new QTextEdit(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setGeometry(r);
        t->setFont(verseFont(26));
        t->setLayoutDirection(Qt::RightToLeft);
        // AlignAbsolute keeps the text on the right; without it Qt mirrors AlignRight to the left
        // in a right-to-left layout.
        t->document()->setDefaultTextOption(QTextOption(Qt::AlignRight | Qt::AlignAbsolute));
        QPalette p = t->palette();
        p.setColor(QPalette::Text, ink);
        t->setPalette(p);
        return t;
    };
    txtSearch = box("txtSearch", twips(120, 120, 9420, 3240), QColor(0, 0, 0xFF));
    txtSearch->setReadOnly(true);
    txtQuran = box("txtQuran", twips(120, 3480, 9420, 3720), QColor(0x80, 0x80, 0x80));
    txtQuran->setReadOnly(true);

    const Common::ControlLook centred{.align = Qt::AlignCenter};
    const int row = 7320;
    txtSora = Common::MakeTextBox(this, "txtSora", twips(120, row, 720, 375), centred);
    txtAia = Common::MakeTextBox(this, "txtAia", twips(900, row, 720, 375), centred);
    cmdFix = Common::MakeButton(this, "cmdFix", twips(1800, row, 1080, 375), QStringLiteral("Fix"));
    cmdFixDB = Common::MakeButton(this, "cmdFixDB", twips(2940, row, 1080, 375), QStringLiteral("Fix DB"));
    cmdFixAll = Common::MakeButton(this, "cmdFixAll", twips(4080, row, 1080, 375), QStringLiteral("FixALL"));
    cmdUnlock = Common::MakeButton(this, "cmdUnlock", twips(5520, row, 1080, 375), QStringLiteral("Unlock"));
    cmdOriginal = Common::MakeButton(this, "cmdOriginal", twips(6660, row, 1080, 375), QStringLiteral("Original"));
    cmdFontM = Common::MakeButton(this, "cmdFontM", twips(8100, row, 660, 375), QStringLiteral("-"));
    cmdFontP = Common::MakeButton(this, "cmdFontP", twips(8820, row, 660, 375), QStringLiteral("+"));

    connect(cmdFix, &QPushButton::clicked, this, [this] { cmdFix_Click(); });
    connect(cmdFixDB, &QPushButton::clicked, this, [this] { cmdFixDB_Click(); });
    connect(cmdFixAll, &QPushButton::clicked, this, [this] { cmdFixAll_Click(); });
    // The boxes are read first, since showModel would otherwise put the model's older values over
    // what was typed.
    connect(cmdUnlock, &QPushButton::clicked, this, [this] {
        takeBoxes();
        model_.cmdUnlock_Click();
        showModel();
    });
    connect(cmdOriginal, &QPushButton::clicked, this, [this] {
        takeBoxes();
        model_.cmdOriginal_Click();
        showModel();
    });
    connect(cmdFontM, &QPushButton::clicked, this, [this] {
        model_.cmdFontM_Click();
        showModel();
    });
    connect(cmdFontP, &QPushButton::clicked, this, [this] {
        model_.cmdFontP_Click();
        showModel();
    });
    showModel();
}

frmFix::~frmFix() { Common::ForgetWindow(this); }

// txtSearch is left out because its box is read-only, so the model's copy is already the current
// one.
void frmFix::takeBoxes()
{
    model_.txtSora = txtSora->text();
    model_.txtAia = txtAia->text();
    model_.txtQuran = txtQuran->toPlainText();
}

void frmFix::showModel()
{
    // setPlainText resets the cursor and the undo history, so a box is rewritten only when its
    // text differs from the model's.
    if (txtSearch->toPlainText() != model_.txtSearch)
        txtSearch->setPlainText(model_.txtSearch);
    if (txtQuran->toPlainText() != model_.txtQuran)
        txtQuran->setPlainText(model_.txtQuran);
    txtSora->setText(model_.txtSora);
    txtAia->setText(model_.txtAia);
    txtQuran->setReadOnly(model_.locked);
    QPalette p = txtQuran->palette();
    p.setColor(QPalette::Text, model_.locked ? QColor(0x80, 0x80, 0x80) : QColor(0, 0xC0, 0));
    txtQuran->setPalette(p);
    setBack(txtQuran, model_.quranWritten);
    setBack(txtSearch, model_.searchWritten);
    txtQuran->setFont(verseFont(model_.fontSize));
}

void frmFix::said(bool ok, const QString &why)
{
    showModel();
    if (!ok)
        Common::ShowMsgBox(why, 48, QStringLiteral("Verse Correction"));
}

void frmFix::cmdFix_Click()
{
    takeBoxes();
    QString why;
    said(model_.cmdFix_Click(&why), why);
}

void frmFix::cmdFixDB_Click()
{
    takeBoxes();
    QString why;
    said(model_.cmdFixDB_Click(&why), why);
}

// A success closes the window and so ends a waiting Review; after a failure it stays open and the
// reason is shown.
void frmFix::cmdFixAll_Click()
{
    QString why;
    const bool ok = model_.cmdFixAll_Click(&why);
    said(ok, why);
    if (ok)
        close();
}

void frmFix::closeEvent(QCloseEvent *e)
{
    // With WA_DeleteOnClose the deletion comes later than the close, so the window leaves the
    // registry here; otherwise find could still return the closing one. The destructor repeats
    // this for a window deleted without being closed.
    Common::ForgetWindow(this);
    e->accept();
}

bool frmFix::Review(Quran::QuranText &quran, DataBase::Connection *holyQuran, const Quran::ReviewRequest &request)
{
    // one correction window at a time: an older one goes first; its review, waiting further
    // down, ends as this one does
    bool *outer = nullptr;
    if (frmFix *older = Common::windows().find<frmFix>()) {
        // Points to a local of the older Review, which stays alive because that call is further
        // down the same stack. Null when no review waits on the older window.
        outer = older->stopped_;
        older->close();
    }
    bool stopped = false;
    auto *w = new frmFix(quran, holyQuran);
    w->stopped_ = &stopped;
    Quran::FixModel &m = w->model();
    m.txtSora = QString::number(request.sura);
    m.txtAia = QString::number(request.verse);
    m.txtSearch = request.search;
    m.txtQuran = request.text;
    m.quranWritten = request.recorded;
    m.locked = true;
    w->showModel();
    w->show();
    w->raise();
    QPointer<frmFix> open(w);
    QEventLoop wait;
    connect(w, &QObject::destroyed, &wait, &QEventLoop::quit);
    // A quit sent before exec would be lost, so the loop is entered only while the window still
    // exists.
    if (open)
        wait.exec();
    // Passes a stop on to the older review, since stop reaches only the window now registered:
    // with two reviews nested, one stop makes both return false. An ordinary close of the newer
    // window leaves the older answer as it was.
    if (stopped && outer)
        *outer = true;
    return !stopped;
}

void frmFix::stop()
{
    if (frmFix *w = Common::windows().find<frmFix>()) {
        // The flag is set before the close, so Review finds it when its loop ends. A window not
        // opened by Review has no flag and is just closed.
        if (w->stopped_)
            *w->stopped_ = true;
        w->close();
    }
}
