#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "presenters/player/CoverCards.h"
#include "presenters/player/ShownCover.h"
#include "presenters/player/StationCoverPresenter.h"

// One station's cover, as the strip, the now-playing bar and the mini player show
// it: the placeholder's power cover, the picture the station's cover style picks,
// or its initials on the panel gradient, as its presenter says. Cut to a rounded
// rectangle; the strip's covers also draw their edge and the centre cover's shadow in
// the same picture (a cover moving on every frame of the swipe tip's lean is then one
// copy, not three layers). A picture is drawn by copying its card, made off the main
// thread at the item's pixels (`ShownCover`, `CoverCards`): painting never scales a
// picture, nor waits for the threads that do.
class StationCoverItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(StationCover)
    Q_PROPERTY(StationCoverPresenter* presenter READ presenter WRITE setPresenter NOTIFY changed)
    Q_PROPERTY(QString stationId READ stationId WRITE setStationId NOTIFY changed)
    Q_PROPERTY(double saturation READ saturation WRITE setSaturation NOTIFY changed)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink WRITE setInk NOTIFY changed)
    // Where the cover may show, in its own coordinates, cut to the corner radius:
    // a cover sliding through a window shows only its part inside. Empty: all of it.
    Q_PROPERTY(QRectF windowRect READ windowRect WRITE setWindowRect NOTIFY changed)
    // Full screen's look, in every theme: the paper gradient and Classic's ink under the
    // initials, Classic's ink under the power symbol, both at 0.24 of the side.
    Q_PROPERTY(bool fullScreen READ fullScreen WRITE setFullScreen NOTIFY changed)
    // The edge, drawn inside the cover's rounded rectangle; none at width 0.
    Q_PROPERTY(QColor edgeColor READ edgeColor WRITE setEdgeColor NOTIFY changed)
    Q_PROPERTY(double edgeWidth READ edgeWidth WRITE setEdgeWidth NOTIFY changed)
    // A hard shadow of the cover's shape, shadowOffset points right and down: the item
    // is that much wider and taller than the cover, with or without a shadow showing.
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY changed)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity WRITE setShadowOpacity NOTIFY changed)
    Q_PROPERTY(double shadowOffset READ shadowOffset WRITE setShadowOffset NOTIFY changed)
    // The size the cover is laid out for when the item shows it smaller or larger (the
    // strip's side covers): it is then drawn at the item's size, its picture's card made
    // at that size and kept, so a frame copies it rather than scaling it. Empty: the
    // item's size.
    Q_PROPERTY(QSizeF fullSize READ fullSize WRITE setFullSize NOTIFY changed)
    // What shows: "power", "picture" or "initials".
    Q_PROPERTY(QString content READ content NOTIFY changed)

public:
    explicit StationCoverItem(QQuickItem* parent = nullptr);

    StationCoverPresenter* presenter() const { return m_presenter; }
    void setPresenter(StationCoverPresenter* presenter);
    QString stationId() const { return m_stationId; }
    void setStationId(const QString& id);
    double saturation() const { return m_saturation; }
    void setSaturation(double saturation);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    QColor ink() const { return m_ink; }
    void setInk(const QColor& ink);
    QString content() const { return m_content; }
    QRectF windowRect() const { return m_windowRect; }
    void setWindowRect(const QRectF& rect);
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool fullScreen);
    static constexpr double fullScreenLetterShare = 0.24;
    QColor edgeColor() const { return m_edge.color; }
    void setEdgeColor(const QColor& color);
    double edgeWidth() const { return m_edge.width; }
    void setEdgeWidth(double width);
    QColor shadowColor() const { return m_shadow.color; }
    void setShadowColor(const QColor& color);
    double shadowOpacity() const { return m_shadow.opacity; }
    void setShadowOpacity(double opacity);
    double shadowOffset() const { return m_shadow.offset; }
    void setShadowOffset(double offset);
    QSizeF fullSize() const { return m_fullSize; }
    void setFullSize(const QSizeF& size);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    struct Edge {
        QColor color = Qt::transparent;
        double width = 0;
    };
    struct Shadow {
        QColor color = Qt::transparent;
        double opacity = 0;
        double offset = 0;
    };

    void refresh();
    // The cover's look as a card drawn at `drawn` pixels: whole (cut to its corners,
    // with its edge and shadow), or the picture alone for a cover shown through a window.
    CoverCard cardLook(QSize drawn, double ratio, bool whole) const;
    // The cover that is not a picture (the power cover, the initials) drawn at the
    // item's pixels, kept until what it shows or its size changes.
    QImage layoutCard(const ShownCover::Shown& shown, QSize drawn, double ratio);
    // The whole cover in its layout's coordinates: shadow, content, edge; a picture's
    // card is copied over the layout, which the painter maps to the card's own pixels.
    // `symbolRatio`: device pixels per layout point, at which the power symbol is made.
    void paintLayout(QPainter& painter, const ShownCover::Shown& shown, double symbolRatio);
    // What the cover shows changed (not its size): drawn anew.
    void redraw();
    // The size the cover is laid out in: fullSize, else the item's.
    QSizeF layoutSize() const;
    // Where the cover stands in its layout: all of it but the shadow's offset.
    QRectF coverRect() const;
    // Sets a field of the edge or shadow; a change repaints.
    template <typename T>
    void assign(T& field, const T& value);

    QPointer<StationCoverPresenter> m_presenter;
    QString m_stationId;
    double m_saturation = 1;
    double m_cornerRadius = 0;
    QColor m_ink = Qt::black;
    QRectF m_windowRect;
    bool m_fullScreen = false;
    Edge m_edge;
    Shadow m_shadow;
    QSizeF m_fullSize;
    QImage m_layoutCard;
    ShownCover::Shown m_layoutShown;
    // Read from the presenter at each change, not at each paint.
    QString m_content;
    ShownCover m_shown;
};
