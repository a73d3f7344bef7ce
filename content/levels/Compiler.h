// One level source to one map file, as the build runs it: read, check, write whole or not at all.
#pragma once

#include <string>
#include <vector>

namespace levels {

// Compiles the source file at `sourcePath` into the map file at `outputPath` (its folder is made when
// missing). The source is read from a regular file only, of at most ToolFiles::LARGEST_SOURCE bytes, and
// may begin with a UTF-8 byte-order mark. The map is written to a temporary file made exclusively beside the
// output and renamed over it at the end, so a reader never sees half a map; an output path holding anything
// but a regular file (a device, a fifo, a link) is refused and left as it is (ToolFiles.h). On failure
// returns false with `error` as "file:line: message" (the file named as given); a map that an earlier compile
// wrote at the output is then removed, so no stale map outlives a broken source, and anything else there (a
// folder, another file) is left alone. An output that is the source itself (under any spelling, or a link to
// it) is refused and left as it is. A level that is written may still come with warnings for its designer
// (LevelWarnings.h): they go to `warnings`, when given, as "file:line: warning: message".
bool compileFile(const std::string& sourcePath, const std::string& outputPath, std::string* error,
                 std::vector<std::string>* warnings = nullptr);

// Writes `data` to `path` through a temporary file and a rename, as ToolFiles::writeOutputs does; false
// with `error` set on failure.
bool writeWhole(const std::string& path, const std::string& data, std::string* error);

}  // namespace levels
