#pragma once
// File access for the engine and the game: the resource root and its search paths, full-path lookup,
// reading and writing whole files, and the per-user writable folder.
//
// Resource names ("menu_touch.mp3", "bodyData.xml") are looked up in the search paths in order, so a skin
// folder listed first shadows the folders after it. Lookups are cached; the cache is dropped whenever the
// search paths or the resource root change.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class FileUtils {
public:
    /// The one instance; made on first use and never destroyed (it stays valid during process exit).
    static FileUtils* getInstance();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    /// Sets the folder that relative search paths start from. An empty path restores the default: the
    /// folder of the running binary. Clears the lookup cache.
    void setResourceRoot(const std::string& path);
    /// The resource root, always with a trailing '/'.
    const std::string& getResourceRoot() const { return root_; }

    /// Replaces the ordered list of search paths (each relative to the resource root, or absolute).
    /// Clears the lookup cache.
    void setSearchPaths(const std::vector<std::string>& paths);
    /// The search paths as they were set.
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// The full path of a resource: an absolute name as it is; otherwise the first search path holding a
    /// regular file of that name, then the resource root itself; "" when none holds it.
    std::string fullPathForFilename(const std::string& filename);
    /// Drops the cached lookups (for files added or removed while running).
    void purgeCachedEntries() { cache_.clear(); }

    /// Whether a resource name that a content file gives (a sheet's texture, a body's or a guide's image)
    /// stays inside the folders resources are looked up in: a relative name none of whose parts climbs out
    /// of its folder. Any other name could reach any file of the system, a device that blocks the game say.
    static bool isResourceName(const std::string& name);

    /// Whether the resource (looked up as above) exists as a regular file.
    bool isFileExist(const std::string& filename);
    /// The whole file as text; "" when it is missing or unreadable (logged).
    std::string getStringFromFile(const std::string& filename);
    /// The whole file as bytes; empty when it is missing or unreadable (logged).
    std::vector<uint8_t> getDataFromFile(const std::string& filename);

    /// Writes `data` to the file at `fullPath` as a whole: into a temporary file beside it, synced, then
    /// renamed over the target, so a reader sees the old or the new content and never a half-written one.
    /// Returns false (logged) on failure; the old file is then untouched.
    bool writeStringToFile(const std::string& data, const std::string& fullPath);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath);

    /// The per-user folder for saves: "$XDG_DATA_HOME/wrimble/" (or "$HOME/.local/share/wrimble/"), made
    /// when missing, with a trailing '/'.
    std::string getWritablePath();

private:
    FileUtils();

    bool readWhole(const std::string& filename, std::string& out);
    bool writeWhole(const char* data, size_t size, const std::string& fullPath);
    std::string resolveDir(const std::string& searchPath) const;

    std::string root_;
    std::vector<std::string> searchPaths_;
    std::unordered_map<std::string, std::string> cache_;
};

}  // namespace eng
