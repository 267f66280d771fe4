/*
 * Maps the corner and widget enumerations to their stored texts, titles and traits through two
 * constexpr tables indexed by enumeration value. It also reads and writes the corner-to-widget map
 * kept under the defaults key. A lookup by enumeration indexes a table directly, and a lookup by
 * text walks it. Loading checks the stored dictionary and drops unknown entries. The writer emits
 * only texts from the tables, so a saved map reads back the same.
 */
#include "CornerWidgets.h"

#include "platform/files/Defaults.h"

#include <array>

namespace {

struct CornerEntry {
    FullScreenCorner corner;
    const char* text;
    const char* title;
};

// Rows must stay in enumeration order. The static_assert below checks this at compile time.
constexpr std::array<CornerEntry, 4> cornerTable{{
    {FullScreenCorner::TopLeading, "topLeading", "Top Left"},
    {FullScreenCorner::TopTrailing, "topTrailing", "Top Right"},
    {FullScreenCorner::BottomLeading, "bottomLeading", "Bottom Left"},
    {FullScreenCorner::BottomTrailing, "bottomTrailing", "Bottom Right"},
}};

// The key overloads let the generic helpers below read either table.
constexpr FullScreenCorner key(const CornerEntry& entry) { return entry.corner; }

struct WidgetEntry {
    FullScreenWidget widget;
    const char* text;
    const char* title;
    const char* symbol;
    const char* summary;
    bool clickable;
};

constexpr std::array<WidgetEntry, 6> widgetTable{{
    {FullScreenWidget::UpNext, "upNext", "Up Next", "list.bullet", "The next songs on this station", false},
    {FullScreenWidget::Clock, "clock", "Clock", "clock", "The time and the date", false},
    {FullScreenWidget::SleepTimer, "sleepTimer", "Sleep Timer", "moon.zzz",
     "Shows while a timer runs. Click to start or stop one", true},
    {FullScreenWidget::Alarm, "alarm", "Next Alarm", "alarm",
     "Shows while an alarm is set. Click to turn it on or off", true},
    {FullScreenWidget::PlayingOn, "playingOn", "Playing On", "airplay.audio",
     "The speakers playing right now, this computer too. Click to pick others", true},
    {FullScreenWidget::Stats, "stats", "Stats", "chart.bar.xaxis",
     "How much you listened. Click 7D, 1M or All to switch", true},
}};

constexpr FullScreenWidget key(const WidgetEntry& entry) { return entry.widget; }

// Each table is indexed by its enumeration.
template <typename Table>
constexpr bool inEnumerationOrder(const Table& table)
{
    // For example, a BottomLeading row placed at index 1 fails this check and stops compilation.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (std::size_t(key(table[i])) != i)
            return false;
    return true;
}

static_assert(inEnumerationOrder(cornerTable) && inEnumerationOrder(widgetTable));

const CornerEntry& entryOf(FullScreenCorner corner)
{
    // Direct indexing relies on the ordering check, and the argument must be one of the declared
    // enumerators.
    return cornerTable[std::size_t(corner)];
}

const WidgetEntry& entryOf(FullScreenWidget widget)
{
    return widgetTable[std::size_t(widget)];
}

template <typename Value, typename Table>
std::optional<Value> valueOf(const Table& table, const QString& text)
{
    // A linear scan with an exact, case-sensitive match. For example, "Clock" misses the "clock"
    // row and yields nullopt.
    for (const auto& entry : table)
        if (text == QLatin1String(entry.text))
            return key(entry);
    return std::nullopt;
}

} // namespace

QString cornerText(FullScreenCorner corner) { return QString::fromLatin1(entryOf(corner).text); }
QString widgetText(FullScreenWidget widget) { return QString::fromLatin1(entryOf(widget).text); }

std::optional<FullScreenCorner> cornerFromText(const QString& text)
{
    return valueOf<FullScreenCorner>(cornerTable, text);
}

std::optional<FullScreenWidget> widgetFromText(const QString& text)
{
    return valueOf<FullScreenWidget>(widgetTable, text);
}

QString cornerTitle(FullScreenCorner corner) { return QString::fromLatin1(entryOf(corner).title); }

bool cornerIsTop(FullScreenCorner corner)
{
    return corner == FullScreenCorner::TopLeading || corner == FullScreenCorner::TopTrailing;
}

bool cornerIsTrailing(FullScreenCorner corner)
{
    return corner == FullScreenCorner::TopTrailing || corner == FullScreenCorner::BottomTrailing;
}

QString widgetTitle(FullScreenWidget widget) { return QString::fromLatin1(entryOf(widget).title); }
QString widgetSymbol(FullScreenWidget widget) { return QString::fromLatin1(entryOf(widget).symbol); }
QString widgetSummary(FullScreenWidget widget) { return QString::fromLatin1(entryOf(widget).summary); }
bool widgetIsClickable(FullScreenWidget widget) { return entryOf(widget).clickable; }

std::optional<FullScreenCorner> cornerOfWidget(const CornerWidgets& widgets, FullScreenWidget widget)
{
    // Corners are walked in allCorners order, so a widget held twice resolves to the earlier
    // corner.
    for (FullScreenCorner corner : allCorners) {
        const auto placed = widgets.constFind(corner);
        if (placed != widgets.cend() && *placed == widget)
            return corner;
    }
    return std::nullopt;
}

bool hasLiveWidgets(const CornerWidgets& widgets, bool editing)
{
    // Only the bottom corners count: a widget in a top corner alone needs no room at the bottom.
    return editing || widgets.contains(FullScreenCorner::BottomLeading)
        || widgets.contains(FullScreenCorner::BottomTrailing);
}

CornerWidgets loadCornerWidgets(const Defaults& defaults)
{
    const std::optional<QVariantMap> stored = defaults.dictionaryValue(cornerWidgetsKey);
    // No stored dictionary gives the empty map.
    if (!stored)
        return {};
    // One value that is not a text makes the whole dictionary foreign.
    for (const QVariant& value : *stored)
        if (value.typeId() != QMetaType::QString)
            return {};
    // Past the type check, an entry is kept only if both of its texts parse. For example,
    // {"topLeading":"clock","middle":"clock"} keeps only the first entry.
    CornerWidgets widgets;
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
    // Every key and value comes from the tables, so loadCornerWidgets reads this back to the same
    // map.
    for (auto entry = widgets.cbegin(); entry != widgets.cend(); ++entry)
        dictionary.insert(cornerText(entry.key()), widgetText(entry.value()));
    return dictionary;
}
