// The compiler's window face, loaded by the program only when a display is
// there.

#include <QApplication>
#include <string>

#include "console.h"
#include "mainform.h"
#include "namedfile.h"
#include "qtmessage.h"
#include "windowstart.h"

extern "C" int RunWindowFace(int argc, char** argv)
{
    // The first parameter as it was given, before Qt takes its own options.
    const std::string commandLineFile = argc > 1 ? argv[1] : "";
    QApplication application(argc, argv);
    // The application's title, which the about box shows as the product name.
    QApplication::setApplicationName(CompilerTitle);
    LoadQtTranslations();
    InstallQtMessageFunction();
    TMainForm form(commandLineFile);
    form.show();
    return WindowExitStatus(application.exec());
}
