#pragma once
// Tells the player when a link of the game could not be opened (no browser, no handler for its scheme),
// with the link's address, so it can be typed in by hand. It listens to the engine's URL opener.
//
// A caller may try another link when one fails (the social page's web link after its app link); only the
// last link asked for before the next frame counts, so a fallback that opens tells nothing, and one that
// fails names the link that was tried last.
#include <string>

#include "platform/desktop/services/AlertDialog.h"
#include "platform/desktop/services/MainLoopQueue.h"

namespace desktop {

class LinkNotices {
public:
    static constexpr const char* TITLE = "Cannot open the link";
    static constexpr const char* MESSAGE = "The link could not be opened. Its address:\n";
    static constexpr const char* OK = "OK";

    explicit LinkNotices(AlertDialog& alerts);
    /// Stops listening.
    ~LinkNotices();
    LinkNotices(const LinkNotices&) = delete;
    LinkNotices& operator=(const LinkNotices&) = delete;

    /// Listens to the URL opener.
    void start();
    void stop();
    /// Hears one link and its result.
    void report(const std::string& url, bool opened);

private:
    AlertDialog& alerts_;
    bool listening_ = false;
    bool waiting_ = false;  // a check for the next frame is queued
    std::string lastUrl_;
    bool lastOpened_ = true;
    MainLoopQueue queue_;
};

}  // namespace desktop
