#pragma once
// A small scene of the engine for the desktop host to run until the game's own application takes its
// place: a colour layer in the game's turquoise and two sprites on the move.
#include "engine/app/Application.h"

namespace desktop {

class SampleApp : public eng::Application {
public:
    /// Makes a headless view when the host gave none, sets the design resolution (320 points high, the
    /// width following the frame's aspect) and shows the scene.
    bool applicationDidFinishLaunching() override;
    /// Stops the frames while the window is away.
    void applicationDidEnterBackground() override;
    /// Frames resume.
    void applicationWillEnterForeground() override;

    /// The layer's colour.
    static constexpr unsigned char kRed = 87, kGreen = 213, kBlue = 201;
};

}  // namespace desktop
