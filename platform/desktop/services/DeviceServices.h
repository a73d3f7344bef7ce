#pragma once
// The device's own services on the desktop: vibration (a log line), the build version, the document
// folder, and sharing: the shared picture and text are kept in the writable path's "shares" folder
// ("share_001.png" with "share_001.txt", numbered on) and announced in the log. The player is told where
// the kept files are; what of a share could not be kept (no picture to keep, a folder that cannot be made
// or written, a full disk) is named with its reason, and nothing half written is left in the folder.
#include <string>
#include <vector>

#include "platform/desktop/services/AlertDialog.h"

namespace desktop {

class DeviceServices {
public:
    /// Folder of the kept shares, inside the writable path.
    static constexpr const char* SHARE_FOLDER = "shares";
    static constexpr const char* KEPT_TITLE = "Share saved";
    static constexpr const char* NOT_KEPT_TITLE = "Cannot keep the share";
    static constexpr const char* OK = "OK";

    /// One share as it was kept.
    struct Share {
        std::string text;
        std::string image;      // the path the game gave
        std::string keptImage;  // the kept copy; "" when the picture could not be read
        std::string keptText;   // the kept text file; "" when it could not be written
    };

    /// Tells the player through `alerts` what of a share could not be kept.
    explicit DeviceServices(AlertDialog& alerts);
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    /// One vibration: a log line.
    void vibrate();
    int getVibrationCount() const { return vibrations_; }
    /// The build's version.
    std::string getBuildVersion() const;
    /// The writable path.
    std::string getAppDocumentPath() const;
    /// Keeps the picture (a bare name is looked for in the writable path) and the text.
    void sharePost(const std::string& text, const std::string& imagePath);
    const std::vector<Share>& getShares() const { return shares_; }

private:
    AlertDialog& alerts_;
    int vibrations_ = 0;
    std::vector<Share> shares_;
};

}  // namespace desktop
