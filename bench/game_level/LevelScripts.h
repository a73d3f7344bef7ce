#pragma once
// The two levels the level benchmarks and play_level run, with their scripts: the tutorial's map played
// as the tutorial plays it (a ferry, twenty steps, the finish), and a larva walking round a lone block
// with a step request every half second (never ends).
#include <memory>
#include <vector>

#include "LevelReplay.h"

namespace levelbench {

constexpr int TUTORIAL = 0;
constexpr int LONE_BLOCK = 1;

// The tutorial's script: a block move every second from 0.5 s, taps 0.33 s after a move.
inline const std::vector<double> TUTORIAL_TAPS = {0.83,  1.83,  2.83,  4.83,  5.83,  6.83,  7.83,
                                                  8.33,  8.83,  9.33,  12.83, 13.83, 14.83, 16.83,
                                                  17.83, 18.83, 19.33, 19.83, 20.33, 20.83};
constexpr double TUTORIAL_LENGTH = 22.0;

inline std::unique_ptr<LevelReplay> makeLevel(int level) {
    auto replay = std::make_unique<LevelReplay>();
    if (level == TUTORIAL) {
        if (!replay->build("m_000.xml", true)) return nullptr;
        for (double t : TUTORIAL_TAPS) replay->tapAt(LevelReplay::frameAt(t));
        for (int m = 0; m < 24; ++m) replay->tickAt(LevelReplay::frameAt(0.5 + m));
    } else {
        if (!replay->build("test/t_lone.xml")) return nullptr;
        // Far more requests than any run takes.
        for (int i = 0; i < 40000; ++i) replay->tapAt(LevelReplay::frameAt(1.0 + 0.5 * i));
    }
    return replay;
}

// Frames of one run of the level: the tutorial's script to its end; 20 s of the walk round the block.
inline int32_t runLength(int level) {
    return LevelReplay::frameAt(level == TUTORIAL ? TUTORIAL_LENGTH : 20.0);
}

}  // namespace levelbench
