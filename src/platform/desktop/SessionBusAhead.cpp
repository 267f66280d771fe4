/*
 * Connects the session bus on a side thread; destruction joins it.
 */
#include "platform/desktop/SessionBusAhead.h"

#include <QDBusConnection>

SessionBusAhead::SessionBusAhead()
    : m_thread([] { QDBusConnection::sessionBus(); })
{
}

SessionBusAhead::~SessionBusAhead()
{
    m_thread.join();
}
