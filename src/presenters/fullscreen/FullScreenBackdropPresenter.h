#pragma once

#include "BackdropPictures.h"
#include "FullScreenBackdrop.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class Lineup;
class Transition;
class StationArt;
class Tuner;

// Full screen's backdrop for the view: asks the backdrop's state machine for what the
// radio wants shown, and shows its pictures once they are made. A cross-fade runs
// only between finished pictures: while the new one is still being made the old one
// stays on top, so the base colour never flashes through. The view draws `under`
// while `fading` and `over` on top at `overOpacity`, which the presenter moves on the
// shared clock. Main thread only.
class FullScreenBackdropPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by full screen's scene")
    Q_PROPERTY(QImage under READ under NOTIFY picturesChanged)
    Q_PROPERTY(QImage over READ over NOTIFY picturesChanged)
    Q_PROPERTY(bool fading READ fading NOTIFY picturesChanged)
    Q_PROPERTY(double overOpacity READ overOpacity NOTIFY overOpacityChanged)
    Q_PROPERTY(bool showsPicture READ showsPicture NOTIFY picturesChanged)
    Q_PROPERTY(QColor base READ base CONSTANT)

public:
    // The cross-fade's steps a second. Each step repaints the whole screen, the text
    // and widgets over it included, and the backdrop is a dark blur without an edge
    // that moves: at the display's rate a song change cost some 60 full repaints; at
    // this rate it looks the same and costs a third of them.
    static constexpr double fadeStepsPerSecond = 12;

    FullScreenBackdropPresenter(const Lineup& lineup, const Tuner& tuner, const StationArt& art,
                                QObject* parent = nullptr);

    // The area the pictures cover, in points, at this pixel ratio and scale.
    Q_INVOKABLE void setArea(double width, double height, double ratio, double k);
    // The view came on screen (full screen opened): the radio's wish shows at once;
    // from now on it follows.
    Q_INVOKABLE void start();
    // The view went (full screen closed, its view kept): nothing is made for a
    // backdrop nobody sees until it starts again.
    Q_INVOKABLE void stop();

    const QImage& under() const { return m_under; }
    const QImage& over() const { return m_over; }
    bool fading() const { return m_fading; }
    // `over`'s opacity: 0 to 1 over a cross-fade, eased in and out; 1 otherwise.
    double overOpacity() const;
    // A picture shows: it carries the grain (`BackdropPicture::finished`), which the
    // view lays as a layer of its own only over the base before the first picture.
    bool showsPicture() const { return !m_over.isNull(); }
    // What the view shows under the pictures: the base under the shade, as the
    // pictures are made (`BackdropPicture::shaded`).
    static QColor base();
    FullScreenBackdrop& machine() { return m_machine; }

Q_SIGNALS:
    void picturesChanged();
    void overOpacityChanged();

private:
    void follow();
    void compose();
    void fadeEnded();

    const Lineup& m_lineup;
    const Tuner& m_tuner;
    const StationArt& m_art;
    FullScreenBackdrop m_machine;
    BackdropPictures m_pictures;
    QSizeF m_points;
    double m_ratio = 1;
    double m_k = 0;
    bool m_started = false;
    bool m_showFades = false;
    // What shows: the machine's image each picture was made from.
    qint64 m_overSource = -1;
    QImage m_under;
    QImage m_over;
    bool m_fading = false;
    Transition* m_fade;
};
