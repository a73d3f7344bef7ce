#pragma once
// Opening a link in the desktop's browser or handler application.
//
// The link is handed to the opener program ("xdg-open" by default) as its one and only argument; no shell
// is involved, so nothing in the link (spaces, quotes, ";", "$(...)") can change what is run. openURL waits
// a short while (one second by default) for the opener to finish: an opener that exits with status 0, or
// that is still running when the wait ends (it has started a browser and stays with it), counts as opened;
// one that fails to start or exits with another status (xdg-open does so when no application handles the
// link's scheme) counts as not opened, so the caller can try another link. The wait blocks the caller.
// What the opener prints is not the program's to show: its output goes nowhere. A report function, when
// set, hears every link asked for and whether it opened, so the platform can tell the player.
#include <chrono>
#include <functional>
#include <string>

namespace eng {

/// Opens `url`; returns whether it could be opened (see above). An empty link, a link that starts with '-'
/// (it would read as an option of the opener) or one with a NUL byte is refused and gives false.
bool openURL(const std::string& url);

/// Sets the opener program: a name looked up in PATH, or a path. An empty name restores "xdg-open".
void setUrlOpenerProgram(const std::string& program);
/// Sets how long openURL waits for the opener to finish (at least 0). The default is one second.
void setUrlOpenerTimeout(std::chrono::milliseconds wait);
/// Sets the function told of every openURL with its link and its result (empty: none is told).
void setUrlOpenReport(std::function<void(const std::string& url, bool opened)> report);

}  // namespace eng
