#pragma once

#include "platform/time/Scheduler.h"

#include <QPointer>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>

// One worker thread that runs the Music work one piece at a time: normal work
// before low, first in first out within a priority. Results come back on the
// main thread through the scheduler.
class MusicQueue {
public:
    enum class Priority { Normal, Low };

    explicit MusicQueue(const QString& threadName = QStringLiteral("mivaro.music"));
    // Stops, then waits for the work in hand.
    ~MusicQueue();
    MusicQueue(const MusicQueue&) = delete;
    MusicQueue& operator=(const MusicQueue&) = delete;

    // The queue the Music bridge uses.
    static MusicQueue& shared();

    // Takes no more work and drops what is queued; the work in hand runs to its end.
    void stop();
    // Stops, then waits for the work in hand. The program calls it before its end,
    // while what that work may use (the defaults, the scheduler) still exists.
    void finish();

    // Holds the work back, queued in its order, while a hold lasts. The first script
    // the simulated Music app runs starts its library's load (the demo's covers drawn
    // and encoded, a large library parsed): the launch holds Music's work until the
    // panel's first frame is on screen, so that no script's load shares the cores
    // with the frame's own threads. Any thread.
    class Hold {
    public:
        explicit Hold(MusicQueue& queue);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        MusicQueue& m_queue;
    };

    // Runs work on the queue's thread.
    void run(Priority priority, std::function<void()> work);

    // Runs work on the queue's thread, then done(result) on the main thread, unless
    // context (an object of the main thread) is gone by then.
    template <typename Work, typename Done>
    void run(Priority priority, QObject* context, Work work, Done done)
    {
        using Result = std::invoke_result_t<Work&>;
        Scheduler* scheduler = &Scheduler::shared();
        QPointer<QObject> guard(context);
        enqueue(priority, scheduler,
                [scheduler, guard, work = std::move(work), done = std::move(done)]() mutable {
                    if constexpr (std::is_void_v<Result>) {
                        work();
                        scheduler->post(nullptr, [guard, done = std::move(done)]() mutable {
                            if (guard)
                                done();
                        });
                    } else {
                        Result result = work();
                        scheduler->post(nullptr, [guard, done = std::move(done),
                                                  result = std::move(result)]() mutable {
                            if (guard)
                                done(std::move(result));
                        });
                    }
                });
    }

private:
    struct Job {
        Scheduler* scheduler;  // where its result goes
        std::function<void()> work;
    };

    void enqueue(Priority priority, Scheduler* scheduler, std::function<void()> work);
    void runJobs();
    // Under the lock: lets the queued work run unless it is held.
    void beginWork();

    std::mutex m_mutex;
    std::condition_variable m_hasWork;
    std::deque<Job> m_normal;
    std::deque<Job> m_low;
    // While the queue has work queued or in hand, this scheduler counts it as active.
    Scheduler* m_activeFor = nullptr;
    bool m_stopping = false;
    int m_holds = 0;
    QString m_threadName;
    std::thread m_thread;
};
