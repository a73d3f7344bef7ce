#pragma once
// Work handed to the engine's main loop: one-shots on the engine's global scheduler, so the desktop's
// platform side reports to the game from the loop's timer processing, as a phone's platform side reports
// on the game's thread, and never from inside the game's own call.
#include <cstddef>
#include <functional>
#include <set>
#include <string>

#include "engine/core/Ref.h"

namespace desktop {

class MainLoopQueue : public eng::Ref {
public:
    MainLoopQueue() = default;
    /// Drops the work still waiting.
    ~MainLoopQueue() override;
    MainLoopQueue(const MainLoopQueue&) = delete;
    MainLoopQueue& operator=(const MainLoopQueue&) = delete;

    /// Runs `work` once on the main loop, `delay` seconds from now (0: in the next frame). Returns the key
    /// of the work, for cancel.
    std::string later(float delay, std::function<void()> work);
    /// Drops one piece of waiting work; an unknown key is ignored.
    void cancel(const std::string& key);
    /// Drops every piece of waiting work.
    void cancelAll();
    /// Whether `key` still waits.
    bool isWaiting(const std::string& key) const { return waiting_.count(key) != 0; }

private:
    unsigned counter_ = 0;
    std::set<std::string> waiting_;
};

}  // namespace desktop
