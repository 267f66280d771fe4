#pragma once

// What this system answers where the application asks which operating-system
// release it runs on. The one such question today is Liquid Glass: the system
// glass material that exists only from macOS 26 on. It never exists here, so the
// views always draw their own light-glass faces; code that depends on the answer
// takes it as a parameter, so both answers stay testable.
namespace SystemVersion {

// Whether the system offers the Liquid Glass material (macOS 26 or later): never here.
inline bool hasLiquidGlass()
{
    return false;
}

} // namespace SystemVersion
