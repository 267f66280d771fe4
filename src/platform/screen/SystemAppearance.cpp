#include "platform/screen/SystemAppearance.h"

#include "platform/files/Defaults.h"
#include "platform/desktop/DesktopSettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

SystemAppearance::SystemAppearance(Defaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_dark(readDark(defaults))
{
    // The desktop settings installed now: the process-wide ones, or a test's.
    connect(&DesktopSettings::current(), &DesktopSettings::changed, this, &SystemAppearance::recheck);
    connect(&defaults, &Defaults::valueChanged, this, [this](const QString& domain, const QString& key) {
        if (domain == Defaults::globalDomain && key == interfaceStyleKey)
            recheck();
    });
    // The application itself receives ApplicationPaletteChange when its palette changes.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

SystemAppearance::~SystemAppearance()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

// The stored style is the user's override; then the desktop's colour scheme
// (DesktopSettings) where it states a preference; then the palette.
bool SystemAppearance::readDark(const Defaults& defaults)
{
    // Like every read of the store, a value of another type reads as absent.
    const QVariant style = defaults.valueIn(Defaults::globalDomain, interfaceStyleKey);
    if (style.typeId() == QMetaType::QString)
        return style.toString() == QLatin1String("Dark");
    if (const std::optional<bool> dark = DesktopSettings::current().prefersDark())
        return *dark;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF();
}

bool SystemAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance())
        recheck();
    return QObject::eventFilter(watched, event);
}

void SystemAppearance::recheck()
{
    const bool dark = readDark(m_defaults);
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged(dark);
}
