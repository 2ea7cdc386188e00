#include "app/settingswiring.h"

#include "core/database/database.h"
#include "core/ui/language.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainload.h"
#include "settings/frmsetup.h"
#include "settings/services.h"
#include "settings/setupmodel.h"

#include <QApplication>
#include <QSqlDatabase>

namespace App {

void WireSettings(MainLoad::Sequence &mainLoad)
{
    Settings::Services &sv = Settings::services();
    sv.mainDatabase = [] { return QSqlDatabase::database(QStringLiteral("cnDozade"), false); };
    sv.closeBooksDatabase = [] {
        QSqlDatabase books = QSqlDatabase::database(QStringLiteral("cnHadeeth"), false);
        if (!books.isValid() || !books.isOpen())
            return false;
        books.close();
        return true;
    };
    sv.applyFontsToAll = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            Common::ApplyUserFonts(w, true);
    };
    // the whole-Quran recitation needs its database
    sv.holyQuranOpen = [] { return DataBase::cnHolyQuran.isOpen(); };

    mainLoad.setAction(MainLoad::StepId::QuranDatabase, [] {
        if (!DataBase::cnHolyQuran.isOpen())
            Settings::live().chkQuran.setValue(0);
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::OSVersion, [] {
        const QString os = QStringLiteral("OS Ver ") + MainWindow::OSName;
        Settings::live().OS.setCaption(os, os);
        return true;
    });
}

void LoadSettingsWindow()
{
    Settings::InstallLiveSources();
    if (!frmSetup::instance())
        (new frmSetup)->Form_Load();
}

} // namespace App
