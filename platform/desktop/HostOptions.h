#pragma once
// The desktop host's command line:
//   --size WxH            frame size in pixels (default 1136x640)
//   --headless            no window: a software surface and the silent audio driver
//   --frames N            run N frames, then end (required when headless)
//   --save-frame FILE     write the last frame as a PNG (headless only)
//   --resources DIR       resource root (default: the folder of the binary)
//   --alert-answer A      the button headless runs press on native alerts: positive (default), negative
//                         or other
//   --verbose             also print the log's debug lines ("D/...")
//   --help                print the usage
#include <string>
#include <vector>

#include "platform/desktop/services/AlertAnswer.h"

namespace desktop {

struct HostOptions {
    int width = 1136;
    int height = 640;
    bool headless = false;
    int frames = 0;  // 0: until the window closes or the game ends
    std::string saveFrame;
    std::string resources;
    AlertAnswer alertAnswer = AlertAnswer::Positive;
    bool verbose = false;
    bool help = false;
};

/// Reads `args` (the arguments after the program name) into `options`. False for a bad command line, with
/// `error` saying what is wrong.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error);

/// The usage text printed by --help and after a bad command line.
std::string hostUsage(const std::string& program);

}  // namespace desktop
