// The converter's window face, loaded by the program only when a display is
// there.

#include <QApplication>
#include <string>

#include "console.h"
#include "mainform.h"
#include "qtmessage.h"
#include "windowstart.h"

extern "C" int RunWindowFace(int argc, char** argv)
{
    // The first parameter as it was given, before Qt takes its own options.
    const std::string commandLineFile = argc > 1 ? argv[1] : "";
    QApplication application(argc, argv);
    LoadQtTranslations();
    InstallQtMessageFunction();
    TMainForm form(commandLineFile);
    form.show();
    return WindowExitStatus(application.exec());
}
