#pragma once

#include <functional>
#include <memory>

// Runs the registered benchmarks in a private world: temporary XDG folders, an
// application object (unless one exists) and a defaults store in them, so nothing touches the user's
// files. `setUp` runs once the world stands; what it returns lives until the
// benchmarks are done.
int runBenchmarks(int argc, char** argv, const std::function<std::shared_ptr<void>()>& setUp = {});
