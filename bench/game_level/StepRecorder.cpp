/*
 * Sends every wrapped Step call on to Box2D, adding its duration and count to running totals and,
 * for one chosen world, keeping its arguments. All of it lives in one shared state with no
 * locking. A recording runs record, then nextFrame after each frame, then takeFrames; the timing
 * totals run on regardless until resetTiming.
 */
#include "StepRecorder.h"

#include <chrono>

// The linker's names for Box2D's own b2World::Step and for the stand-in that the game's calls reach
// (-Wl,--wrap=_ZN7b2World4StepEfii); a member function takes its object as the first argument.
extern "C" void __real__ZN7b2World4StepEfii(b2World* world, float timeStep, int32 velocityIterations,
                                            int32 positionIterations);

extern "C" void __wrap__ZN7b2World4StepEfii(b2World* world, float timeStep, int32 velocityIterations,
                                            int32 positionIterations) {
    StepRecorder::step(world, timeStep, velocityIterations, positionIterations);
}

namespace {

struct State {
    const b2World* recorded = nullptr;
    std::vector<FrameSteps> frames;
    int64_t nanoseconds = 0;
    int64_t calls = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

// Discards any earlier recording. The world is only compared by address, never dereferenced here.
void StepRecorder::record(const b2World* world) {
    state().recorded = world;
    state().frames.assign(1, FrameSteps());
}

void StepRecorder::stopRecording() {
    state().recorded = nullptr;
}

void StepRecorder::nextFrame() {
    if (state().recorded) state().frames.emplace_back();
}

// Drops the frame still open: record and two nextFrame calls leave three entries, and two are
// returned.
std::vector<FrameSteps> StepRecorder::takeFrames() {
    std::vector<FrameSteps> frames = std::move(state().frames);
    // A moved-from vector has unspecified contents; clearing it makes the empty check in step
    // reliable.
    state().frames.clear();
    // The last frame is the one opened after the last close.
    if (!frames.empty()) frames.pop_back();
    return frames;
}

int64_t StepRecorder::stepNanoseconds() {
    return state().nanoseconds;
}

int64_t StepRecorder::stepCount() {
    return state().calls;
}

void StepRecorder::resetTiming() {
    state().nanoseconds = 0;
    state().calls = 0;
}

void StepRecorder::step(b2World* world, float timeStep, int32 velocityIterations, int32 positionIterations) {
    State& s = state();
    if (world == s.recorded && !s.frames.empty())
        s.frames.back().push_back(StepCall{timeStep, velocityIterations, positionIterations});
    // The clock starts after the call is stored, so the vector's growth is not counted as Box2D
    // time.
    const auto start = std::chrono::steady_clock::now();
    __real__ZN7b2World4StepEfii(world, timeStep, velocityIterations, positionIterations);
    s.nanoseconds +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
            .count();
    ++s.calls;
}
