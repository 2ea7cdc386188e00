#pragma once
// The main window's tables: the pop-up menu's items and captions in both languages, and the
// command buttons' grid and stacking order.
#include <QList>
#include <QString>
#include <QStringList>

namespace MainWindow {

// ---- the pop-up menu -------------------------------------------------------------------------------
struct MenuItem {
    QString name;    // control name of the item
    QString parent;  // submenu it belongs to ("" for the top level)
    QString english; // caption in English ("-" for a separator)
    QString arabic;
    bool recaption; // false: the caption stays as designed in both languages
};
// Every item of the pop-up menu in its order.
const QList<MenuItem> &MenuItems();
// The caption of an item for the language (the designed English one when not re-captioned).
QString MenuCaption(const MenuItem &item, bool english);

// ---- the command buttons ---------------------------------------------------------------------------
struct GridButton {
    QString name;
    QString container;    // "" the window, else the frame
    int left, top, width; // twips, Arabic layout, inside the container
    QString arabic, english;
};
const QList<GridButton> &GridButtons();

// ---- the button grid ----------------------------------------------------------------------------
// Raising the buttons in this order leaves every button over its left and upper neighbours in
// the layout of that language.
QStringList StackOrder(bool english);

} // namespace MainWindow
