// A level being played, for scripts/measure-memory: the tutorial's map played by its script to its end
// (or the walk round a lone block for 20 s), each frame drawn on a 1136 x 640 software surface as a player
// would see it, on SDL's silent drivers, with saves in a scratch folder. Peak memory is what is measured,
// so the program does nothing else.
//
//   play_level [--lone-block]
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "LevelScripts.h"
#include "engine/app/Director.h"
#include "engine/render/SdlRenderer.h"

int main(int argc, char** argv) {
    const bool lone = argc > 1 && std::string(argv[1]) == "--lone-block";
    if (argc > 2 || (argc == 2 && !lone)) {
        std::fprintf(stderr, "usage: %s [--lone-block]\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string scratch = (std::filesystem::temp_directory_path() / "wrimble-play-XXXXXX").string();
    if (mkdtemp(scratch.data())) setenv("XDG_DATA_HOME", scratch.c_str(), 1);
    LevelReplay::setupResources(WRIMBLE_RESOURCE_ROOT);

    int status = 0;
    {
        const int level = lone ? levelbench::LONE_BLOCK : levelbench::TUTORIAL;
        std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createHeadless(1136, 640);
        std::unique_ptr<LevelReplay> replay = levelbench::makeLevel(level);
        if (!renderer || !replay) {
            std::fprintf(stderr, "play_level: the level could not be built (content missing?)\n");
            status = 1;
        } else {
            eng::Director::getInstance()->setRenderer(renderer.get());
            for (int32_t f = 0; f < levelbench::runLength(level); ++f) {
                replay->step();
                eng::Director::getInstance()->drawScene();
            }
            eng::Director::getInstance()->setRenderer(nullptr);
            std::fprintf(stderr, "play_level: %d frames of %s played\n", replay->getFrame(),
                         lone ? "the lone block" : "the tutorial");
        }
        replay.reset();
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return status;
}
