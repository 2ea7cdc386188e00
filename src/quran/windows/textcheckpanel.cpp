/*
 * Runs a text check over the reader's range and stops at each mismatch for the maintainer. The
 * check drives this panel through moveTo and waitForMaintainer; the latter fills the boxes and
 * waits in a nested event loop until ContinueCheck is set or the reader is closing. The buttons
 * and release do not return to the check directly: they set that flag, which the waiting loop
 * reads.
 */
#include "quran/windows/textcheckpanel.h"

#include "core/msgbox.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace {

QTextEdit *box(QWidget *parent, const char *name, const QColor &ink, qreal points, bool locked)
{
    auto *t = new QTextEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    t->setFont(f);
    t->setLayoutDirection(Qt::RightToLeft);
    // AlignAbsolute keeps the text at the right edge, which Qt would otherwise mirror in a
    // right-to-left box.
    t->document()->setDefaultTextOption(QTextOption(Qt::AlignRight | Qt::AlignAbsolute));
    QPalette p = t->palette();
    p.setColor(QPalette::Text, ink);
    t->setPalette(p);
    t->setReadOnly(locked);
    return t;
}

} // namespace

TextCheckPanel::TextCheckPanel(Quran::QuranText &quran, DataBase::Connection *holyQuran, Quran::ReaderSide &reader,
                               QWidget *parent)
    : QWidget(parent), check_(quran, holyQuran), reader_(reader)
{
    setObjectName(QStringLiteral("TextCheckPanel"));
    cmdCheck = new QPushButton(QStringLiteral("فحص"), this);
    cmdCheck->setObjectName(QStringLiteral("cmdCheck"));
    cmdContinue = new QPushButton(QStringLiteral("Continue"), this);
    cmdContinue->setObjectName(QStringLiteral("cmdContinue"));
    Command3 = new QPushButton(QStringLiteral("Update"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    SText = box(this, "SText", QColor(0, 0, 0xFF), 13.5, false);
    txtFixed = box(this, "txtFixed", QColor(Qt::black), 13.5, false);
    zText = box(this, "zText", QColor(0xFF, 0, 0), 9.75, true);
    // buttons in a row, the three boxes under them side by side
    const int w = 90, h = 26;
    cmdCheck->setGeometry(0, 0, w, h);
    cmdContinue->setGeometry(w + 6, 0, w, h);
    Command3->setGeometry(2 * (w + 6), 0, w, h);
    SText->setGeometry(0, h + 6, 380, 150);
    txtFixed->setGeometry(386, h + 6, 220, 150);
    zText->setGeometry(612, h + 6, 220, 150);
    resize(832, h + 6 + 150);
    connect(cmdCheck, &QPushButton::clicked, this, [this] { cmdCheck_Click(); });
    connect(cmdContinue, &QPushButton::clicked, this, [this] { cmdContinue_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void TextCheckPanel::cmdCheck_Click()
{
    // Events are served while the check waits, so a second click can arrive before the first has
    // returned.
    if (checking_)
        return;
    checking_ = true;
    check_.Run(reader_.checkRange(), *this);
    checking_ = false;
}

void TextCheckPanel::cmdContinue_Click() { ContinueCheck = true; }

// A failed store leaves ContinueCheck unset, so the check goes on waiting and the text can be
// corrected.
void TextCheckPanel::Command3_Click()
{
    QString why;
    if (!check_.StoreSura(SText->toPlainText(), reader_.arabic(), &why)) {
        Common::ShowMsgBox(why, 48, QStringLiteral("Update"));
        return;
    }
    ContinueCheck = true;
}

void TextCheckPanel::release() { ContinueCheck = true; }

void TextCheckPanel::moveTo(int sura, int verse)
{
    reader_.SetCurSora(sura, verse);
    // Lets the reader repaint and clicks arrive while the check moves on.
    QApplication::processEvents();
}

void TextCheckPanel::waitForMaintainer(const Quran::Mismatch &m)
{
    // cleared before any event runs, so that a click served while the texts are shown counts
    ContinueCheck = false;
    SText->setPlainText(m.SText);
    txtFixed->clear();
    txtFixed->setPlainText(m.txtFixed);
    reader_.showTexts(m.qText, m.OText);
    zText->setPlainText(m.zText);
    QApplication::processEvents();
    // the maintainer edits, continues, stores or closes the reader while the check waits here
    QPointer<TextCheckPanel> alive(this);
    // A click on either button ends the round at once; release and a closing reader do not, so the
    // timer has the conditions looked at again every half second. The pointer is tested first
    // because the panel may be deleted during a round, after which its members must not be read.
    while (alive && !ContinueCheck && !reader_.closePending()) {
        QEventLoop round;
        QTimer::singleShot(500, &round, &QEventLoop::quit);
        connect(cmdContinue, &QPushButton::clicked, &round, &QEventLoop::quit);
        connect(Command3, &QPushButton::clicked, &round, &QEventLoop::quit);
        round.exec();
    }
}
