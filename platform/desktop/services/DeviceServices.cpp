/*
 * Serves vibration, version, document folder and sharing for the desktop. Sharing is the involved
 * part: it picks a free number, copies the picture and writes the text under that number, and
 * gathers a reason for each part that fails instead of stopping. The log, the player's notice and
 * the recorded share are then made from what was actually kept.
 */
#include "platform/desktop/services/DeviceServices.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace desktop {
namespace {

constexpr const char* TAG = "desktop";
namespace fs = std::filesystem;

// The first free share number in `folder`.
int nextShareNumber(const fs::path& folder) {
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "share_%03d", n);
        std::error_code ec;
        if (!fs::exists(folder / (std::string(name) + ".png"), ec) &&
            !fs::exists(folder / (std::string(name) + ".txt"), ec))
            return n;
    }
}

// Writes `bytes` to `path`; on failure removes what was written and returns the reason ("" when written).
std::string writeWhole(const fs::path& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return std::strerror(errno);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Taken at once, since the calls that follow may overwrite errno. The file is closed in either
    // case, and the first error is the one reported.
    int error = ok ? 0 : errno;
    // A full disk may only show when the buffer goes out.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) return "";
    std::error_code ec;
    fs::remove(path, ec);
    return std::strerror(error);
}

// Copies the file `from` to `to` as writeWhole writes.
std::string copyWhole(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    std::ostringstream bytes;
    // Reads the whole source before the target is opened. An empty source also counts as
    // unreadable, because inserting no characters sets the stream's failbit.
    if (!(in && bytes << in.rdbuf())) return "\"" + from.string() + "\" cannot be read";
    return writeWhole(to, bytes.str());
}

}  // namespace

DeviceServices::DeviceServices(AlertDialog& alerts) : alerts_(alerts) {}

void DeviceServices::vibrate() {
    ++vibrations_;
    eng::platformLog(eng::LogLevel::Info, TAG, "vibrate");
}

std::string DeviceServices::getBuildVersion() const {
    return WRIMBLE_VERSION;
}

std::string DeviceServices::getAppDocumentPath() const {
    return eng::FileUtils::getInstance()->getWritablePath();
}

void DeviceServices::sharePost(const std::string& text, const std::string& imagePath) {
    const std::string writable = eng::FileUtils::getInstance()->getWritablePath();
    Share share{text, imagePath, "", ""};
    std::vector<std::pair<std::string, std::string>> notKept;  // each part that could not be kept, and why

    const fs::path folder = fs::path(writable) / SHARE_FOLDER;
    std::error_code ec;
    // create_directories also returns false for a folder that already exists, so only a path that
    // is still no folder is a failure.
    if (!fs::create_directories(folder, ec) && !fs::is_directory(folder)) {
        notKept.emplace_back("the picture and the text",
                             "the folder cannot be made (" +
                                 (ec ? ec.message() : std::string("a file is in its place")) + ")");
    } else {
        char stem[32];
        std::snprintf(stem, sizeof stem, "share_%03d", nextShareNumber(folder));
        fs::path source = imagePath;
        // A bare "shot.png" becomes a file in the writable path; an absolute path is used as
        // given.
        if (source.is_relative()) source = fs::path(writable) / source;
        const fs::path image = folder / (std::string(stem) + ".png");
        if (imagePath.empty() || !fs::is_regular_file(source, ec)) {
            notKept.emplace_back("the picture", "no picture at \"" + source.string() + "\"");
        } else if (const std::string why = copyWhole(source, image); !why.empty()) {
            notKept.emplace_back("the picture", why);
        } else {
            share.keptImage = image.string();
        }
        const fs::path textFile = folder / (std::string(stem) + ".txt");
        // Tried whatever became of the picture, so a share without one still keeps its text.
        if (const std::string why = writeWhole(textFile, text + "\n"); !why.empty()) {
            notKept.emplace_back("the text", why);
        } else {
            share.keptText = textFile.string();
        }
    }

    eng::platformLog(eng::LogLevel::Info, TAG, "share: \"%s\" with %s", text.c_str(),
                     share.keptImage.empty() ? "no picture" : share.keptImage.c_str());
    // The files that were kept, by name, for the notice.
    std::string kept;
    // An empty path marks a part that was not kept.
    for (const std::string& file : {share.keptImage, share.keptText})
        if (!file.empty()) kept += "\n- " + fs::path(file).filename().string();
    if (notKept.empty()) {
        alerts_.notify({KEPT_TITLE, "Saved in " + folder.string() + ":" + kept, "", OK, ""});
    } else {
        std::string message = "Not saved in " + folder.string() + ":";
        for (const auto& [part, why] : notKept) {
            eng::platformLog(eng::LogLevel::Warn, TAG, "share: %s not kept: %s", part.c_str(), why.c_str());
            message += "\n- " + part + ": " + why;
        }
        if (!kept.empty()) message += "\nSaved there:" + kept;
        alerts_.notify({NOT_KEPT_TITLE, message, "", OK, ""});
    }
    // Recorded even when nothing was kept. The move comes last because the log and the notice read
    // the share.
    shares_.push_back(std::move(share));
}

}  // namespace desktop
