#include "platform/time/BackgroundWork.h"

namespace BackgroundWork {

QThreadPool& pool()
{
    // Destroyed at exit after the jobs in hand end, as Qt's global pool is.
    static QThreadPool made;
    static const bool setUp = [] {
        made.setObjectName(QStringLiteral("mivaro.work"));
        keepThreads(made);
        return true;
    }();
    Q_UNUSED(setUp);
    return made;
}

} // namespace BackgroundWork
