#pragma once
// What the dictionary and books windows need from the program around them: its themed box,
// the user's browser, its web view window, the mirror site, and a voice. The program hands it to
// each of those windows when it makes them.
#include <QString>
#include <QStringList>

namespace Library {

class Voice;

class LibraryHost {
public:
    virtual ~LibraryHost() = default;
    // The themed box (scheme 7, icon 9): 6 for the first button, 7 for the second.
    virtual int box(const QString &prompt, int buttons, const QString &title) = 0;
    // Opens an address (a web page or a local file) in the user's browser.
    virtual void openUrl(const QString &url) = 0;
    // Shows a local page (full path) in the program's web view window, focused.
    virtual void showInWebView(const QString &file) = 0;
    virtual QString mirrorSite() = 0;
    // The interface language.
    virtual bool arabic() = 0;
    // The speaking character's voice; nullptr where speech is not built in.
    virtual Voice *voice() = 0;
    // What the books window says without a books database, in the interface language: the first
    // sentence alone (brief) or with where the README tells how to add one.
    virtual QString booksNotInstalled(bool brief) = 0;
    // What the dictionary says without its database, in the interface language, with where the
    // README tells how to add it.
    virtual QString dictionaryNotInstalled() = 0;
};

// A text-to-speech voice for the speaking character. Silent where the system has none.
class Voice {
public:
    virtual ~Voice() = default;
    virtual bool available() const = 0;
    // The voices the system offers, in its order.
    virtual QStringList voices() const = 0;
    virtual void setVoice(int index) = 0; // index into voices(); out of range: the default
    virtual void say(const QString &text) = 0;
    virtual bool speaking() const = 0;
};

} // namespace Library
