#pragma once

#include "platform/Scheduler.h"

#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <type_traits>

// Pictures made off the main thread: decoding, scaling and composing covers. The
// work takes plain values; its result is posted back to the main thread through the
// scheduler, so virtual time sees it. One thread, so that a thousand mosaics queued
// at once take turns instead of taking every core. Made and used on the main thread.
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
        using Result = std::invoke_result_t<Work&>;
        Scheduler* scheduler = &Scheduler::shared();
        auto token = std::make_shared<InHand>(scheduler);
        m_pool.start([scheduler, token, guard = QPointer<QObject>(context), work = std::move(work),
                      done = std::move(done)]() mutable {
            Result result = work();
            scheduler->post(nullptr, [guard, done = std::move(done), result = std::move(result)]() mutable {
                if (guard)
                    done(std::move(result));
            });
        });
    }

private:
    // Tells the scheduler the work is in hand until the job is done or dropped.
    struct InHand {
        explicit InHand(Scheduler* scheduler);
        ~InHand();
        Scheduler* scheduler;
    };

    QThreadPool m_pool;
};
