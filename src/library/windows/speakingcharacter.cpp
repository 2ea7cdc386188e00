/*
 * Draws a face whose movement is driven by one timer shared by animations and speech. Play and
 * Speak each set a count of ticks and start the timer; each tick advances the frame and asks for a
 * repaint, and paintEvent draws from the state they left. When the count has run out and the voice
 * is silent, the timer stops.
 */
#include "library/windows/speakingcharacter.h"

#include "library/libraryhost.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

SpeakingCharacter::SpeakingCharacter(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MyAgent"));
    setMinimumSize(150, 90);
    tick_ = new QTimer(this);
    tick_->setInterval(120);
    connect(tick_, &QTimer::timeout, this, [this] {
        ++frame_;
        const bool talking = voice_ && voice_->speaking();
        // The count drops even while the voice talks, so a long utterance ends on the first tick
        // after it falls silent. Only the animation is cleared; the balloon text stays.
        if (--framesLeft_ <= 0 && !talking) {
            tick_->stop();
            animation_.clear();
        }
        update();
    });
}

void SpeakingCharacter::Play(const QString &animation)
{
    animation_ = animation;
    framesLeft_ = 12;
    tick_->start();
    update();
}

void SpeakingCharacter::Speak(const QString &text)
{
    balloon_ = text;
    // Two ticks a character, at least 8: ten characters give 20 ticks of 120 ms, about 2.4 s,
    // which also times the mouth when no voice is available.
    framesLeft_ = qMax(8, int(text.size()) * 2);
    tick_->start();
    if (voice_ && voice_->available())
        voice_->say(text);
    update();
}

void SpeakingCharacter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = qMin(height() - 10, 70);
    const QRectF head(5, height() - d - 5, d, d);
    // the face
    p.setPen(QPen(QColor(0x5A, 0x3A, 0x1A), 1.5));
    p.setBrush(QColor(0xF6, 0xD3, 0x9C));
    p.drawEllipse(head);
    p.setBrush(QColor(0x2A, 0x2A, 0x2A));
    const bool reading = animation_ == QLatin1String("read");
    const double eyeY = head.top() + d * (reading ? 0.45 : 0.38);
    p.drawEllipse(QPointF(head.left() + d * 0.33, eyeY), 3, 3);
    p.drawEllipse(QPointF(head.left() + d * 0.67, eyeY), 3, 3);
    // The balloon outlives the speech, so the timer check is what leaves the mouth closed at rest.
    const bool open = tick_->isActive() && !balloon_.isEmpty() && (frame_ % 2);
    const QRectF mouth(head.left() + d * 0.32, head.top() + d * 0.62, d * 0.36, open ? d * 0.18 : d * 0.06);
    p.setBrush(QColor(0x8A, 0x1C, 0x1C));
    p.drawRoundedRect(mouth, 3, 3);
    if (animation_ == QLatin1String("Wave")) {
        // a raised hand beside the face, swinging
        const double swing = (frame_ % 4 < 2) ? -6 : 6;
        p.setBrush(QColor(0xF6, 0xD3, 0x9C));
        p.drawEllipse(QPointF(head.right() + 10 + swing, head.top() + 8), 7, 9);
    } else if (reading) {
        p.setBrush(QColor(0x1F, 0x5E, 0x9E));
        p.drawRect(QRectF(head.left() + d * 0.15, head.bottom() - 8, d * 0.7, 10));
    }
    if (balloon_.isEmpty())
        return;
    // the balloon with the text spoken last
    const QRectF b(head.right() + 22, 4, width() - head.right() - 26, height() - 24);
    // With a 70-pixel head the balloon is width() - 101 wide: 49 at the minimum width of 150.
    if (b.width() < 20)
        return;
    QPainterPath path;
    path.addRoundedRect(b, 8, 8);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(QColor(0xFF, 0xFF, 0xE8));
    p.drawPath(path);
    p.setPen(Qt::black);
    p.drawText(b.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, balloon_);
}
