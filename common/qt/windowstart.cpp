/*
 * Startup and exit helpers for the windows: loading Qt's own translations for the system locale,
 * and choosing the process exit status.
 */
#include "windowstart.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "console.h"

bool LoadQtTranslations()
{
    // Owned by the application object, so an installed translator lives as long as the
    // application.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qtbase" holds the dialogs and buttons of Qt Widgets.
    if (!translator->load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

int WindowExitStatus(int eventLoopResult)
{
    // A nonzero event-loop result wins; otherwise LastWorkStatus() decides the status.
    return eventLoopResult != 0 ? eventLoopResult : LastWorkStatus();
}
