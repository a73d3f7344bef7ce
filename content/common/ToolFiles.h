// How the content tools read their sources and write their outputs. A tool may run as any user (root in a
// container build), so it writes nothing but what it owns: an output path that holds something other than
// a regular file (a device, a fifo, a link, a folder) is refused and left as it is, and a file is written
// through a temporary file made exclusively in the output's folder, never following or reusing anything
// planted under that name, then renamed over the output. A source is read only from a regular file and at
// most up to a bound, so a device given as a source cannot feed a tool without end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace content {

class ToolFiles {
public:
    /// Sources larger than this are refused: far beyond any level or body source (those take kilobytes).
    static constexpr size_t LARGEST_SOURCE = 16u << 20;

    /// One output: where it goes and what it holds.
    struct Output {
        std::string path;
        std::string data;
    };

    /// Reads the regular file at `path` whole into `text`, refusing anything larger than `largest` bytes;
    /// false with `error` as "path: cannot read the <what>: reason" otherwise.
    static bool readSource(const std::string& path, const std::string& what, std::string* text,
                           std::string* error, size_t largest = LARGEST_SOURCE);

    /// Writes every output whole: each is first written to a temporary file beside it, and only when all
    /// of them are written are they renamed into place, so a failure leaves every output as it was. The
    /// folders of the outputs are made when missing. False with `error` as "path: reason" on failure.
    static bool writeOutputs(const std::vector<Output>& outputs, std::string* error);

    ToolFiles() = delete;
};

}  // namespace content
