// Wendlow: converts an Intel HEX file into a Motorola S-record file.

#include <QApplication>
#include <exception>
#include <string>

#include "console.h"
#include "hex2srec.h"
#include "lastfolder.h"
#include "mainform.h"
#include "message.h"
#include "qtmessage.h"

namespace {

// Without a display the named file is converted on the console, through the
// same steps as the window's command-line file.
int RunConsoleFace(const std::string& name)
{
    try {
        SaveLastFolder(name);
        return ConvertHexFile(name) ? 0 : 1;
    } catch (const std::exception& failure) {
        ShowMessageBox(failure.what(), ConverterCaption, MessageIcon::Error);
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    SetProgramName("wendlow");
    // The first parameter as it was given, before Qt takes its own options.
    const std::string commandLineFile = argc > 1 ? argv[1] : "";
    if (UseConsoleFace(argc, argv))
        return RunConsoleFace(commandLineFile);

    QApplication application(argc, argv);
    InstallQtMessageFunction();
    TMainForm form(commandLineFile);
    form.show();
    return application.exec();
}
