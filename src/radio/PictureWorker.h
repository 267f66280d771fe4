#pragma once

#include "platform/time/BackgroundWork.h"

#include <QObject>
#include <QThreadPool>

// Pictures made off the main thread: decoding, scaling and composing covers. One
// thread, so that a thousand mosaics queued at once take turns instead of taking
// every core. Made and used on the main thread.
class PictureWorker {
public:
    PictureWorker();
    // Drops what has not begun and waits for the picture in hand.
    ~PictureWorker();
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;

    // Runs work on the worker, then done(result) on the main thread unless context
    // (an object of the main thread) is gone by then.
    template <typename Work, typename Done>
    void run(QObject* context, Work work, Done done)
    {
        BackgroundWork::runOn(m_pool, context, std::move(work), std::move(done));
    }

private:
    QThreadPool m_pool;
};
