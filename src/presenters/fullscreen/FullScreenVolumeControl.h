#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class FullScreenState;
class MusicVolume;

// Full screen's volume: the speaker button that mutes and the slider of Music's
// volume in the bottom bar, read anew whenever the controls come back. Lengths are
// design numbers; the view multiplies them by k.
class FullScreenVolumeControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by full screen's bar")
    Q_PROPERTY(QString speakerSymbol READ speakerSymbol NOTIFY changed)
    Q_PROPERTY(QString muteHelp READ muteHelp NOTIFY changed)
    Q_PROPERTY(double level READ level NOTIFY changed)
    Q_PROPERTY(double opacity READ opacity NOTIFY changed)
    Q_PROPERTY(QString help READ help CONSTANT)

public:
    static constexpr double sliderWidth = 150;

    // `scale` is the bar's k at the moment of asking.
    FullScreenVolumeControl(MusicVolume& volume, FullScreenState& state, std::function<double()> scale,
                            QObject* parent = nullptr);

    QString speakerSymbol() const;
    QString muteHelp() const;
    double level() const;
    double opacity() const;
    static QString help() { return QStringLiteral("Volume (↑ ↓)"); }

    Q_INVOKABLE void toggleMute();
    // The pointer at x in the slider's own frame (150k wide): the level there, kept
    // within 0...1, and the controls stay up. Nothing at k = 0 or for a non-number.
    Q_INVOKABLE void drag(double x);

Q_SIGNALS:
    void changed();

private:
    MusicVolume& m_volume;
    FullScreenState& m_state;
    std::function<double()> m_scale;
};
