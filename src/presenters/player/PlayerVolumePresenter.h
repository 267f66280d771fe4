#pragma once

#include "look/Appearance.h"
#include "platform/time/Scheduler.h"

#include <QColor>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

class MusicVolume;
class PlayerHover;

// The title bar's speaker key and the bar that folds out of it to drag Music's volume.
namespace VolumeLook {

inline constexpr double symbolSize = 9.5;
inline constexpr double keySize = 14;
inline constexpr double thinBar = 6;
inline constexpr double heldBar = 8;
inline constexpr double grabHeight = 24;
inline constexpr double grooveOpacity = 0.2;
// The bar stands this far right of the speaker key's left edge, plus the gap.
inline constexpr double barShift = 14;
inline constexpr double foldDelay = 0.35;
inline constexpr double openSeconds = 0.22;
inline constexpr double foldSeconds = 0.18;
inline constexpr double thicknessSeconds = 0.12;
inline constexpr double hoverSeconds = 0.2;

QString speakerSymbol(double level);
QString speakerHelp(double level);
double barThickness(bool dragging);
// The filled part never gets shorter than the bar is thick, so a low level is a dot.
double fillWidth(double level, double track, double thickness);
double fillOpacity(double level);
// The level under the pointer at x along the bar, kept within 0...1.
double levelAt(double x, double track);
// Until Music's volume is known the control is drawn at half strength.
double controlOpacity(bool known);
double barLeft(double gap);

// What a change of the pointer or drag asks of the bar.
enum class FoldStep { Open, FoldLater, Nothing };
FoldStep foldStep(bool overSpeaker, bool overBar, bool dragging, bool barOpen);

} // namespace VolumeLook

// Presents the speaker key and its bar: Music's volume, the pointer over the key and
// the bar, and whether the bar is out (view state, kept here).
class PlayerVolumePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's scene")
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(double level READ level NOTIFY changed)
    Q_PROPERTY(double opacity READ opacity NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool barOpen READ barOpen NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
    Q_PROPERTY(double barThickness READ barThickness NOTIFY changed)
    Q_PROPERTY(double fillWidth READ fillWidth NOTIFY changed)
    Q_PROPERTY(double fillOpacity READ fillOpacity NOTIFY changed)
    Q_PROPERTY(double track READ track CONSTANT)
    Q_PROPERTY(double barLeft READ barLeft CONSTANT)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(QColor groove READ groove NOTIFY changed)
    Q_PROPERTY(double keySize READ keySize CONSTANT)
    Q_PROPERTY(double symbolSize READ symbolSize CONSTANT)
    Q_PROPERTY(double grabHeight READ grabHeight CONSTANT)
    Q_PROPERTY(double barShift READ barShift CONSTANT)
    Q_PROPERTY(int openMilliseconds READ openMilliseconds CONSTANT)
    Q_PROPERTY(int foldMilliseconds READ foldMilliseconds CONSTANT)
    Q_PROPERTY(int thicknessMilliseconds READ thicknessMilliseconds CONSTANT)
    Q_PROPERTY(int hoverMilliseconds READ hoverMilliseconds CONSTANT)
    Q_PROPERTY(QSizeF speakerHitPadding READ speakerHitPadding CONSTANT)
    Q_PROPERTY(QString barHelp READ barHelp CONSTANT)

public:
    PlayerVolumePresenter(PlayerHover& hover, MusicVolume& volume, Appearance& look = Appearance::shared(),
                          double track = 56, double gap = 5, QObject* parent = nullptr);
    ~PlayerVolumePresenter() override;

    QString symbol() const;
    QString help() const;
    double level() const;
    double opacity() const;
    // Visible and taking the pointer only while the pointer is over the player.
    bool shown() const;
    bool barOpen() const;
    bool dragging() const { return m_dragging; }
    double barThickness() const { return VolumeLook::barThickness(m_dragging); }
    double fillWidth() const;
    double fillOpacity() const;
    double track() const { return m_track; }
    double barLeft() const { return VolumeLook::barLeft(m_gap); }
    QColor ink() const;
    QColor groove() const;
    bool foldPending() const { return m_fold != 0; }
    static double keySize() { return VolumeLook::keySize; }
    static double symbolSize() { return VolumeLook::symbolSize; }
    static double grabHeight() { return VolumeLook::grabHeight; }
    static double barShift() { return VolumeLook::barShift; }
    static int openMilliseconds() { return milliseconds(VolumeLook::openSeconds); }
    static int foldMilliseconds() { return milliseconds(VolumeLook::foldSeconds); }
    static int thicknessMilliseconds() { return milliseconds(VolumeLook::thicknessSeconds); }
    static int hoverMilliseconds() { return milliseconds(VolumeLook::hoverSeconds); }
    // The speaker key's reach beyond its edges: width = h, height = v.
    static QSizeF speakerHitPadding();
    static QString barHelp() { return QStringLiteral("Volume"); }

    Q_INVOKABLE void pressSpeaker();
    Q_INVOKABLE void setOverSpeaker(bool over);
    // The bar takes the pointer only while it is out.
    Q_INVOKABLE void setOverBar(bool over);
    // x along the bar, in its own coordinates; a plain click counts.
    Q_INVOKABLE void dragTo(double x);
    Q_INVOKABLE void endDrag();
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();

Q_SIGNALS:
    void changed();

private:
    static int milliseconds(double seconds);
    void setBarOpen(bool open);
    void scheduleFold();
    void cancelFold();
    void playerHoverChanged();

    PlayerHover& m_hover;
    MusicVolume& m_volume;
    Appearance& m_look;
    double m_track;
    double m_gap;
    bool m_overSpeaker = false;
    bool m_overBar = false;
    bool m_dragging = false;
    bool m_barOpen = false;
    TimerId m_fold = 0;
};
