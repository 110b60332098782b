// Wendlow: converts an Intel HEX file into a Motorola S-record file.

#include <QApplication>
#include <string>

#include "console.h"
#include "hex2srec.h"
#include "lastfolder.h"
#include "mainform.h"
#include "qtmessage.h"

int main(int argc, char** argv)
{
    SetProgramName("wendlow");
    // The first parameter as it was given, before Qt takes its own options.
    const std::string commandLineFile = argc > 1 ? argv[1] : "";
    // Without a display the named file is converted on the console, through
    // the same entry as the window's command-line file.
    if (UseConsoleFace(argc, argv))
        return ConvertNamedFile(commandLineFile) ? 0 : 1;

    QApplication application(argc, argv);
    InstallQtMessageFunction();
    TMainForm form(commandLineFile);
    form.show();
    return application.exec();
}
