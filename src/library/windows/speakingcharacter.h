#pragma once
// The speaking character: a small drawn face that greets, reads and says words with the
// system's voice, its mouth moving while it speaks and the text in a balloon beside it.
#include <QWidget>

class QTimer;
namespace Library {
class Voice;
}

class SpeakingCharacter : public QWidget {
    Q_OBJECT
public:
    explicit SpeakingCharacter(QWidget *parent = nullptr);
    void setVoice(Library::Voice *voice) { voice_ = voice; }
    // Plays a named animation: "Wave" raises a hand, "read" looks down at a book.
    void Play(const QString &animation);
    void Speak(const QString &text);
    QString animation() const { return animation_; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    Library::Voice *voice_ = nullptr;
    QTimer *tick_ = nullptr;
    QString balloon_, animation_;
    int frame_ = 0, framesLeft_ = 0;
};
