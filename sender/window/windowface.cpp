// The sender's window face, loaded by the program only when a display is
// there.

#include <QApplication>

#include "console.h"
#include "mainform.h"
#include "qtmessage.h"
#include "sendfile.h"
#include "windowstart.h"

extern "C" int RunWindowFace(int argc, char** argv)
{
    QApplication application(argc, argv);
    SetApplicationTitle();
    LoadQtTranslations();
    InstallQtMessageFunction();
    TMainForm form(QApplication::arguments().mid(1));
    form.show();
    return WindowExitStatus(application.exec());
}
