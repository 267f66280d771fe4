#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One ready-made shortcut: what it is called, its symbol, the sentences that run
// it and the mivaroctl command that does the same. In the phrases the token
// "${APP}" stands for the application's name and "${STATION}" for a station's.
struct AppShortcut {
    QString intent;   // the action's method on the bus ("TuneStation")
    QString title;
    QString symbol;   // a name of the symbol table
    QStringList phrases;
    QString command;  // as typed in a terminal

    bool operator==(const AppShortcut&) const = default;
};

// The application's shortcuts as other programs are offered them, and the refresh
// of the station names that their phrases name. Main thread only.
class MivaroShortcuts final : public QObject {
    Q_OBJECT

public:
    static inline const QString appToken = QStringLiteral("${APP}");
    static inline const QString stationToken = QStringLiteral("${STATION}");

    // The seven shortcuts, in order: tune, play, stop, next, previous, random, sleep.
    static QList<AppShortcut> appShortcuts();

    // Tells whoever offers the stations to other programs that the station list
    // changed (its names, dials or stations). The station list calls it after
    // every rebuild.
    static void updateAppShortcutParameters();

    // The one instance that carries the notice.
    static MivaroShortcuts& shared();

Q_SIGNALS:
    void parametersChanged();

private:
    MivaroShortcuts() = default;
};
