#include "Program.h"

#include "FileDialogImagePanel.h"
#include "platform/UnixSignals.h"

#include <QApplication>

int runProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    // No organisation: the data and settings folders are plain "Mivaro".
    QApplication::setApplicationName(QStringLiteral("Mivaro"));

    // SIGTERM (logout, shutdown, kill) and SIGINT (Ctrl+C) end the event loop
    // normally, so aboutToQuit and the destructors still run.
    UnixSignals unixSignals;
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, &app, &QCoreApplication::quit);

    FileDialogImagePanel imagePanel;
    ImageFilePanel::setShared(&imagePanel);

    return app.exec();
}
