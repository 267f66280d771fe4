#pragma once

#include <QString>
#include <QUrl>

#include <memory>

class QQmlComponent;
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

// Begins compiling a view, and the modules it imports, on the engine's loader
// thread and returns at once: a window on that engine given the same view later
// takes the compiled view, or waits only for what is left of it. The component
// returned belongs to the engine and holds the compiled view in its cache.
QQmlComponent* compileAhead(QQmlEngine& engine, const QString& name);

// An engine for a window's view, with the modules' import path: the one made ahead
// (`makeEngineAhead`, which the warm-up calls a turn before it makes a window: making
// an engine took 8-12 ms, half of such a window's turn) or else a new one. The
// window owns it and ends it after its view. Main thread only.
void makeEngineAhead();
std::unique_ptr<QQmlEngine> takeEngine();

// The controls' one style on every desktop (Fusion), unless the user chose one.
// Said through the environment Qt Quick Controls read when a view first imports
// them, so that the program does not link the controls' libraries, which the
// loader would otherwise map and bind at every start for the settings window alone.
void chooseControlsStyle();

} // namespace QmlModules
