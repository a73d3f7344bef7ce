#pragma once
// The game's application: the engine hands it the start, the trip to the background and the return.
//
// At the start it sets up the view, the design resolution (320 points high, or 512 wide on screens
// narrower than 3:2; both even), the skin folder with its content scale by the frame width, and the file
// search paths, then opens the intro through the game's scene director.
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Types.h"

class ApplicationHost : public eng::Application {
public:
    /// Name of the view made when the engine has none.
    static constexpr const char* VIEW_NAME = "Quenlow";
    /// Frame size of that view, in pixels.
    static constexpr float DEFAULT_FRAME_WIDTH = 1136;
    static constexpr float DEFAULT_FRAME_HEIGHT = 640;

    /// One skin folder: where its images are and the content scale they are drawn at.
    struct Resource {
        std::string folder;
        float contentScale = 1;
    };

    /// The design size for a frame of `frame` pixels.
    static eng::Size computeDesignSize(eng::Size frame);
    /// The skin folder for a frame `frameWidth` pixels wide.
    static Resource chooseResource(float frameWidth);
    /// The file search paths that go with a skin folder, in lookup order.
    static std::vector<std::string> searchPathsFor(const std::string& skinFolder);
    /// The design size set at start-up (480 x 320 before it).
    static eng::Size getDesignSize();

    ApplicationHost() = default;
    ~ApplicationHost() override = default;

    /// Colour 8/8/8/8, depth 24, stencil 8.
    void initGLContextAttrs() override;
    /// The start: view, statistics off, 1/60 s frames, design resolution, skin and search paths, then the
    /// intro.
    bool applicationDidFinishLaunching() override;
    /// Stops the animation loop, then lets the director pause the scene and the music.
    void applicationDidEnterBackground() override;
    /// Starts the animation loop again, then lets the director resume.
    void applicationWillEnterForeground() override;
};
