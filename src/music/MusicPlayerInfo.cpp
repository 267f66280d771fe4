/*
 * Converts Music's player notification between its dictionary form and MusicPlayerInfo, and
 * subscribes to or posts it through the shared notification center. Reading is forgiving: entries
 * that are not text become empty strings, and an unknown state text leaves the state unset.
 * Writing emits the state only when one is set, so reading back what was written gives an equal
 * value.
 */
#include "MusicPlayerInfo.h"

#include <array>
#include <utility>

namespace {

const QString nameKey = QStringLiteral("Name");
const QString artistKey = QStringLiteral("Artist");
const QString stateKey = QStringLiteral("Player State");

// Music's spelling of each state, exactly: any other text is no known state.
const std::array<std::pair<MusicPlayerInfo::State, QLatin1String>, 3> stateNames{{
    {MusicPlayerInfo::State::Playing, QLatin1String("Playing")},
    {MusicPlayerInfo::State::Paused, QLatin1String("Paused")},
    {MusicPlayerInfo::State::Stopped, QLatin1String("Stopped")},
}};

// An entry that is absent or not a text reads as absent.
std::optional<QString> textEntry(const QVariantMap& info, const QString& key)
{
    const QVariant value = info.value(key);
    // The type must be exactly a string: a number stored under "Name", for example, reads as
    // absent rather than being converted.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

MusicPlayerInfo MusicPlayerInfo::fromUserInfo(const QVariantMap& userInfo)
{
    MusicPlayerInfo info;
    info.name = textEntry(userInfo, nameKey).value_or(QString());
    info.artist = textEntry(userInfo, artistKey).value_or(QString());
    if (const std::optional<QString> state = textEntry(userInfo, stateKey)) {
        for (const auto& [value, text] : stateNames) {
            // The match is exact and case-sensitive, so "playing" sets no state.
            if (*state == text)
                info.state = value;
        }
    }
    return info;
}

QVariantMap MusicPlayerInfo::toUserInfo() const
{
    QVariantMap userInfo{{nameKey, name}, {artistKey, artist}};
    for (const auto& [value, text] : stateNames) {
        if (state == value)
            userInfo.insert(stateKey, QString(text));
    }
    return userInfo;
}

NotificationCenter::ObserverId MusicPlayerInfo::observe(QObject* context,
                                                        std::function<void(const MusicPlayerInfo&)> handler)
{
    return NotificationCenter::shared().observe(
        notificationName, context,
        [handler = std::move(handler)](const QVariantMap& userInfo) { handler(fromUserInfo(userInfo)); });
}

void MusicPlayerInfo::post() const
{
    NotificationCenter::shared().post(notificationName, toUserInfo());
}
