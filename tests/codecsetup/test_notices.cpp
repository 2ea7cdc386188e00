// The installer's boxes, grabbed to pictures in the build folder (quendril-*.png). The notices
// carry both languages at once: each line must read in its own direction and nothing may be cut.
#include "installer.h"
#include "windows/notice.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>

// Each box is built by NoticeBox from the texts the installer's own functions return, and is shown
// without a modal loop so that the test can measure it and go on. Title, text, the single button
// and the label's size are checked before the picture is saved. Most checks only record a failure,
// so a box with cut text still leaves its picture.
TEST(CodecNotices, EveryBoxShowsItsWholeText)
{
    quendril::Outcome failed;
    failed.kind = quendril::Outcome::CopyFailed;
    failed.detail = QStringLiteral("Permission denied (/home/user/Windows/system32/L3codecp.acm)");
    struct Case {
        const char *file;
        QMessageBox::Icon icon;
        QString title, text;
    } cases[] = {
        {"quendril-complete.png", QMessageBox::NoIcon, "quendril", quendril::CompletionText()},
        {"quendril-copy-failed.png", QMessageBox::Critical, "quendril", quendril::CopyFailureText(failed)},
        {"quendril-application-error.png", QMessageBox::Critical, "Application Error",
         quendril::RegisterFailureText("quendril")},
    };
    for (const Case &c : cases) {
        std::unique_ptr<QMessageBox> box(quendril::NoticeBox(c.icon, c.title, c.text));
        box->show();
        // The label has its real size only once the show and layout events have run.
        QApplication::processEvents();
        EXPECT_EQ(box->windowTitle(), c.title);
        EXPECT_EQ(box->text(), c.text);
        EXPECT_EQ(box->buttons().size(), 1);
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->width(), label->sizeHint().width()) << c.file;
        // The height needed depends on the wrapping, so it is asked for at the width the label
        // really got.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << c.file;
        const QPixmap shot = box->grab();
        EXPECT_TRUE(shot.save(QStringLiteral(ROVUZU_BUILD_DIR "/") + QString::fromLatin1(c.file))) << c.file;
    }
}
