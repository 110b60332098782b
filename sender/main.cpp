// Talbrook: sends a HEX or S-record file line by line over a serial port.

#include "console.h"
#include "lastfolder.h"
#include "sendfile.h"

int main(int argc, char** argv)
{
    SetProgramName("talbrook");
    return RunProgram(argc, argv, {"usage: talbrook FILE", "talbrook-window.so", RunConsoleSend});
}
