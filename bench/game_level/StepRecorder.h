#pragma once
// Every b2World::Step the game's code makes, seen from outside: the benchmark is linked with
// -Wl,--wrap for Box2D's Step, so each call of the game's (the map layer's sub-steps, its whole-frame
// step, any step an update makes) passes through StepRecorder on its way to Box2D. The recorder times
// the calls and, while recording, keeps them (time step and iterations) frame by frame, so that a bare
// world can be stepped with exactly the same calls.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

/// One b2World::Step as the game made it.
struct StepCall {
    float timeStep = 0;
    int32 velocityIterations = 0;
    int32 positionIterations = 0;
};

/// The calls of one frame, in order.
using FrameSteps = std::vector<StepCall>;

class StepRecorder {
public:
    /// Starts keeping the calls made on `world` (others are only timed), from a new empty frame on.
    static void record(const b2World* world);
    /// Stops keeping calls.
    static void stopRecording();
    /// Closes the frame being recorded and starts the next one.
    static void nextFrame();
    /// The frames recorded, the last one closed by nextFrame.
    static std::vector<FrameSteps> takeFrames();

    /// Nanoseconds spent inside Box2D's Step since the last reset, and the number of calls.
    static int64_t stepNanoseconds();
    static int64_t stepCount();
    static void resetTiming();

    /// Called by the wrapper for every Step the game makes; runs Box2D's own.
    static void step(b2World* world, float timeStep, int32 velocityIterations, int32 positionIterations);

    StepRecorder() = delete;
};
