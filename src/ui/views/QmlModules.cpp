#include "QmlModules.h"

#include <QQmlComponent>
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

QQmlComponent* compileAhead(QQmlEngine& engine, const QString& name)
{
    addImportPath(engine);
    return new QQmlComponent(&engine, view(name), QQmlComponent::Asynchronous, &engine);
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
