#pragma once
// The file-open, file-save and folder dialogs. A filter is written as description and pattern
// pairs, each item followed by "|" ("MP3 Files (*.MP3) |*.mp3|"); the closing bar may be left
// out. Patterns match case-blind, as the program's file names do. A cancelled dialog, and any
// dialog on a headless run, gives empty text.
#include <QString>

class QWidget;

class clsDialog {
public:
    QString SaveDialog(QWidget *Form1, const QString &Filter, const QString &Title, const QString &InitDir);
    QString OpenDialog(QWidget *Form1, const QString &Filter, const QString &Title, const QString &InitDir);
    QString GetDirectory(QWidget *owner, const QString &szTitle);

    // The filter in Qt's form: "MP3 Files (*.MP3) (*.[mM][pP]3)", pairs joined by ";;".
    static QString QtFilter(const QString &filter);
};
