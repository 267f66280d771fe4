#pragma once

#include "BackdropPictures.h"
#include "FullScreenBackdrop.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class Lineup;
class StationArt;
class Tuner;

// Full screen's backdrop for the view: asks the backdrop's state machine for what the
// radio wants shown, and shows its pictures once they are made. A cross-fade runs
// only between finished pictures: while the new one is still being made the old one
// stays on top, so the base colour never flashes through. The view draws `under`
// while `fading`, `over` on top, and runs the fade when told. Main thread only.
class FullScreenBackdropPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by full screen's scene")
    Q_PROPERTY(QImage under READ under NOTIFY picturesChanged)
    Q_PROPERTY(QImage over READ over NOTIFY picturesChanged)
    Q_PROPERTY(bool fading READ fading NOTIFY picturesChanged)
    Q_PROPERTY(bool showsPicture READ showsPicture NOTIFY picturesChanged)
    Q_PROPERTY(QColor base READ base CONSTANT)
    Q_PROPERTY(int fadeMilliseconds READ fadeMilliseconds CONSTANT)

public:
    FullScreenBackdropPresenter(const Lineup& lineup, const Tuner& tuner, const StationArt& art,
                                QObject* parent = nullptr);

    // The area the pictures cover, in points, at this pixel ratio and scale.
    Q_INVOKABLE void setArea(double width, double height, double ratio, double k);
    // The view came on screen: the radio's wish shows at once; from now on it follows.
    Q_INVOKABLE void start();
    // The view went: nothing is made for a backdrop nobody sees until it starts again.
    Q_INVOKABLE void stop();
    // The view's fade ran to its end.
    Q_INVOKABLE void fadeDone();

    const QImage& under() const { return m_under; }
    const QImage& over() const { return m_over; }
    bool fading() const { return m_fading; }
    // A picture shows: it carries the grain (`BackdropPicture::finished`), which the
    // view lays as a layer of its own only over the base before the first picture.
    bool showsPicture() const { return !m_over.isNull(); }
    // What the view shows under the pictures: the base under the shade, as the
    // pictures are made (`BackdropPicture::shaded`).
    static QColor base();
    static int fadeMilliseconds();
    FullScreenBackdrop& machine() { return m_machine; }

Q_SIGNALS:
    void picturesChanged();
    // `over` is new: the view fades it in from nothing.
    void fadeIn();
    // `over` is new: the view shows it at once.
    void jump();

private:
    void follow();
    void compose();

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
};
