#pragma once

// Runs Mivaro: makes the application, runs its event loop, returns the exit code.
int runProgram(int argc, char** argv);
