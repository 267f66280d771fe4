#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A named set of stations; only the current dial's stations are on the player.
struct Dial {
    QString id;  // a UUID text, never changed
    QString name;
    QStringList stations;  // station ids in dial order
    // The station last tuned while this dial was current.
    std::optional<QString> last;

    bool operator==(const Dial&) const = default;
};

// A fresh dial id: a UUID in upper case, without braces.
QString newDialID();

// The stored form: a JSON array of {"id", "name", "stations", "last"?}.
QByteArray dialsJSON(const QList<Dial>& dials);
// Absent when the data is no array of dial objects: a required member missing or
// of the wrong type spoils the whole array. Unknown members are ignored.
std::optional<QList<Dial>> dialsFromJSON(const QByteArray& data);

// The stored dials, or when there are none to read (absent, unreadable, empty),
// one dial "Main" holding the single station list of earlier versions. Writes nothing.
QList<Dial> loadDials();
