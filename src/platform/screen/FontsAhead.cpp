#include "platform/screen/FontsAhead.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>

namespace FontsAhead {

namespace {

// Ready once the configuration is read; invalid before start().
std::shared_future<void> configurationRead;

} // namespace

void start()
{
    static std::once_flag started;
    std::call_once(started, [] {
        auto read = std::make_shared<std::promise<void>>();
        configurationRead = read->get_future().share();
        // Detached: nothing waits for it but a filling. Should the text need the
        // configuration first, fontconfig reads it there as it would have, and
        // keeps one of the two.
        std::thread([read] {
            FcInit();
            read->set_value();
        }).detach();
    });
}

Filling::Filling(QList<QFont> fonts)
    : m_thread([fonts = std::move(fonts), read = configurationRead] {
        // After the configuration, not beside it: listing the fonts would read a
        // second one.
        if (read.valid())
            read.wait();
        QFontDatabase::families();
        // Each font's engine is this thread's own, but the fallbacks it looks up, by
        // its family's name or for a character it lacks (few text fonts have "⌘"),
        // are the process's.
        for (const QFont& font : fonts)
            QFontMetricsF(font).horizontalAdvance(QStringLiteral("\u2318"));
    })
{
}

Filling::~Filling()
{
    m_thread.join();
}

} // namespace FontsAhead
