#pragma once
// Runs an application on the desktop: in a window (the default), or headless on a software surface with
// the silent audio driver and a fixed 1/60 s per frame, drawing only the frame that is saved.
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "platform/desktop/HostOptions.h"

namespace desktop {

/// Reads the command line into `options`. Returns -1 to go on, otherwise the exit status: 0 after
/// --help (usage printed), 2 for a bad command line (the reason and the usage printed to stderr).
int readCommandLine(int argc, char** argv, HostOptions& options);

/// Checks that the resource root (--resources, or else the program's folder) holds each of `folders`.
/// Returns -1 to go on, otherwise 2, with one line on stderr naming what is missing.
int checkResources(const HostOptions& options, const std::vector<std::string>& folders);

/// Runs `app` as `options` say and shuts the engine's devices down; returns the exit status (0 when the
/// program ended normally).
int runHost(const HostOptions& options, eng::Application& app);

}  // namespace desktop
