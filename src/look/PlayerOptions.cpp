/*
 * Loads the player's look options from the store once, at construction, and writes them back
 * through the setters. A missing or unreadable key leaves the built-in value. Each setter first
 * goes through StoredSetting::assign, so its own signal fires only on a real change, and the
 * connection made in the constructor turns each of those signals into one emission of changed.
 */
#include "PlayerOptions.h"

#include "look/StoredSetting.h"
#include "platform/files/Defaults.h"

using namespace AppearanceKeys;

PlayerOptions::PlayerOptions(Defaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    // A missing key gives no text, and text that coverStyleFromText cannot read gives no style;
    // both lead to the fallback below.
    const std::optional<QString> cover = defaults.stringValue(coverStyleKey);
    const std::optional<CoverStyle> coverStyle = cover ? coverStyleFromText(*cover) : std::nullopt;
    // Only Mosaic and Custom are kept as read; a missing key, unreadable text or any other style
    // gives CoverStyle::AppleMusic.
    m_coverStyle = coverStyle == CoverStyle::Mosaic || coverStyle == CoverStyle::Custom ? *coverStyle
                                                                                         : CoverStyle::AppleMusic;
    m_menuBarPlayer = defaults.boolValue(menuBarPlayerKey).value_or(true);
    m_playerVolume = defaults.boolValue(playerVolumeKey).value_or(true);
    m_splitTransport = defaults.boolValue(splitTransportKey).value_or(false);
    // The fields above are set directly, so loading emits nothing. From here on, the notify signal
    // of each of the four writable properties also emits changed.
    StoredSetting::forwardEveryChange(this, QMetaMethod::fromSignal(&PlayerOptions::changed));
}

void PlayerOptions::setCoverStyle(CoverStyle style)
{
    StoredSetting::assign(this, m_coverStyle, style, &PlayerOptions::coverStyleChanged);
    // The style is stored as its coverStyleText, which the constructor reads back with
    // coverStyleFromText.
    m_defaults.setString(coverStyleKey, coverStyleText(style));
}

void PlayerOptions::setMenuBarPlayer(bool on)
{
    StoredSetting::assign(this, m_menuBarPlayer, on, &PlayerOptions::menuBarPlayerChanged);
}

void PlayerOptions::setPlayerVolume(bool on)
{
    StoredSetting::assign(this, m_playerVolume, on, &PlayerOptions::playerVolumeChanged);
    m_defaults.setBool(playerVolumeKey, on);
}

void PlayerOptions::setSplitTransport(bool on)
{
    StoredSetting::assign(this, m_splitTransport, on, &PlayerOptions::splitTransportChanged);
    m_defaults.setBool(splitTransportKey, on);
}
