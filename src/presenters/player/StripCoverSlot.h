#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One of the station strip's cover slots as a view draws it: the cover it holds, if
// any, where that stands and how it looks. The strip fills its slots in the order of
// its covers. A turn of the dial or the swipe tip's lean moves the covers on every
// frame: a slot then tells only where its cover stands (`placeChanged`), and what it
// shows (`coverChanged`) only when that changed, so a frame re-reads a few numbers.
class StripCoverSlot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the station strip")
    Q_PROPERTY(bool shown READ shown NOTIFY coverChanged)
    Q_PROPERTY(int index READ index NOTIFY coverChanged)
    Q_PROPERTY(QString stationId READ stationId NOTIFY coverChanged)
    Q_PROPERTY(bool isCentre READ isCentre NOTIFY coverChanged)
    Q_PROPERTY(double outlineWidth READ outlineWidth NOTIFY coverChanged)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity NOTIFY coverChanged)
    Q_PROPERTY(double x READ x NOTIFY placeChanged)
    Q_PROPERTY(double y READ y NOTIFY placeChanged)
    Q_PROPERTY(double z READ z NOTIFY placeChanged)
    Q_PROPERTY(double scale READ scale NOTIFY placeChanged)
    Q_PROPERTY(double opacity READ opacity NOTIFY placeChanged)
    Q_PROPERTY(double saturation READ saturation NOTIFY placeChanged)

public:
    // What the slot shows.
    struct Cover {
        bool shown = false;
        int index = 0;        // in the radio's station list
        QString stationId;
        QString content;      // "power", "picture" or "initials"
        QString initials;     // for "initials"
        bool isCentre = false;
        double outlineWidth = 0;
        double shadowOpacity = 0;
        bool operator==(const Cover&) const = default;
    };
    // Where it stands: the centre of the unscaled square, its scale, opacity,
    // saturation and stacking order.
    struct Place {
        double x = 0;
        double y = 0;
        double z = 0;
        double scale = 1;
        double opacity = 0;
        double saturation = 1;
        bool operator==(const Place&) const = default;
    };

    using QObject::QObject;

    const Cover& cover() const { return m_cover; }
    const Place& place() const { return m_place; }
    // Shows a cover there; emits only what changed. Whether anything did.
    bool show(const Cover& cover, const Place& place);

    bool shown() const { return m_cover.shown; }
    int index() const { return m_cover.index; }
    QString stationId() const { return m_cover.stationId; }
    bool isCentre() const { return m_cover.isCentre; }
    double outlineWidth() const { return m_cover.outlineWidth; }
    double shadowOpacity() const { return m_cover.shadowOpacity; }
    double x() const { return m_place.x; }
    double y() const { return m_place.y; }
    double z() const { return m_place.z; }
    double scale() const { return m_place.scale; }
    double opacity() const { return m_place.opacity; }
    double saturation() const { return m_place.saturation; }

Q_SIGNALS:
    void coverChanged();
    void placeChanged();

private:
    Cover m_cover;
    Place m_place;
};
