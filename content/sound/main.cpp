// wrimble_soundgen: synthesises every sound of the content manifest and encodes it to MP3 into
// app_sound (effects mono 96 kbit/s, music stereo 128 kbit/s).
//
//   wrimble_soundgen --content <content dir> --out <resource root> [--threads N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "content/common/Manifest.h"
#include "content/common/Parallel.h"
#include "content/sound/Mp3Writer.h"
#include "content/sound/Voices.h"

namespace fs = std::filesystem;

// Returns 2 for bad usage, 1 for a manifest, voice or encoding failure and 0 on success.
int main(int argc, char** argv) {
    std::string contentDir, out;
    unsigned threads = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--content" && i + 1 < argc) {
            contentDir = argv[++i];
        } else if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--threads" && i + 1 < argc) {
            // Text that is not a number yields 0, the same as leaving the option out.
            threads = static_cast<unsigned>(std::atoi(argv[++i]));
        } else {
            // An unknown option, or one whose value is missing, ends up here; the emptied path
            // then triggers the usage message below, even if --content was given earlier.
            contentDir.clear();
            break;
        }
    }
    if (contentDir.empty() || out.empty()) {
        std::fprintf(stderr,
                     "usage: wrimble_soundgen --content <content dir> --out <resource root> [--threads N]\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    content::Manifest manifest;
    std::string error;
    if (!manifest.load(contentDir, &error)) {
        std::fprintf(stderr, "wrimble_soundgen: %s\n", error.c_str());
        return 1;
    }
    const auto& sounds = manifest.sounds();
    // Every voice name is checked before the output folder is made, so a misspelt one stops the
    // run before anything is encoded.
    for (const content::SoundSpec& s : sounds) {
        if (!snd::isKnownVoice(s.voice)) {
            std::fprintf(stderr, "wrimble_soundgen: unknown voice \"%s\" for %s\n", s.voice.c_str(),
                         s.name.c_str());
            return 1;
        }
    }
    fs::path dir = fs::path(out) / content::kSoundFolder;
    fs::create_directories(dir);
    std::mutex mutex;
    std::vector<std::string> errors;
    // The music is the longest job: start it first.
    std::vector<size_t> order;
    // Two passes keep the manifest order within each group: the kinds effect, music, effect give
    // the order 1, 0, 2.
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].kind == "music") order.push_back(i);
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].kind != "music") order.push_back(i);
    // k is a position in order, not in sounds. Each job has its own sound and error text and only
    // reads the shared lists, so just the error list needs the lock.
    content::parallelFor(order.size(), threads, [&](size_t k) {
        const content::SoundSpec& pic = sounds[order[k]];
        snd::Sound s = snd::synthesise(pic.voice);
        std::string err;
        // Jobs write to paths built from their names, so names must be unique within the manifest
        // to keep jobs from writing the same file.
        if (!snd::writeMp3((dir / pic.name).string(), s.left, s.right, pic.kind == "music" ? 128 : 96,
                           &err)) {
            std::lock_guard<std::mutex> lock(mutex);
            errors.push_back(err);
        }
    });
    // Read without the lock, which relies on parallelFor returning only after its jobs have ended.
    // One failed sound does not stop the others; all failures are printed before the exit.
    for (const std::string& e : errors) std::fprintf(stderr, "wrimble_soundgen: %s\n", e.c_str());
    if (!errors.empty()) return 1;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("wrimble_soundgen: %zu sounds in %.2f s\n", sounds.size(), seconds);
    return 0;
}
