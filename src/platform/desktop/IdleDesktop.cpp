/*
 * Supplies a DesktopIdle on the default screen saver service as the shared IdleDesktop.
 */
#include "platform/desktop/IdleDesktop.h"

#include "platform/desktop/DesktopIdle.h"

template <>
IdleDesktop& SharedInstance<IdleDesktop>::fallback()
{
    static DesktopIdle desktop;
    return desktop;
}
