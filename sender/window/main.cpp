/*
 * Starts the sender. When UseConsoleFace accepts the arguments, argv[1] is sent without a window;
 * otherwise the window opens with the parameters after the program name.
 */
#include <QApplication>

#include "console.h"
#include "lastfolder.h"
#include "mainform.h"
#include "qtmessage.h"
#include "sendfile.h"

int main(int argc, char** argv)
{
    SetProgramName("talbrook");
    if (UseConsoleFace(argc, argv))
        return RunConsoleSend(argv[1]);

    QApplication application(argc, argv);
    SetApplicationTitle();
    InstallQtMessageFunction();
    TMainForm form(QApplication::arguments().mid(1));
    form.show();
    return application.exec();
}
