#pragma once

#include "music/ArtworkSearch.h"
#include "platform/time/Scheduler.h"

#include <QImage>
#include <QList>
#include <QString>

// A web artwork search that holds every search until the test answers it.
class HeldSearch final : public ArtworkSearch {
public:
    struct Call {
        QString title;
        QString artist;
        Completion completion;
    };
    void searchArtwork(const QString& title, const QString& artist, Completion completion) override
    {
        calls.append(Call{title, artist, std::move(completion)});
    }
    // As the real search does: through the main thread's queue.
    void answer(qsizetype call, const QImage& image)
    {
        Scheduler::shared().post(nullptr, [completion = calls.at(call).completion, image] { completion(image); });
    }
    QList<Call> calls;
};
