/*
 * Supplies the program's message windows and hands them to the services that ask for them.
 * InstallWindowKit connects three paths: boxes that need an answer go to standardBox, which blocks
 * in exec and returns a button code; boxes nobody may wait for go to ShowNoteBox; tray balloons
 * without a taker go to showNote. Each path first asks Platform::canShowModal, and without a
 * window standardBox still returns the style's default answer. An application-wide event filter
 * adds the Enter key for buttons.
 */
#include "core/windows/windowkit.h"

#include "core/common.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "core/programstate.h"
#include "core/uistate.h"
#include "core/windows/balloon.h"
#include "core/windows/formhelpers.h"
#include "core/windows/screenkeeper.h"
#include "platform/windows/modal.h"
#include "platform/windows/systray.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <memory>

namespace Common {

namespace {

int standardBox(const QString &prompt, int style, const QString &title)
{
    if (!Platform::canShowModal())
        return DefaultMsgBoxAnswer(style);
    DropAlwaysOnTop();
    QMessageBox box;
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Rovuzu") : title);
    box.setText(prompt);
    switch (style & 0xF0) {
    case 16:
        box.setIcon(QMessageBox::Critical);
        break;
    case 32:
        box.setIcon(QMessageBox::Question);
        break;
    case 48:
        box.setIcon(QMessageBox::Warning);
        break;
    case 64:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    static const struct {
        QMessageBox::StandardButton b[3];
        int codes[3];
    } sets[6] = {
        {{QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::NoButton}, {1, 0, 0}},
        {{QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::NoButton}, {1, 2, 0}},
        {{QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}, {3, 4, 5}},
        {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, {6, 7, 2}},
        {{QMessageBox::Yes, QMessageBox::No, QMessageBox::NoButton}, {6, 7, 0}},
        {{QMessageBox::Retry, QMessageBox::Cancel, QMessageBox::NoButton}, {4, 2, 0}},
    };
    // The style packs three choices: the low four bits pick the button set, 0xF0 the icon and
    // 0x300 the default button, counted from 0. For example 292 (0x124) gives set 4 (Yes, No), the
    // question icon and default 1, so No, whose code is 7. A set number above 5 falls back to a
    // single OK.
    const int set = (style & 0x0F) <= 5 ? (style & 0x0F) : 0;
    const int def = (style & 0x300) >> 8;
    QList<QAbstractButton *> made;
    for (int i = 0; i < 3; ++i) {
        if (sets[set].b[i] == QMessageBox::NoButton)
            break;
        made.append(box.addButton(sets[set].b[i]));
    }
    // The style can name a button the set lacks, such as the third of Yes and No; the box then
    // keeps Qt's own choice of default.
    if (def < made.size())
        box.setDefaultButton(static_cast<QPushButton *>(made[def]));
    box.exec();
    // The buttons were added in the order of the set, so an index in made is also the index of its
    // code. A box that ended without a clicked button gives -1.
    const int chosen = made.indexOf(box.clickedButton());
    if (chosen < 0)
        return DefaultMsgBoxAnswer(style);
    return sets[set].codes[chosen];
}

// The note window of a balloon that neither a tray nor the desktop's notification service shows:
// one at a time (a newer note takes its place), at the bottom right of the screen as the memos'
// balloons stand, closing by itself after a minute. The note shown last is kept by the caller
// (the tray's note function).
void showNote(QPointer<frmBalloon> &note, const QString &title, const QString &text)
{
    if (!Platform::canShowModal())
        return;
    // Closing deletes the old note through WA_DeleteOnClose. The QPointer also becomes null when a
    // note is deleted on its own, so a dead window is not closed here.
    if (note)
        note->close();
    note = new frmBalloon;
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->Caller = QStringLiteral("Notes");
    note->SetBalloon(title, text);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        // QRect::right() and bottom() are the last pixels inside, hence the + 1. On a 1920 x 1040
        // area a 300 x 200 note goes to 1610, 790: 10 pixels from the right and a quarter of its
        // height above the bottom.
        note->move(s.right() + 1 - note->width() - 10, s.bottom() + 1 - int(note->height() * 1.25));
    }
    // The note is the timer's context object, so a note deleted before the minute is up takes its
    // pending call with it.
    QTimer::singleShot(60000, note, &QWidget::close);
    ShowForm(note);
}

// Enter on a focused button presses it in every window, as it does in a dialog (Qt leaves it to
// the Space bar outside dialogs).
class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        // Enter on the number pad carries KeypadModifier, so that one modifier is let through;
        // Shift, Ctrl or Alt leave the key to the window.
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || k->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto *b = qobject_cast<QPushButton *>(o);
        // a dialog answers Enter with its default button
        if (!b || b->autoDefault() || qobject_cast<QDialog *>(b->window()) || !b->isEnabled() || !b->isVisible()
            || !b->hasFocus())
            return false;
        b->animateClick();
        return true;
    }
};

} // namespace

void ShowNoteBox(const QString &prompt, int style, const QString &title)
{
    if (!Platform::canShowModal())
        return;
    const QString shownTitle = title.isEmpty() ? QStringLiteral("Rovuzu") : title;
    // An open note counts as the same when title and text match; the icon is not compared. Hidden
    // boxes are passed over, since raising one would show the user nothing.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *open = qobject_cast<QMessageBox *>(w);
        if (open && open->property("note").toBool() && open->isVisible() && open->windowTitle() == shownTitle
            && open->text() == prompt) {
            open->raise();
            return;
        }
    }
    auto *box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setProperty("note", true);
    box->setWindowModality(Qt::NonModal);
    box->setWindowTitle(shownTitle);
    box->setText(prompt);
    switch (style & 0xF0) {
    case 16:
        box->setIcon(QMessageBox::Critical);
        break;
    case 32:
        box->setIcon(QMessageBox::Question);
        break;
    case 48:
        box->setIcon(QMessageBox::Warning);
        break;
    case 64:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    box->setStandardButtons(QMessageBox::Ok);
    box->show();
}

void InstallWindowKit(const ProgramState &state, MsgBoxes &boxes, mSystray::Tray *tray)
{
    setShowState(&state);
    boxes.setHandler(standardBox);
    boxes.setNoteHandler(ShowNoteBox);
    setPointerDisplay(&widgetPointerDisplay());
    InstallScreenKeeper();
    // The mark on the application keeps a repeated install from adding a second filter. The filter
    // is the application's child and is deleted with it.
    if (QCoreApplication *app = QCoreApplication::instance(); app && !app->property("EnterPressesButtons").toBool()) {
        app->setProperty("EnterPressesButtons", true);
        app->installEventFilter(new EnterPressesButtons(app));
    }
    // The shared pointer lets copies of this function work on one QPointer, so each call finds the
    // note the last one showed.
    if (tray)
        tray->setNoteWindow([note = std::make_shared<QPointer<frmBalloon>>()](
                                const QString &title, const QString &text) { showNote(*note, title, text); });
}

} // namespace Common
