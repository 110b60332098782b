// Tarvel: compiles a Pascal source into H8 assembly text.

#include <QApplication>
#include <exception>
#include <string>

#include "console.h"
#include "driver.h"
#include "lastfolder.h"
#include "mainform.h"
#include "message.h"
#include "qtmessage.h"

namespace {

// Without a display the named file is compiled on the console, through the
// same steps as the window's command-line file.
int RunConsoleFace(const std::string& name)
{
    SaveLastFolder(name);
    try {
        return CompileFile(name) ? 0 : 1;
    } catch (const std::exception& failure) {
        ShowMessageBox(failure.what(), "Tarvel", MessageIcon::Error);
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    SetProgramName("tarvel");
    // The first parameter as it was given, before Qt takes its own options.
    const std::string commandLineFile = argc > 1 ? argv[1] : "";
    if (UseConsoleFace(argc, argv))
        return RunConsoleFace(commandLineFile);

    QApplication application(argc, argv);
    // The application's title, which the about box shows as the product name.
    QApplication::setApplicationName("Tarvel");
    InstallQtMessageFunction();
    TMainForm form(commandLineFile);
    form.show();
    return application.exec();
}
