#include "platform/UnixSignals.h"
#include "ui/app/Program.h"

int main(int argc, char** argv)
{
    // Before anything else: a SIGTERM during start-up must end the program as
    // cleanly as one that comes later.
    UnixSignals::holdUntilInstalled();
    return runProgram(argc, argv);
}
