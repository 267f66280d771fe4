/*
 * Converts the full-screen corner and widget enums to and from their stored texts through two
 * fixed tables, and reads and writes the "fsWidgets" dictionary. Each enum value appears once in
 * its table, so a map written by cornerWidgetsDictionary loads back unchanged. Loading is strict
 * about value types but lenient about unknown entries.
 */
#include "CornerWidgets.h"

#include "platform/Defaults.h"

#include <array>
#include <utility>

namespace {

// Texts must stay unique within a table, because valueOf returns the first entry that matches.
const std::array<std::pair<FullScreenCorner, const char*>, 4> cornerTexts{{
    {FullScreenCorner::TopLeading, "topLeading"},
    {FullScreenCorner::TopTrailing, "topTrailing"},
    {FullScreenCorner::BottomLeading, "bottomLeading"},
    {FullScreenCorner::BottomTrailing, "bottomTrailing"},
}};

const std::array<std::pair<FullScreenWidget, const char*>, 6> widgetTexts{{
    {FullScreenWidget::UpNext, "upNext"},
    {FullScreenWidget::Clock, "clock"},
    {FullScreenWidget::SleepTimer, "sleepTimer"},
    {FullScreenWidget::Alarm, "alarm"},
    {FullScreenWidget::PlayingOn, "playingOn"},
    {FullScreenWidget::Stats, "stats"},
}};

// Linear scan; an enum value missing from the table would give an empty text.
template <typename Table, typename Value>
QString textOf(const Table& table, Value value)
{
    for (const auto& [entry, text] : table)
        if (entry == value)
            return QString::fromLatin1(text);
    return {};
}

// Value comes first so that callers can name it explicitly; it cannot be deduced from the return
// type.
template <typename Value, typename Table>
std::optional<Value> valueOf(const Table& table, const QString& text)
{
    for (const auto& [entry, name] : table)
        if (text == QLatin1String(name))
            return entry;
    return std::nullopt;
}

} // namespace

QString cornerText(FullScreenCorner corner) { return textOf(cornerTexts, corner); }

QString widgetText(FullScreenWidget widget) { return textOf(widgetTexts, widget); }

std::optional<FullScreenCorner> cornerFromText(const QString& text)
{
    return valueOf<FullScreenCorner>(cornerTexts, text);
}

std::optional<FullScreenWidget> widgetFromText(const QString& text)
{
    return valueOf<FullScreenWidget>(widgetTexts, text);
}

CornerWidgets loadCornerWidgets(const Defaults& defaults)
{
    const std::optional<QVariantMap> stored = defaults.dictionaryValue(cornerWidgetsKey);
    // A missing entry, or one that is not a dictionary, yields no stored value here and gives the
    // empty map.
    if (!stored)
        return {};
    // One value that is not a text makes the whole dictionary foreign.
    for (const QVariant& value : *stored)
        if (value.typeId() != QMetaType::QString)
            return {};
    CornerWidgets widgets;
    // Distinct keys give distinct corners, so each corner is set at most once. Two corners may
    // still hold the same widget. For example, {"topLeading":"clock","bogus":"clock"} loads as one
    // entry.
    for (auto entry = stored->cbegin(); entry != stored->cend(); ++entry) {
        const std::optional<FullScreenCorner> corner = cornerFromText(entry.key());
        const std::optional<FullScreenWidget> widget = widgetFromText(entry.value().toString());
        if (corner && widget)
            widgets.insert(*corner, *widget);
    }
    return widgets;
}

QVariantMap cornerWidgetsDictionary(const CornerWidgets& widgets)
{
    QVariantMap dictionary;
    // The hash iterates in arbitrary order, but QVariantMap sorts by key, so the stored dictionary
    // comes out the same each time.
    for (auto entry = widgets.cbegin(); entry != widgets.cend(); ++entry)
        dictionary.insert(cornerText(entry.key()), widgetText(entry.value()));
    return dictionary;
}
