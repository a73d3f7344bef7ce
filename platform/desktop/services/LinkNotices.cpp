/*
 * Turns the URL opener's results into one delayed notice, which goes out only when the last result
 * before the delayed check is a failure.
 */
#include "platform/desktop/services/LinkNotices.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace desktop {

LinkNotices::LinkNotices(AlertDialog& alerts) : alerts_(alerts) {}

LinkNotices::~LinkNotices() {
    stop();
}

void LinkNotices::start() {
    listening_ = true;
    eng::setUrlOpenReport([this](const std::string& url, bool opened) { report(url, opened); });
}

void LinkNotices::stop() {
    if (!listening_) return;
    listening_ = false;
    eng::setUrlOpenReport(nullptr);
}

void LinkNotices::report(const std::string& url, bool opened) {
    // Kept even while a check is queued: that check reads these members when it runs, so the
    // latest result replaces earlier ones.
    lastUrl_ = url;
    lastOpened_ = opened;
    if (waiting_) return;
    waiting_ = true;
    queue_.later(0, [this] {
        waiting_ = false;
        if (lastOpened_) return;
        eng::platformLog(eng::LogLevel::Warn, "desktop", "the link could not be opened: %s",
                         lastUrl_.c_str());
        alerts_.notify({TITLE, MESSAGE + lastUrl_, "", OK, ""});
    });
}

}  // namespace desktop
