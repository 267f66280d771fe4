#include "platform/files/AppFolders.h"
#include "platform/process/FreedMemory.h"
#include "platform/process/PagesAhead.h"
#include "platform/process/StandardOutput.h"
#include "platform/process/UnixSignals.h"
#include "platform/sound/PluginRegistry.h"
#include "platform/time/BackgroundWork.h"
#include "ui/app/Program.h"

#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>

// The views' static QML modules: Mivaro and Mivaro.Presenters.
Q_IMPORT_QML_PLUGIN(MivaroPlugin)
Q_IMPORT_QML_PLUGIN(Mivaro_PresentersPlugin)

int main(int argc, char** argv)
{
    // Before anything reads them, the child below too: relative XDG folders would put
    // files under the working folder.
    AppFolders::ignoreRelativeXdgFolders();
    // Started as the child that brings GStreamer's plugin registry up to date: that
    // only, before anything of the program.
    if (const auto status = PluginRegistry::answerChild(argc, argv))
        return *status;
    // Before anything else: a SIGTERM during start-up must end the program as
    // cleanly as one that comes later.
    UnixSignals::holdUntilInstalled();
    // Before the threads below open anything: a closed standard output's number would
    // go to the first file they open, and --version would be written into it.
    StandardOutput::holdClosed();
    FreedMemory::fewerArenas();
    BackgroundWork::keepThreads(*QThreadPool::globalInstance());
    BackgroundWork::makeThreadsAhead();
    // What the main thread allocates up to the panel's first frame, some 4 MB, with room
    // to spare: its pages are then there before the launch writes them.
    PagesAhead::heapRoomAhead(*QThreadPool::globalInstance(), std::size_t(8) << 20);
    return runProgram(argc, argv);
}
