#include "YieldingWork.h"

#include <glib.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace YieldingWork {

namespace {

pid_t threadId() { return pid_t(::syscall(SYS_gettid)); }

thread_local bool yielded = false;

} // namespace

QThreadPool& pool()
{
    static QThreadPool* const made = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("mivaro.yielding"));
        p->setMaxThreadCount(1);
        BackgroundWork::keepThreads(*p);
        return p;
    }();
    return *made;
}

void yieldOnce()
{
    if (yielded)
        return;
    yielded = true;
    keepSharedPoolsUnniced();
    (void)::setpriority(PRIO_PROCESS, id_t(threadId()), threadNiceness() + extraNiceness);
}

void keepSharedPoolsUnniced()
{
    // GLib takes its shared pools' scheduling from the thread that makes the first
    // one; this makes sure that is no niced thread (made and freed unused).
    g_thread_pool_free(g_thread_pool_new([](gpointer, gpointer) {}, nullptr, 1, FALSE, nullptr), FALSE, TRUE);
}

void makeThreadAhead()
{
    pool().start([] { yieldOnce(); });
}

bool onYieldingThread() { return yielded; }

int threadNiceness()
{
    errno = 0;
    const int niceness = ::getpriority(PRIO_PROCESS, id_t(threadId()));
    return errno == 0 ? niceness : 0;
}

} // namespace YieldingWork
