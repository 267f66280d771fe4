#include "QmlModules.h"

#include <QQmlEngine>

namespace QmlModules {

namespace {

const QString root = QStringLiteral("qrc:/qt/qml");

} // namespace

void addImportPath(QQmlEngine& engine)
{
    if (!engine.importPathList().contains(root))
        engine.addImportPath(root);
}

void chooseControlsStyle()
{
    static const char* const styleVariable = "QT_QUICK_CONTROLS_STYLE";
    if (qEnvironmentVariableIsEmpty(styleVariable))
        qputenv(styleVariable, "Fusion");
}

QUrl view(const QString& name)
{
    return QUrl(root + QStringLiteral("/Mivaro/") + name + QStringLiteral(".qml"));
}

} // namespace QmlModules
