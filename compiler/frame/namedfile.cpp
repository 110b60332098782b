/*
 * Runs the shared compilation and turns any escaping standard exception into an error message box.
 */
#include "namedfile.h"

#include <exception>

#include "driver.h"
#include "message.h"

bool CompileNamedFile(const std::string& fileName)
{
    try {
        return CompileFile(fileName);
    } catch (const std::exception& failure) {
        ShowMessageBox(failure.what(), CompilerTitle, MessageIcon::Error);
        return false;
    }
}
