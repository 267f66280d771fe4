#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>
#include <QString>

class QQuickItem;
class QQuickWindow;

// A look inside a window for the screenshot tools: the rectangle of each named item
// on show, in window pixels, one line each ("path x y width height opacity scale",
// the path naming the item's named ancestors, the opacity as drawn, the scale the
// item's own). While the
// environment names a file (MIVARO_ITEM_TREE), the file is written whole shortly
// after each frame, so it matches what a screenshot taken at rest shows.
class ItemTreeReport final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* fileVariable = "MIVARO_ITEM_TREE";
    // How long after a frame the file is written, so a burst of frames writes once.
    static constexpr double settleSeconds = 0.15;

    static QString text(const QQuickItem* root);
    // Follows the window's frames while the environment asks for it; else nothing.
    static void attachIfAsked(QQuickWindow* window);

private:
    ItemTreeReport(QQuickWindow* window, QString path);
    ~ItemTreeReport() override;
    void write();

    QQuickWindow* m_window;
    QString m_path;
    TimerId m_pending = 0;
};
