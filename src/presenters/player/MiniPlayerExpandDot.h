#pragma once

#include <QColor>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Appearance;
class PlayerHover;

// The mini player's green window dot, drawn over the cover: hovering shows its
// symbol; a click asks for the full player.
class MiniPlayerExpandDot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the mini player")
    Q_PROPERTY(QColor fill READ fill CONSTANT)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(double symbolSize READ symbolSize CONSTANT)
    Q_PROPERTY(QSizeF hitPadding READ hitPadding CONSTANT)
    Q_PROPERTY(double diameter READ diameter CONSTANT)
    Q_PROPERTY(QColor outline READ outline NOTIFY lookChanged)
    Q_PROPERTY(double outlineWidth READ outlineWidth NOTIFY lookChanged)
    Q_PROPERTY(bool symbolShown READ symbolShown NOTIFY symbolShownChanged)

public:
    // `expand` asks for the full player.
    MiniPlayerExpandDot(PlayerHover& hover, std::function<void()> expand, Appearance& look,
                        QObject* parent = nullptr);

    QColor fill() const { return QColor(0x28, 0xC8, 0x40); }
    QString symbol() const { return QStringLiteral("plus"); }
    QString help() const { return tr("Expand to the full player"); }
    double symbolSize() const;
    // Its reach beyond its edges, wider than the panel's dots: width = h, height = v.
    static QSizeF hitPadding();
    // A window dot like the panel's.
    static double diameter();
    QColor outline() const;
    double outlineWidth() const;
    bool symbolShown() const;

    Q_INVOKABLE void setHovered(bool hovered);
    Q_INVOKABLE void activate();

Q_SIGNALS:
    void symbolShownChanged();
    void lookChanged();

private:
    PlayerHover& m_hover;
    std::function<void()> m_expand;
    Appearance& m_look;
};
