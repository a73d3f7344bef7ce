#include "platform/desktop/services/DeviceServices.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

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

}  // namespace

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
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    Share share{text, imagePath, "", ""};

    const fs::path folder = fs::path(writable) / SHARE_FOLDER;
    std::error_code ec;
    fs::create_directories(folder, ec);
    char stem[32];
    std::snprintf(stem, sizeof stem, "share_%03d", nextShareNumber(folder));

    fs::path source = imagePath;
    if (source.is_relative()) source = fs::path(writable) / source;
    const fs::path image = folder / (std::string(stem) + ".png");
    if (!imagePath.empty() && fs::is_regular_file(source, ec) &&
        fs::copy_file(source, image, fs::copy_options::overwrite_existing, ec)) {
        share.keptImage = image.string();
    } else {
        eng::platformLog(eng::LogLevel::Warn, TAG, "share: no picture at \"%s\"", source.string().c_str());
    }
    const fs::path textFile = folder / (std::string(stem) + ".txt");
    if (files->writeStringToFile(text + "\n", textFile.string())) share.keptText = textFile.string();

    eng::platformLog(eng::LogLevel::Info, TAG, "share: \"%s\" with %s", text.c_str(),
                     share.keptImage.empty() ? "no picture" : share.keptImage.c_str());
    shares_.push_back(std::move(share));
}

}  // namespace desktop
