#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

class Defaults;

// The four corners of full screen, stored by their texts.
enum class FullScreenCorner { TopLeading, TopTrailing, BottomLeading, BottomTrailing };
// The six corner widgets, stored by their texts.
enum class FullScreenWidget { UpNext, Clock, SleepTimer, Alarm, PlayingOn, Stats };

// Every corner, in the order of every walk over them (the first free corner is the
// first of these); every widget, in the order of the editor's tiles.
inline constexpr std::array<FullScreenCorner, 4> allCorners{
    FullScreenCorner::TopLeading, FullScreenCorner::TopTrailing, FullScreenCorner::BottomLeading,
    FullScreenCorner::BottomTrailing};
inline constexpr std::array<FullScreenWidget, 6> allWidgets{
    FullScreenWidget::UpNext, FullScreenWidget::Clock,     FullScreenWidget::SleepTimer,
    FullScreenWidget::Alarm,  FullScreenWidget::PlayingOn, FullScreenWidget::Stats};

QString cornerText(FullScreenCorner corner);
QString widgetText(FullScreenWidget widget);
// Exact texts only (case matters); anything else reads as absent.
std::optional<FullScreenCorner> cornerFromText(const QString& text);
std::optional<FullScreenWidget> widgetFromText(const QString& text);

// "Top Left", …; lower-cased inside a sentence.
QString cornerTitle(FullScreenCorner corner);
bool cornerIsTop(FullScreenCorner corner);
// A trailing corner aligns its widget's content to the right edge.
bool cornerIsTrailing(FullScreenCorner corner);

// "Next Alarm", …
QString widgetTitle(FullScreenWidget widget);
// The symbol of the widget's tile, a name of the symbol table.
QString widgetSymbol(FullScreenWidget widget);
// One line on what the widget shows and does: the tile's help.
QString widgetSummary(FullScreenWidget widget);
// Whether the widget acts on a click (the sleep timer, alarm, Playing On and stats
// widgets); Up Next and the clock only show.
bool widgetIsClickable(FullScreenWidget widget);

// Which widget sits in which corner; an absent corner is empty.
using CornerWidgets = QHash<FullScreenCorner, FullScreenWidget>;

// The corner that holds the widget, the first in corner order when a hand-written
// map holds it twice; none when no corner has it.
std::optional<FullScreenCorner> cornerOfWidget(const CornerWidgets& widgets, FullScreenWidget widget);
// Whether full screen makes room for widgets at the bottom: while editing, or with
// a widget in a bottom corner (a clock too).
bool hasLiveWidgets(const CornerWidgets& widgets, bool editing);

// The stored form, "fsWidgets": a dictionary of corner text to widget text.
inline const QString cornerWidgetsKey = QStringLiteral("fsWidgets");

// Reads "fsWidgets": absent, not a dictionary, or with any value that is not a text
// gives the empty map; an entry whose key is no corner or whose value is no widget
// is skipped. Nothing is written back.
CornerWidgets loadCornerWidgets(const Defaults& defaults);
// The dictionary "fsWidgets" stores for a map (an empty map is an empty dictionary).
QVariantMap cornerWidgetsDictionary(const CornerWidgets& widgets);
