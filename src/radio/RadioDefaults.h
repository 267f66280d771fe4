#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The radio's keys in the user defaults, and the typed reads they need beyond
// what Defaults offers.
namespace RadioDefaults {

inline const QString stations = QStringLiteral("stations");
inline const QString dial = QStringLiteral("dial");
inline const QString dials = QStringLiteral("dials");
inline const QString shuffleStations = QStringLiteral("shuffleStations");
inline const QString stationNames = QStringLiteral("stationNames");
inline const QString lastStation = QStringLiteral("lastStation");
// True while the stored stations were picked on the demo library that stands in for
// a music folder: the first load of a library of the user's own picks anew.
inline const QString demoStations = QStringLiteral("demoStations");

// An array whose every element is text; anything else (absent, another type, an
// array holding a number) reads as absent, as a string-array read does on macOS.
std::optional<QStringList> texts(const QString& key);
// A dictionary whose every value is text; anything else reads as absent.
std::optional<QHash<QString, QString>> textMap(const QString& key);

void setTexts(const QString& key, const QStringList& values);
void setTextMap(const QString& key, const QHash<QString, QString>& values);

} // namespace RadioDefaults
