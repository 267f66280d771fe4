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

QUrl view(const QString& name)
{
    return QUrl(root + QStringLiteral("/Mivaro/") + name + QStringLiteral(".qml"));
}

} // namespace QmlModules
