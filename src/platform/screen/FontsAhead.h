#pragma once

#include <QFont>
#include <QList>

#include <thread>

// The font configuration and Qt's font database, made ahead. The first text a view
// lays out has Qt read fontconfig's configuration (its XML files) and font caches,
// a fifth of the main thread's work before the player's first frame, then list
// every font into its database and look up the fallbacks of the text's family.
// Read on a thread of its own from the very start, the configuration is in place by
// the time the first text asks for it: fontconfig keeps one configuration per
// process and takes the first one made. The database and the fallbacks, filled on
// a thread once the application is made, are one per process too, and locked while
// they fill: a text that comes first waits for what is left, nothing is done twice.
namespace FontsAhead {

// Starts reading on a thread of its own and returns at once. Once per process; a
// later call does nothing. Any thread.
void start();

// Fills Qt's font database and the fallbacks of `fonts` on a thread of its own,
// once the configuration start() reads is read, as laying out text in each font
// would. The application must exist while it runs, so the filling waits for its
// thread as it goes: it goes before the application. Main thread.
class Filling {
public:
    explicit Filling(QList<QFont> fonts);
    ~Filling();
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

private:
    std::thread m_thread;
};

} // namespace FontsAhead
