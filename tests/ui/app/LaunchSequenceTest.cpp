/*
 * Tests LaunchSequence: steps of the BeforeFirstFrame phase run within start(), and
 * AfterFirstFrame steps wait for firstFrameShown() or for frameWait to pass. After that, they run
 * one step per event-loop turn, or all at once after finish(). VirtualTime drives the scheduler,
 * so advance() decides when queued work runs. Each case builds a fresh Launch.
 */
#include "platform/time/Scheduler.h"
#include "platform/time/VirtualTime.h"
#include "ui/app/LaunchSequence.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace launch_sequence_test {

using Phase = LaunchSequence::Phase;

// Two steps the first frame waits for and two it does not, added interleaved.
// "later" posts a task of its own (a click taken in meanwhile), so the trace
// shows whether the next step waited for a turn of the event loop.
struct Launch {
    Launch()
    {
        // Installed before start(), so anything the sequence schedules uses virtual time.
        time.install();
        sequence.add("panel", Phase::BeforeFirstFrame, [this] { trace << QStringLiteral("panel"); });
        sequence.add("later", Phase::AfterFirstFrame, [this] {
            trace << QStringLiteral("later");
            // The posted click lands between "later" and "last" only if the sequence yields a turn
            // between the two steps.
            Scheduler::shared().post(&context, [this] { trace << QStringLiteral("click"); });
        });
        sequence.add("show", Phase::BeforeFirstFrame, [this] { trace << QStringLiteral("show"); });
        sequence.add("last", Phase::AfterFirstFrame, [this] {
            trace << QStringLiteral("last");
            // Set by a case before the frame, so finish() is called from within the final step.
            if (finishFromLastStep)
                sequence.finish();
        });
        sequence.start();
    }

    // Declared first, so it is destroyed after the sequence and the context.
    VirtualTime time;
    QObject context;
    LaunchSequence sequence;
    QStringList trace;
    bool finishFromLastStep = false;
};

TEST(LaunchSequenceTest, TheFrameWaitsOnlyForItsStepsAndTheRestFollowsOneStepPerTurn)
{
    const QStringList beforeFrame{QStringLiteral("panel"), QStringLiteral("show")};
    const QStringList stepByStep = beforeFrame + QStringList{QStringLiteral("later"), QStringLiteral("click"),
                                                             QStringLiteral("last")};
    // Here "click" comes last because finish() runs the remaining steps without yielding to the
    // posted task.
    const QStringList inOneGo = beforeFrame + QStringList{QStringLiteral("later"), QStringLiteral("last"),
                                                          QStringLiteral("click")};
    struct Case {
        const char* name;
        std::function<void(Launch&)> then;
        QStringList trace;
        bool finished;
    };
    const Case cases[] = {
        {"no frame yet, the wait not over", [](Launch& l) { l.time.advance(LaunchSequence::frameWait - 0.1); },
         beforeFrame, false},
        {"the first frame",
         [](Launch& l) {
             l.sequence.firstFrameShown();
             // Advancing by zero runs what is already due without moving time.
             l.time.advance(0);
         },
         stepByStep, true},
        {"no frame, the wait over", [](Launch& l) { l.time.advance(LaunchSequence::frameWait); }, stepByStep, true},
        {"a command before the frame, then the frame",
         [](Launch& l) {
             // finish() before the frame still runs the rest in one go once the frame arrives.
             l.sequence.finish();
             l.sequence.firstFrameShown();
             l.time.advance(LaunchSequence::frameWait * 2);
         },
         inOneGo, true},
        {"a command during the last step",
         [](Launch& l) {
             l.finishFromLastStep = true;
             l.sequence.firstFrameShown();
             l.time.advance(LaunchSequence::frameWait * 2);
         },
         stepByStep, true},
        {"a frame, then a command halfway",
         [](Launch& l) {
             l.sequence.firstFrameShown();
             l.sequence.finish();
             l.time.advance(LaunchSequence::frameWait * 2);
         },
         inOneGo, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto launch = std::make_unique<Launch>();
        // start() alone has run just the two BeforeFirstFrame steps.
        EXPECT_EQ(launch->trace, beforeFrame) << "at start";
        c.then(*launch);
        EXPECT_EQ(launch->trace, c.trace);
        EXPECT_EQ(launch->sequence.finished(), c.finished);
        QStringList steps = launch->trace;
        // ran() lists only steps, so the posted click is dropped before comparing.
        steps.removeAll(QStringLiteral("click"));
        EXPECT_EQ(launch->sequence.ran(), steps);
    }
}

} // namespace launch_sequence_test
