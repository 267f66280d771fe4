#include "ui/app/Program.h"

#include <QtQml/qqmlextensionplugin.h>

// The views' static QML modules: Mivaro and Mivaro.Presenters.
Q_IMPORT_QML_PLUGIN(MivaroPlugin)
Q_IMPORT_QML_PLUGIN(Mivaro_PresentersPlugin)

int main(int argc, char** argv)
{
    return runProgram(argc, argv);
}
