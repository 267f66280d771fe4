#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class Appearance;
class ThemeColors;
class QColor;
class QPainter;

// The application icon follows the look: the icon style in effect, drawn in the
// user's own colours when the plain sky style meets the Custom theme.
namespace AppIcon {

// A picture the icon can show. Equal by kind and, for a custom picture, by all five values.
struct Picture {
    enum class Kind { Sky, OnAir, Wood, Custom };

    Kind kind = Kind::Sky;
    // Custom only: the two colours as six upper-case hexadecimal digits, their
    // positions in the gradient and whether the first colour is dark.
    QString top;
    QString bottom;
    double start = 0;
    double end = 0;
    bool dark = false;

    static Picture sky() { return {Kind::Sky}; }
    static Picture onAir() { return {Kind::OnAir}; }
    static Picture wood() { return {Kind::Wood}; }
    static Picture custom(const QString& top, const QString& bottom, double start, double end, bool dark)
    {
        return {Kind::Custom, top, bottom, start, end, dark};
    }

    friend bool operator==(const Picture& a, const Picture& b)
    {
        if (a.kind != b.kind)
            return false;
        return a.kind != Kind::Custom
            || (a.top == b.top && a.bottom == b.bottom && a.start == b.start && a.end == b.end && a.dark == b.dark);
    }
};

// The debug log's form: "sky", "onAir", "wood", or
// custom(top: "5B8DEF", bottom: "A1BDF6", start: 0.0, end: 1.0, dark: false).
QString pictureText(const Picture& picture);

// The picture wanted now: the icon style in effect; for sky under the Custom theme
// in effect, the custom picture.
Picture currentPicture(const Appearance& look);
// Every change signal of what currentPicture reads in the look's present state,
// and nothing else: the watcher re-arms on exactly these.
struct TrackedSignals {
    std::vector<void (Appearance::*)()> look;
    std::vector<void (ThemeColors::*)()> colors;
};
TrackedSignals trackedSignals(const Appearance& look);

// The custom picture from the look's Custom colours; dark when the first colour's
// relative luminance is below 0.22.
Picture customPicture(const Appearance& look);

// The picture's image (512 x 512 points, two pixels a point): the shipped artwork
// for sky, onAir and wood; for a custom picture its drawing, null when a colour
// does not parse. The last custom image is kept and returned again for an equal picture.
// Any thread for the shipped pictures (made once and kept); the main thread for a custom one.
QImage image(const Picture& picture);

// Sets the application icon to the current picture, unless it is the one applied
// last and `force` is off; sky shows the bundle icon. Logs "app icon: <picture>".
// Returns whether it applied.
bool apply(bool force);
bool apply(bool force, const Appearance& look);
// apply(false) for the launch, which must not wait for a drawing: a shipped
// picture (onAir, wood: a hundred milliseconds and more to draw the first time) is
// drawn on a worker and set when it is done, unless another picture was applied
// meanwhile; it counts as applied at once. Sky and custom pictures apply now.
void applyAtLaunch(const Appearance& look);
// The picture applied last; none before the first application.
std::optional<Picture> lastApplied();
// Back to the state at process start: nothing applied, nothing cached.
void resetState();

// Draws the custom picture on a painter in the 1024-pixel bitmap's pixels: the
// tile with its shadow, the gradient from `top` at `start` to `bottom` at `end`
// along the diagonal (each colour held beyond its end), and the radio, light on
// a dark tile when `dark`.
void drawAppIconPicture(QPainter& painter, bool dark, const QColor& top, const QColor& bottom, double start,
                        double end);

} // namespace AppIcon

// Keeps the application icon on the current picture: it watches exactly what the
// picture depends on now, and 0.3 s after a change applies the icon once, however
// many changes came in between. Lives as long as its owner keeps it.
class AppIconWatcher : public QObject {
    Q_OBJECT
public:
    explicit AppIconWatcher(Appearance& look, QObject* parent = nullptr);

    // At launch: applies the icon now and starts watching, with no delayed application.
    void start();
    // Whether a delayed application is queued.
    bool pending() const { return m_pending; }

private:
    void track();
    void lookChanged();
    void rearm();

    Appearance& m_look;
    std::vector<QMetaObject::Connection> m_tracking;
    bool m_pending = false;
};
