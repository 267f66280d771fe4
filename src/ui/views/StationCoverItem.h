#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "presenters/player/StationCoverPresenter.h"

// One station's cover, as the strip, the now-playing bar and the mini player show
// it: the placeholder's power cover, the picture the station's cover style picks,
// or its initials on the panel gradient, as its presenter says. Cut to a rounded
// rectangle.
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

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    // The saturations a picture is drawn at: 0 (grey) to saturationSteps (as it is).
    static constexpr int saturationSteps = 50;
    static int saturationStep(double saturation);

    void refresh();
    QImage shownPicture();
    // The picture filled and cut to the corners, as a whole cover shows it.
    QImage shownCard();

    QPointer<StationCoverPresenter> m_presenter;
    QString m_stationId;
    double m_saturation = 1;
    double m_cornerRadius = 0;
    QColor m_ink = Qt::black;
    QRectF m_windowRect;
    bool m_fullScreen = false;
    // Read from the presenter at each change, not at each paint.
    QString m_content;
    QString m_initials;
    QImage m_picture;
};
