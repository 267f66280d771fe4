/*
 * Lets the user pick a colour from a frozen still of the screens on X11. start() grabs a pixmap of
 * each screen first, then opens one frameless, topmost StillWindow per still, which shows it with
 * a magnifier at the pointer. Every window reports through a callback to finish(), which closes
 * all windows before handing the answer on. cancel() closes them without answering. Drawing the
 * lens and reading a click share one point-to-pixel mapping, pixelAt.
 */
#include "platform/screen/ScreenStillSampler.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRasterWindow>
#include <QScreen>

#include <cmath>
#include <functional>

namespace {

// The magnifier: a square of 11 x 11 pixels of the still, each drawn 10 points wide.
constexpr int lensPixels = 11;
constexpr int lensZoom = 10;

// One screen's still, full screen and opaque, above everything.
class StillWindow : public QRasterWindow {
public:
    StillWindow(QScreen* screen, QPixmap still, std::function<void(std::optional<SampledColor>)> answer)
        : m_still(std::move(still))
        , m_image(m_still.toImage())
        , m_answer(std::move(answer))
    {
        setScreen(screen);
        setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);
        setGeometry(screen->geometry());
        setCursor(Qt::CrossCursor);
    }

protected:
    void exposeEvent(QExposeEvent* event) override
    {
        QRasterWindow::exposeEvent(event);
        // Activation and both grabs happen on the first expose only, once the window shows; later
        // exposes just repaint.
        if (isExposed() && !m_grabbed) {
            m_grabbed = true;
            requestActivate();
            setKeyboardGrabEnabled(true);
            setMouseGrabEnabled(true);
        }
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The still is scaled to the window's logical size; with a device pixel ratio above 1 the
        // pixmap holds more pixels than the window has points.
        painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(size())), m_still, QRectF(m_still.rect()));
        // The pointer starts at (-1, -1), so there is no lens until the first move.
        if (m_pointer.x() < 0)
            return;
        // The pixels around the pointer, enlarged, beside it; the centre pixel framed.
        const QPoint centre = pixelAt(m_pointer);
        // A square centred on the pointer's pixel: for centre (100, 50) it spans x 95 to 105 and y
        // 45 to 55.
        const QRect source(centre.x() - lensPixels / 2, centre.y() - lensPixels / 2, lensPixels, lensPixels);
        const double side = lensPixels * lensZoom;
        QPointF origin = m_pointer + QPointF(16, 16);
        // The lens sits 16 points below and right of the pointer and flips to the other side on an
        // axis where it would run past the window: at x = 1900 in a 1920-wide window, 1916 + 110 >
        // 1920, so it starts at 1900 - 16 - 110 = 1774.
        if (origin.x() + side > width())
            origin.setX(m_pointer.x() - 16 - side);
        if (origin.y() + side > height())
            origin.setY(m_pointer.y() - 16 - side);
        const QRectF lens(origin, QSizeF(side, side));
        painter.fillRect(lens, Qt::black);
        painter.drawImage(lens, m_image, QRectF(source));
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRect(lens);
        // The centre cell lies 5 cells (50 points) in, one cell wide, framed black outside and
        // white inside so it shows on any colour.
        const QRectF middle(origin.x() + (lensPixels / 2) * lensZoom, origin.y() + (lensPixels / 2) * lensZoom,
                            lensZoom, lensZoom);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(middle.adjusted(-1, -1, 1, 1));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(middle);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_pointer = event->position();
        update();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // Any other button ends the pick with none.
        if (event->button() != Qt::LeftButton) {
            m_answer(std::nullopt);
            return;
        }
        const QPoint pixel = pixelAt(event->position());
        // A point that maps outside the image, such as one on the far edge, answers none.
        if (!m_image.rect().contains(pixel)) {
            m_answer(std::nullopt);
            return;
        }
        const QColor colour = m_image.pixelColor(pixel).toRgb();
        // The still holds 8-bit channels: exactly n / 255.
        m_answer(SampledColor{colour.red() / 255.0, colour.green() / 255.0, colour.blue() / 255.0});
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Other keys are ignored.
        if (event->key() == Qt::Key_Escape)
            m_answer(std::nullopt);
    }

private:
    // The still's pixel under a point of the window.
    QPoint pixelAt(QPointF point) const
    {
        // A 3840-pixel-wide still in a 1920-point window gives sx = 2, so x = 10.7 maps to pixel
        // 21. A zero-size window falls back to a ratio of 1.
        const double sx = width() > 0 ? double(m_image.width()) / width() : 1;
        const double sy = height() > 0 ? double(m_image.height()) / height() : 1;
        return QPoint(int(std::floor(point.x() * sx)), int(std::floor(point.y() * sy)));
    }

    QPixmap m_still;
    QImage m_image;
    std::function<void(std::optional<SampledColor>)> m_answer;
    QPointF m_pointer{-1, -1};
    bool m_grabbed = false;
};

} // namespace

ScreenStillSampler::ScreenStillSampler() = default;

ScreenStillSampler::~ScreenStillSampler()
{
    closeWindows();
}

bool ScreenStillSampler::available()
{
    // Qt names its X11 platform plugin "xcb".
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void ScreenStillSampler::start(Done done)
{
    // A start while one is running, or one with no callback, is ignored.
    if (m_done || !done)
        return;
    m_done = std::move(done);
    if (!available()) {
        finish(std::nullopt);
        return;
    }
    // Every still before any window shows: a grab taken later would read the windows.
    QList<std::pair<QScreen*, QPixmap>> stills;
    for (QScreen* screen : QGuiApplication::screens()) {
        QPixmap still = screen->grabWindow(0);
        // Screens whose grab fails are left out; if none is left, start answers none.
        if (!still.isNull())
            stills.append({screen, still});
    }
    if (stills.isEmpty()) {
        finish(std::nullopt);
        return;
    }
    for (auto& [screen, still] : stills) {
        // Whichever window answers first ends the pick: finish drops m_done and closes the other
        // windows, so a later answer reaches no one.
        auto* window = new StillWindow(screen, still, [this](std::optional<SampledColor> colour) {
            finish(colour);
        });
        m_windows.append(window);
        window->show();
    }
}

void ScreenStillSampler::cancel()
{
    // Cleared first, so no answer can follow.
    m_done = nullptr;
    closeWindows();
}

QList<QWindow*> ScreenStillSampler::windows() const
{
    QList<QWindow*> out;
    // Windows already destroyed leave null pointers, which are skipped.
    for (const QPointer<QWindow>& window : m_windows) {
        if (window)
            out.append(window);
    }
    return out;
}

void ScreenStillSampler::closeWindows()
{
    for (const QPointer<QWindow>& window : std::as_const(m_windows)) {
        if (window) {
            window->hide();
            // It may be reporting the click that ends it.
            window->deleteLater();
        }
    }
    m_windows.clear();
}

void ScreenStillSampler::finish(std::optional<SampledColor> colour)
{
    // The windows close before the answer is handed on, so nothing is left to do after the
    // receiver runs.
    closeWindows();
    // The last act: the receiver may destroy this sampler.
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(colour);
}
