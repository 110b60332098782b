// Talbrook: sends a HEX or S-record file line by line over a serial port.

#include "about.h"
#include "console.h"
#include "lastfolder.h"
#include "sendfile.h"

int main(int argc, char** argv)
{
    SetProgramName("talbrook");
    const TProgramFaces faces{
        "usage: talbrook [--console] FILE",
        "Sends the lines of FILE (Intel HEX or S-records) over the serial port of talbrook.ini.",
        "talbrook-window.so",
        VersionLineOf(SenderProductName, SenderVersion, SenderProductDate),
        RunConsoleSend,
    };
    return RunProgram(argc, argv, faces);
}
