#pragma once

#include <QQuickPaintedItem>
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

public:
    explicit TuningScaleItem(QQuickItem* parent = nullptr);
    ~TuningScaleItem() override;

    bool numbers() const;
    void setNumbers(bool numbers);
    TuningScalePresenter* presenter() const { return m_scale; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void numbersChanged();

private:
    void syncTimer();

    TuningScalePresenter* m_scale;
    QTimer m_frames;
};
