#pragma once

#include "look/Appearance.h"
#include "radio/Dial.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class PlayerHover;
class PlayerVolumePresenter;
class StationList;

// The dial's name in the title bar, just left of the logo, with a chevron: a
// click opens the dial menu. Shown, and clickable, only while the pointer is
// over the player and the volume bar is folded away (it folds out over the
// same place).
class DialSwitchPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's scene")
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(double nameCap READ nameCap NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool hover READ hover WRITE setHover NOTIFY changed)
    Q_PROPERTY(double labelOpacity READ labelOpacity NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(double height READ height CONSTANT)
    Q_PROPERTY(double fontPoints READ fontPoints CONSTANT)
    Q_PROPERTY(double chevronPoints READ chevronPoints CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(QSizeF hitPadding READ hitPadding CONSTANT)
    Q_PROPERTY(int fadeMilliseconds READ fadeMilliseconds CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(QString chevron READ chevron CONSTANT)

public:
    static constexpr double maxNameWidth = 110;

    DialSwitchPresenter(const StationList& stationList, PlayerHover& hover, PlayerVolumePresenter& volume,
                        std::function<void(QPointF)> openMenu, Appearance& look = Appearance::shared(),
                        QObject* parent = nullptr);

    // The name of the first dial with this id; "Dial" when none has it.
    static QString dialName(const QList<Dial>& dials, const QString& dialID);
    // The name's width at 10.5 pt semibold, rounded up, plus one; at most 110.
    static double capFor(const QString& name);

    QString name() const;
    double nameCap() const { return capFor(name()); }
    bool shown() const;
    bool hover() const { return m_hover; }
    void setHover(bool hover);
    double labelOpacity() const { return m_hover ? 1.0 : 0.65; }
    QColor ink() const;
    static double height() { return 14; }
    static double fontPoints() { return 10.5; }
    static double chevronPoints() { return 7; }
    static double spacing() { return 3; }
    static QSizeF hitPadding();
    static int fadeMilliseconds() { return 200; }
    static QString help() { return QStringLiteral("Switch dials"); }
    static QString chevron() { return QStringLiteral("chevron.down"); }

    // A click at a point of the screen: the dial menu opens there. Nothing while hidden.
    Q_INVOKABLE void open(QPointF globalPosition);

Q_SIGNALS:
    void changed();

private:
    const StationList& m_stationList;
    PlayerHover& m_playerHover;
    PlayerVolumePresenter& m_volume;
    std::function<void(QPointF)> m_openMenu;
    Appearance& m_look;
    bool m_hover = false;
};
