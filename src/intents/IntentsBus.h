#pragma once

// The actions' bus interface as Mivaro serves it and mivaroctl calls it: names,
// error names, the texts of the errors, and the station record. Qt Core and
// Qt D-Bus only, so that mivaroctl builds from this header alone.

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace IntentsBus {

// The bus name that SingleInstance owns; the service answers on it.
inline const QString serviceName = QStringLiteral("com.tolvanhurst.mivaro");
inline const QString objectPath = QStringLiteral("/Intents");
inline const QString interfaceName = QStringLiteral("com.tolvanhurst.mivaro.Intents");

inline const QString notRunningError = QStringLiteral("com.tolvanhurst.mivaro.Error.NotRunning");
inline const QString noStationError = QStringLiteral("com.tolvanhurst.mivaro.Error.NoStation");
inline const QString invalidArgumentError = QStringLiteral("com.tolvanhurst.mivaro.Error.InvalidArgument");

inline const QString notRunningText = QStringLiteral("Mivaro isn't ready yet. Try again in a moment.");
inline const QString noStationText = QStringLiteral("That station isn't on any of your dials.");
inline const QString minutesText = QStringLiteral("Choose between 1 and 240 minutes.");
inline const QString longTextText = QStringLiteral("A station's name or id is at most 4096 characters long.");
inline const QString longIdListText = QStringLiteral("Ask for at most as many ids as there are stations.");

// The settings pages that OpenSettings and `mivaroctl settings` name, in the
// sidebar's order: the settings window's own names for them, which it takes from here.
inline const QStringList settingsPages{
    QStringLiteral("general"),  QStringLiteral("stations"),  QStringLiteral("dials"),
    QStringLiteral("stats"),    QStringLiteral("sleep"),     QStringLiteral("sound"),
    QStringLiteral("keyboard"), QStringLiteral("shortcuts"), QStringLiteral("look"),
    QStringLiteral("menuBar"),  QStringLiteral("fullScreen"),
};

// The longest station text or id taken from outside: far beyond any real name, and
// short enough that matching it against every station stays quick.
constexpr qsizetype longestText = 4096;

// The sleep timer's range and default, in minutes.
constexpr int minMinutes = 1;
constexpr int maxMinutes = 240;
constexpr int defaultMinutes = 30;

} // namespace IntentsBus

// One station as the queries answer it: (sss) on the bus. The artist is empty
// for playlist stations.
struct StationRecord {
    QString id;
    QString name;
    QString artist;

    bool operator==(const StationRecord&) const = default;
};
Q_DECLARE_METATYPE(StationRecord)

inline QDBusArgument& operator<<(QDBusArgument& argument, const StationRecord& record)
{
    argument.beginStructure();
    argument << record.id << record.name << record.artist;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument& operator>>(const QDBusArgument& argument, StationRecord& record)
{
    argument.beginStructure();
    argument >> record.id >> record.name >> record.artist;
    argument.endStructure();
    return argument;
}
