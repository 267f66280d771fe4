#pragma once

#include <QString>

// The desktop services Mivaro asks on the buses: logind (system bus), the
// desktop's screen saver and its portal (session bus). Names and paths as they
// publish them.
namespace DesktopBus {

inline const QString logindService = QStringLiteral("org.freedesktop.login1");
inline const QString logindPath = QStringLiteral("/org/freedesktop/login1");
inline const QString logindManager = QStringLiteral("org.freedesktop.login1.Manager");
inline const QString logindSession = QStringLiteral("org.freedesktop.login1.Session");
// The session Mivaro runs in, whichever it is.
inline const QString logindOwnSessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");

inline const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
inline const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
inline const QString screenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");

inline const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");

} // namespace DesktopBus
