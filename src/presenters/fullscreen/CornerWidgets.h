#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <optional>

class Defaults;

// The four corners of full screen, stored by their texts.
enum class FullScreenCorner { TopLeading, TopTrailing, BottomLeading, BottomTrailing };
// The six corner widgets, stored by their texts.
enum class FullScreenWidget { UpNext, Clock, SleepTimer, Alarm, PlayingOn, Stats };

QString cornerText(FullScreenCorner corner);
QString widgetText(FullScreenWidget widget);
// Exact texts only (case matters); anything else reads as absent.
std::optional<FullScreenCorner> cornerFromText(const QString& text);
std::optional<FullScreenWidget> widgetFromText(const QString& text);

// Which widget sits in which corner; an absent corner is empty.
using CornerWidgets = QHash<FullScreenCorner, FullScreenWidget>;

// The stored form, "fsWidgets": a dictionary of corner text to widget text.
inline const QString cornerWidgetsKey = QStringLiteral("fsWidgets");

// Reads "fsWidgets": absent, not a dictionary, or with any value that is not a text
// gives the empty map; an entry whose key is no corner or whose value is no widget
// is skipped. Nothing is written back.
CornerWidgets loadCornerWidgets(const Defaults& defaults);
// The dictionary "fsWidgets" stores for a map (an empty map is an empty dictionary).
QVariantMap cornerWidgetsDictionary(const CornerWidgets& widgets);
