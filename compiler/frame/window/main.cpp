// Tarvel: compiles a Pascal source into H8 assembly text.

#include <QApplication>
#include <string>

#include "console.h"
#include "lastfolder.h"
#include "mainform.h"
#include "namedfile.h"
#include "qtmessage.h"

int main(int argc, char** argv)
{
    SetProgramName("tarvel");
    // The first parameter as it was given, before Qt takes its own options.
    const std::string commandLineFile = argc > 1 ? argv[1] : "";
    // Without a display the named file is compiled on the console, through
    // the same entry as the window's command-line file.
    if (UseConsoleFace(argc, argv))
        return CompileNamedFile(commandLineFile) ? 0 : 1;

    QApplication application(argc, argv);
    // The application's title, which the about box shows as the product name.
    QApplication::setApplicationName(CompilerTitle);
    InstallQtMessageFunction();
    TMainForm form(commandLineFile);
    form.show();
    return application.exec();
}
