#include "FirstFrameTrace.h"

#include "platform/process/DebugLog.h"

#include <QEvent>
#include <QPointer>
#include <QQuickWindow>
#include <QWidget>

namespace FirstFrameTrace {

namespace {

// Removes itself after the first paint of its widget.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, QString what) : QObject(widget), m_what(std::move(what))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            debugLog([this]() -> QString { return m_what + QStringLiteral(": first frame"); });
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QString m_what;
};

} // namespace

void nextFrame(QQuickWindow* window, const QString& what)
{
    if (!window || !debugLogEnabled())
        return;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [what] { debugLog([&what]() -> QString { return what + QStringLiteral(": first frame"); }); },
        Qt::SingleShotConnection);
}

void nextPaint(QWidget* widget, const QString& what)
{
    if (!widget || !debugLogEnabled())
        return;
    // A paint of the widget itself, after its content has been laid out for it.
    new PaintWatch(widget, what);
}

} // namespace FirstFrameTrace
