/*
 * Builds the QML engines and view addresses the views use. Every engine gets the resource import
 * root. One engine can be made ahead and parked under the application object until takeEngine
 * hands it over. compileAhead starts an asynchronous compile whose result later loads of that view
 * reuse.
 */
#include "QmlModules.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>

namespace QmlModules {

namespace {

const QString root = QStringLiteral("qrc:/qt/qml");

} // namespace

void addImportPath(QQmlEngine& engine)
{
    // Checked first because compileAhead and both engine paths call this, so repeated calls add no
    // duplicate path.
    if (!engine.importPathList().contains(root))
        engine.addImportPath(root);
}

namespace {

// The engine made ahead and not yet taken; the application's child meanwhile, so that
// one never taken ends with it.
QPointer<QQmlEngine>& engineAhead()
{
    static QPointer<QQmlEngine> ahead;
    return ahead;
}

} // namespace

void makeEngineAhead()
{
    if (engineAhead())
        return;
    auto* engine = new QQmlEngine(QCoreApplication::instance());
    addImportPath(*engine);
    engineAhead() = engine;
}

std::unique_ptr<QQmlEngine> takeEngine()
{
    if (QQmlEngine* ahead = engineAhead()) {
        engineAhead() = nullptr;
        // Unparented so the returned unique_ptr is its sole owner and the application object no
        // longer deletes it.
        ahead->setParent(nullptr);
        return std::unique_ptr<QQmlEngine>(ahead);
    }
    auto engine = std::make_unique<QQmlEngine>();
    addImportPath(*engine);
    return engine;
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
    // "PlayerView" gives qrc:/qt/qml/Mivaro/PlayerView.qml.
    return QUrl(root + QStringLiteral("/Mivaro/") + name + QStringLiteral(".qml"));
}

} // namespace QmlModules
