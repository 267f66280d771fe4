#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "presenters/player/TuningScalePresenter.h"

// The small radio dial drawn while a station tunes. It asks its presenter for a
// new needle position about sixty times a second while it is visible and motion is
// not reduced; the wander starts again each time the dial becomes visible.
class TuningScaleItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TuningScale)
    Q_PROPERTY(bool numbers READ numbers WRITE setNumbers NOTIFY numbersChanged)
    Q_PROPERTY(TuningScalePresenter* presenter READ presenter CONSTANT)
    // The theme's ink and accent unless set.
    Q_PROPERTY(QColor ink READ ink WRITE setInk NOTIFY colorsChanged)
    Q_PROPERTY(QColor needle READ needle WRITE setNeedle NOTIFY colorsChanged)

public:
    explicit TuningScaleItem(QQuickItem* parent = nullptr);
    ~TuningScaleItem() override;

    bool numbers() const;
    void setNumbers(bool numbers);
    TuningScalePresenter* presenter() const { return m_scale; }
    QColor ink() const { return m_ink; }
    void setInk(const QColor& ink);
    QColor needle() const { return m_needle; }
    void setNeedle(const QColor& needle);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void numbersChanged();
    void colorsChanged();

private:
    // What the needle's glow is made of: the same numbers give the same layer.
    struct Glow {
        QSizeF needle;
        double radius = 0;
        double blur = 0;
        double ratio = 0;
        QColor colour;
        bool operator==(const Glow&) const = default;
    };
    // The needle blurred on a layer of its own, the needle 2 × blur in from its edges.
    static QImage glowLayer(const Glow& glow);
    void syncTimer();

    TuningScalePresenter* m_scale;
    QColor m_ink;
    QColor m_needle;
    QTimer m_frames;
    Glow m_glow;
    QImage m_glowImage;
};
