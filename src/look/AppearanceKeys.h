/*
 * Names each key the look stores in the defaults, one shared constant per key so readers and
 * writers agree. The strings are what the store holds, so changing one orphans values saved under
 * the old text. Several constants differ from their text: dayThemeKey is stored as "theme" and
 * dayIconKey as "appIcon".
 */
#pragma once

#include <QString>

// The look's keys, as the defaults hold them.
namespace AppearanceKeys {

inline const QString nightSwitchKey = QStringLiteral("nightSwitch");
inline const QString dayThemeKey = QStringLiteral("theme");
inline const QString nightThemeKey = QStringLiteral("nightTheme");
inline const QString glassModeKey = QStringLiteral("glassMode");
// The look never writes this key; Appearance and GlassTintWatcher only read it.
inline const QString glassTintKey = QStringLiteral("NSGlassTintAmount");  // global domain
inline const QString customColorKey = QStringLiteral("customColor");
inline const QString customRampOnKey = QStringLiteral("customRampOn");
inline const QString customRampColorKey = QStringLiteral("customRampColor");
inline const QString customRampStartKey = QStringLiteral("customRampStart");
inline const QString customRampEndKey = QStringLiteral("customRampEnd");
inline const QString glassAccentKey = QStringLiteral("glassAccent");
inline const QString customNoiseKey = QStringLiteral("customNoise");
inline const QString coverStyleKey = QStringLiteral("coverStyle");
inline const QString menuBarPlayerKey = QStringLiteral("menuBarPlayer");
inline const QString playerVolumeKey = QStringLiteral("playerVolume");
inline const QString splitTransportKey = QStringLiteral("splitTransport");
inline const QString dayIconKey = QStringLiteral("appIcon");
inline const QString nightIconKey = QStringLiteral("nightIcon");
// Read, never written: what earlier versions stored.
inline const QString legacyGlassKey = QStringLiteral("glass");
inline const QString legacyGradientKey = QStringLiteral("customGradient");
inline const QString legacyGradientColorKey = QStringLiteral("customGradientColor");

}  // namespace AppearanceKeys
