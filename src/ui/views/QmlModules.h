#pragma once

#include <QString>
#include <QUrl>

class QQmlEngine;

// Where the views' QML modules live: Mivaro (the items and the views) and
// Mivaro.Presenters, in the resources under qrc:/qt/qml/<module path>/. A program
// that loads views also imports their static plugins (Q_IMPORT_QML_PLUGIN).
namespace QmlModules {

// Lets the engine find the modules: Qt 6.5 and later look under qrc:/qt/qml by
// themselves, Qt 6.4 is told.
void addImportPath(QQmlEngine& engine);

// A view of the Mivaro module by its type name: "PlayerView".
QUrl view(const QString& name);

} // namespace QmlModules
