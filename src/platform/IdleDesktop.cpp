/*
 * Provides a DesktopIdle, made on first use, as the built-in shared IdleDesktop.
 */
#include "IdleDesktop.h"

#include "DesktopIdle.h"

template <>
IdleDesktop& SharedInstance<IdleDesktop>::fallback()
{
    static DesktopIdle desktop;
    return desktop;
}
