#include "content/levels/Compiler.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "content/levels/LevelSource.h"
#include "content/levels/LevelWarnings.h"
#include "content/levels/MapWriter.h"

namespace fs = std::filesystem;

namespace levels {

bool writeWhole(const std::string& path, const std::string& data, std::string* error) {
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) {
        *error = path + ": cannot make its folder: " + ec.message();
        return false;
    }
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << data;
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            *error = path + ": cannot write " + temp;
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        *error = path + ": cannot rename the written map into place";
        return false;
    }
    return true;
}

bool compileFile(const std::string& sourcePath, const std::string& outputPath, std::string* error,
                 std::vector<std::string>* warnings) {
    std::error_code ec;
    auto failed = [&](const std::string& message) {
        *error = message;
        fs::remove(outputPath, ec);
        return false;
    };
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) return failed(sourcePath + ": cannot read the level source");
    std::stringstream text;
    text << in.rdbuf();

    Level level;
    SourceError problem;
    if (!parseLevel(fs::path(sourcePath).filename().string(), text.str(), &level, &problem)) {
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
