/*
 * Checks how the font dialog turns a font and colour into a request, passes it to a chooser and
 * writes the choice back to the caller's variables. Show returns zero for a cancel and non-zero
 * for OK, and only OK may change anything. One test puts a lambda in the chooser's place to
 * inspect the exact request; others drive the Qt dialog with timers queued before Show, which fire
 * once its modal loop runs. Those tests switch modals on for headless runs and must switch them
 * off again.
 */
#include "platform/windows/modal.h"
#include "platform/windows/selectfonts.h"

#include <QApplication>
#include <QDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// The height is the point size times 96/72, rounded with halves going to the even number, then
// negated: 9.75 points give 13, hence -13.
TEST(SelectFonts, HeightArithmetic)
{
    EXPECT_EQ(SelectFonts::LogFontHeight(12), -16);
    EXPECT_EQ(SelectFonts::LogFontHeight(8.25), -11);
    EXPECT_EQ(SelectFonts::LogFontHeight(9.75), -13);
    EXPECT_EQ(SelectFonts::LogFontHeight(7.875), -10); // 10.5 -> 10
    EXPECT_EQ(SelectFonts::LogFontHeight(8.625), -12); // 11.5 -> 12
}

TEST(SelectFonts, ChoiceIsWrittenBackOnlyOnOk)
{
    QList<SelectFonts::Request> seen;
    bool press = true;
    SelectFonts::FontDialog dialog([&](const SelectFonts::Request &r, SelectFonts::Choice &c) {
        seen.append(r);
        if (!press)
            return false;
        // The name fills a fixed field of 32 bytes, five letters and 27 zeros. The name written
        // back must stop at the first zero.
        c.faceName = QByteArray("Amiri") + QByteArray(27, '\0');
        // Tenths of a point, so 105 comes back as a size of 10.5.
        c.pointSizeTenths = 105;
        c.bold = true;
        c.italic = true;
        c.underline = true;
        c.charset = 178;
        c.colour = 0x0000FF;
        c.flags = 0x12345;
        return true;
    });
    Platform::FontDesc font{QStringLiteral("Tahoma"), 0, false, false, 12, false, false, 400};
    quint32 colour = 0xFF0000;
    EXPECT_NE(dialog.Show(font, colour), 0);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].flags, 0x141u);
    EXPECT_EQ(seen[0].height, -16);
    EXPECT_EQ(seen[0].faceName.size(), 32);
    EXPECT_TRUE(seen[0].faceName.startsWith("Tahoma\0"));
    EXPECT_EQ(font.name, QStringLiteral("Amiri"));
    EXPECT_DOUBLE_EQ(font.size, 10.5);
    EXPECT_TRUE(font.bold && font.italic && font.underline);
    EXPECT_FALSE(font.strikethrough);
    EXPECT_EQ(font.charset, 178);
    EXPECT_EQ(colour, 0x0000FFu);
    EXPECT_EQ(dialog.flags(), 0x12345u);

    press = false; // cancel after an OK: nothing changes, flags kept
    const Platform::FontDesc before = font;
    EXPECT_EQ(dialog.Show(font, colour), 0);
    // Of the flags the last OK returned, only those in the mask 0x7E06 go into the next request:
    // 0x12345 leaves 0x2204, and adding 0x141 gives 0x2345.
    EXPECT_EQ(seen[1].flags, (0x12345u & 0x7E06u) | 0x141u);
    EXPECT_EQ(font, before);
    EXPECT_EQ(colour, 0x0000FFu);
}

TEST(SelectFonts, QtDialogCancelAndHeadless)
{
    SelectFonts::FontDialog dialog;
    Platform::FontDesc font;
    quint32 colour = 0xFF;
    EXPECT_EQ(dialog.Show(font, colour), 0); // headless: no dialog
    Platform::setShowModalsHeadless(true);
    // Queued before Show because Show does not return until the dialog is answered. An ASSERT in
    // the lambda leaves only the lambda.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->reject();
    });
    EXPECT_EQ(dialog.Show(font, colour), 0);
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->accept();
    });
    EXPECT_NE(dialog.Show(font, colour), 0);
    // Accepting without touching anything keeps the colour, while the font, which began without a
    // name, receives one.
    EXPECT_EQ(colour, 0xFFu);
    EXPECT_FALSE(font.name.isEmpty());
    Platform::setShowModalsHeadless(false);
}

// Escape (and Enter) where the user types, in the font list, answers the whole dialog: the
// chooser inside must not hide itself and leave the frame behind.
TEST(SelectFonts, KeysInsideTheChooserAnswerTheDialog)
{
    Platform::setShowModalsHeadless(true);
    for (const auto key : {Qt::Key_Escape, Qt::Key_Return}) {
        Platform::FontDesc font;
        font.name = QStringLiteral("DejaVu Sans");
        font.size = 10;
        quint32 colour = 0xFF;
        bool leftOpen = false;
        QTimer::singleShot(0, [&] {
            QWidget *d = QApplication::activeModalWidget();
            ASSERT_NE(d, nullptr);
            // the family field of the chooser, where the user types
            auto *chooser = d->findChild<QFontDialog *>();
            ASSERT_NE(chooser, nullptr);
            QWidget *typing = chooser->findChild<QLineEdit *>();
            ASSERT_NE(typing, nullptr);
            typing->setFocus();
            QTest::keyClick(typing, key);
        });
        // whatever is still up after the key (the dialog, or a chooser the key opened) is closed
        // by the test, so that a fault fails instead of hanging
        QTimer sweep;
        // Runs every 100 ms while the dialog is up. If the key did its work, Show has returned
        // before the first sweep and leftOpen stays false.
        QObject::connect(&sweep, &QTimer::timeout, [&] {
            if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                leftOpen = true;
                open->reject();
            }
        });
        sweep.start(100);
        const int answer = SelectFonts::FontDialog().Show(font, colour);
        sweep.stop();
        EXPECT_FALSE(leftOpen) << "the dialog stayed open after key " << key;
        // Return must count as OK and Escape as cancel, so the two keys also prove that the answer
        // comes from the key.
        EXPECT_EQ(answer != 0, key == Qt::Key_Return) << "key " << key;
    }
    Platform::setShowModalsHeadless(false);
}

TEST(SelectFonts, StringToBytes)
{
    QByteArray empty;
    EXPECT_TRUE(SelectFonts::IsArrayEmpty(empty));
    // An empty array takes the length of the string. One that already has a size keeps it: with
    // four bytes, "ab" is filled up with zeros and "abcdef" is cut to "abcd".
    SelectFonts::StringToBytes(empty, QStringLiteral("Arial"));
    EXPECT_EQ(empty, QByteArray("Arial"));
    QByteArray four(4, 'x');
    SelectFonts::StringToBytes(four, QStringLiteral("ab"));
    EXPECT_EQ(four, QByteArray("ab\0\0", 4));
    SelectFonts::StringToBytes(four, QStringLiteral("abcdef"));
    EXPECT_EQ(four, QByteArray("abcd"));
}
