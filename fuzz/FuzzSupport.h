#pragma once
// What the fuzz targets share: a quiet headless process with a scratch folder of its own, the input written
// to a file for the readers that take one, and the build tree's content.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// Once per process, before anything else: SDL's dummy drivers, a fresh scratch folder as the data home
/// (the store never touches a player's saves; the folder goes at exit), and log lines dropped, since a
/// fuzzer feeds millions of bad inputs and each would be logged.
void setUpQuietProcess();
/// The scratch folder, with a trailing '/'.
const std::string& scratchDir();
/// Writes the input as the file `name` of the scratch folder; returns its path.
std::string writeInput(const std::string& name, const uint8_t* data, size_t size);
/// Removes the file `name` of the scratch folder, when it is there.
void removeInput(const std::string& name);
/// The file lookup pointed at the build tree's generated content, with `firstDir` (when given) searched
/// before it.
void useBuildContent(const std::string& firstDir = "");
/// Ends the process with an abort (a finding) when `holds` is false, naming what failed.
void require(bool holds, const char* what);

}  // namespace fuzz
