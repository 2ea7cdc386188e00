/*
 * Builds a fixed set of widgets whose visible captions are English and whose Arabic counterparts
 * travel with them as data. The constructor does all the work, mostly through make, which stores
 * the other caption in the dynamic property "Tag"; the form's own Tag holds the word English
 * instead. Tree headers keep their Arabic in item data. Every control has the form or one of its
 * frames as parent, so Qt deletes them with the form.
 */
#pragma once
// A small bilingual window designed in English, with one control of each kind the language
// switch treats differently.
#include "platform/windows/shapecontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWidget>

struct SampleForm : QWidget {
    QLabel *lblName, *lblCentre, *lblKeep, *lblDot, *lblInner;
    QCheckBox *chkSound;
    QRadioButton *opHanafi;
    QPushButton *cmdOK;
    QGroupBox *fraCity, *fraKeep;
    QListWidget *lstCities, *lstKeep;
    QLineEdit *txtCity;
    QTextEdit *txtNotes;
    QTreeWidget *lvTimes;
    QComboBox *cmbCountry;
    Platform::LineControl *Line1;

    // The caption goes to setText for a QLabel or any button class, to setTitle for a QGroupBox,
    // and is ignored for other types, which may lack both calls; hence the compile-time branches.
    template <class T>
    T *make(QWidget *parent, QRect g, const QString &caption = {}, const QString &tag = {})
    {
        auto *w = new T(parent);
        w->setGeometry(g);
        if constexpr (std::is_same_v<T, QLabel> || std::is_base_of_v<QAbstractButton, T>)
            w->setText(caption);
        if constexpr (std::is_same_v<T, QGroupBox>)
            w->setTitle(caption);
        // A left-out tag is a null string and leaves the property unset; an empty but non-null one
        // would still be stored.
        if (!tag.isNull())
            w->setProperty("Tag", tag);
        return w;
    }

    SampleForm()
    {
        setObjectName(QStringLiteral("frmSample"));
        setWindowFlags(Qt::FramelessWindowHint);
        setProperty("Tag", QStringLiteral("English"));
        resize(400, 300);
        setAutoFillBackground(true);
        lblName = make<QLabel>(this, {10, 10, 100, 20}, "City", QString::fromUtf8("المدينة"));
        lblCentre = make<QLabel>(this, {150, 10, 100, 20}, "Times", QString::fromUtf8("المواقيت"));
        lblCentre->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        lblKeep = make<QLabel>(this, {10, 40, 80, 20}, "Kept", QString::fromUtf8("ثابت"));
        // The same single blank goes on fraKeep and lstKeep, so a label, a frame and a list each
        // carry it; lblDot's tooltip starts with a dot instead.
        lblKeep->setToolTip(QStringLiteral(" "));
        lblDot = make<QLabel>(this, {10, 70, 80, 20}, "Date", QString::fromUtf8("التاريخ"));
        lblDot->setToolTip(QStringLiteral(". Date"));
        chkSound = make<QCheckBox>(this, {10, 100, 120, 20}, "Sound", QString::fromUtf8("الصوت"));
        opHanafi = make<QRadioButton>(this, {10, 130, 120, 20}, "Hanafi", QString::fromUtf8("حنفي"));
        cmdOK = make<QPushButton>(this, {300, 260, 80, 25}, "Apply", QString::fromUtf8("تطبيق"));
        fraCity = make<QGroupBox>(this, {200, 40, 180, 100}, "Location", QString::fromUtf8("الموقع"));
        // Placed relative to fraCity: (10, 20) inside a frame at (200, 40) is (210, 60) on the
        // form.
        lblInner = make<QLabel>(fraCity, {10, 20, 60, 20}, "Country", QString::fromUtf8("الدولة"));
        cmbCountry = make<QComboBox>(fraCity, {10, 50, 150, 22});
        cmbCountry->addItem(QString::fromUtf8("مصر"));
        fraKeep = make<QGroupBox>(this, {200, 150, 180, 40}, "Fixed", QString::fromUtf8("مثبت"));
        fraKeep->setToolTip(QStringLiteral(" "));
        lstCities = make<QListWidget>(this, {10, 160, 150, 60});
        lstCities->addItems({QStringLiteral("Cairo"), QStringLiteral("Makkah")});
        lstKeep = make<QListWidget>(this, {170, 200, 20, 20});
        lstKeep->setToolTip(QStringLiteral(" "));
        txtCity = make<QLineEdit>(this, {10, 230, 150, 20});
        txtNotes = make<QTextEdit>(this, {200, 200, 90, 50});
        lvTimes = make<QTreeWidget>(this, {10, 255, 150, 40});
        lvTimes->setHeaderLabels({QStringLiteral("Prayer"), QStringLiteral("Time")});
        // One tree has two header captions, so each column holds its own Arabic text under
        // Qt::UserRole.
        lvTimes->headerItem()->setData(0, Qt::UserRole, QString::fromUtf8("الصلاة"));
        lvTimes->headerItem()->setData(1, Qt::UserRole, QString::fromUtf8("الوقت"));
        Line1 = new Platform::LineControl(this);
        Line1->setLine(0, 295, 400, 295);
    }
};
