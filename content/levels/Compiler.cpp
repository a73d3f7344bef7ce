#include "content/levels/Compiler.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "content/common/ToolFiles.h"
#include "content/levels/LevelSource.h"
#include "content/levels/LevelWarnings.h"
#include "content/levels/MapWriter.h"

namespace fs = std::filesystem;

namespace levels {

bool writeWhole(const std::string& path, const std::string& data, std::string* error) {
    return content::ToolFiles::writeOutputs({{path, data}}, error);
}

namespace {

// Reads the level source at `path` into `text`, without the UTF-8 byte-order mark some editors put first.
bool readSource(const std::string& path, std::string* text, std::string* error) {
    if (!content::ToolFiles::readSource(path, "level source", text, error)) return false;
    static const std::string kByteOrderMark = "\xEF\xBB\xBF";
    if (text->compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) text->erase(0, kByteOrderMark.size());
    return true;
}

// Whether `path` holds a map that an earlier compile wrote: a plain file (not a link, not a folder) that
// begins as writeMap begins every map.
bool isWrittenMap(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) return false;
    std::ifstream in(path, std::ios::binary);
    std::string head(sizeof kMapOpening - 1, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return in && head == kMapOpening;
}

// Whether the two paths name one file, however spelled (a link or another hard link too).
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

bool compileFile(const std::string& sourcePath, const std::string& outputPath, std::string* error,
                 std::vector<std::string>* warnings) {
    if (sameFile(sourcePath, outputPath)) {
        *error = outputPath + ": is the level source itself; it is not written over";
        return false;
    }
    // Only a stale map of an earlier compile goes when this one fails; whatever else stands at the output
    // path was put there by somebody else and stays.
    auto failed = [&](const std::string& message) {
        *error = message;
        std::error_code ec;
        if (isWrittenMap(outputPath)) fs::remove(outputPath, ec);
        return false;
    };
    std::string text, unread;
    if (!readSource(sourcePath, &text, &unread)) return failed(unread);

    Level level;
    SourceError problem;
    if (!parseLevel(fs::path(sourcePath).filename().string(), text, &level, &problem)) {
        problem.file = sourcePath;
        return failed(problem.text());
    }
    std::string written;
    if (!writeWhole(outputPath, writeMap(level), &written)) return failed(written);
    if (!warnings) return true;
    for (SourceError warning : levelWarnings(level)) {
        warning.file = sourcePath;
        warning.message = "warning: " + warning.message;
        warnings->push_back(warning.text());
    }
    return true;
}

}  // namespace levels
