// The content manifest: every image, sheet frame and sound the game names, read from the data files
// under content/ (assets/*.tsv and actors/actor_images.tsv). The art and sound generators draw from it,
// and the content test checks the generated resource folders against it, so a name lives in one place.
#pragma once

#include <string>
#include <vector>

namespace content {

// One picture: an image file of a skin folder or a frame of the effect sheet, sized in points.
struct ImageSpec {
    std::string name;  // file name or frame key, e.g. "common_topLife.png"
    int width = 0;     // points
    int height = 0;    // points
    std::string art;   // drawing routine
    std::string arg;   // its parameter ("" when none)
    int index = 0;     // frame number within its sequence (frames only)
    int first = 0;     // first and last number of the sequence (frames only)
    int last = 0;
};

// An actor skin with the body identifier that uses it (a row of actors/actor_images.tsv).
struct ActorImage {
    std::string bodyID;
    std::string image;
    int width = 0;
    int height = 0;
    float anchorX = 0;
    float anchorY = 0;
    std::string kind;
    std::string frames;  // "killed", "spike" or "-"
    // The sheet frames that replace this skin at run time (same untrimmed size as the image).
    std::vector<std::string> frameNames() const;
};

// Names that swap on one sprite at run time and so must share one size.
struct SwapSet {
    std::string name;
    std::vector<std::string> members;
};

struct SoundSpec {
    std::string name;   // file name in app_sound
    std::string kind;   // "effect" or "music"
    std::string voice;  // synthesis routine
};

class Manifest {
public:
    // Reads every data file under contentDir; false with a message naming file and line on bad input.
    bool load(const std::string& contentDir, std::string* error);

    // Image files of every skin folder: the fixed names and the actor skins.
    const std::vector<ImageSpec>& files() const { return files_; }
    // Frames of "@frame_gameEffect.plist": the fixed sequences and the actor frames.
    const std::vector<ImageSpec>& frames() const { return frames_; }
    const std::vector<ActorImage>& actors() const { return actors_; }
    // The listed swap sets plus the ones implied by the actor table (skin + frames, Dynamic + Static).
    const std::vector<SwapSet>& swapSets() const { return swapSets_; }
    const std::vector<SoundSpec>& sounds() const { return sounds_; }

    // The picture (file or frame) of that name, or null.
    const ImageSpec* find(const std::string& name) const;

private:
    std::vector<ImageSpec> files_;
    std::vector<ImageSpec> frames_;
    std::vector<ActorImage> actors_;
    std::vector<SwapSet> swapSets_;
    std::vector<SoundSpec> sounds_;
};

// Names of the sheet and its texture inside each skin folder.
inline constexpr const char* kSheetPlist = "@frame_gameEffect.plist";
inline constexpr const char* kSheetTexture = "@frame_gameEffect.png";

// The skin folders with their content scales.
struct SkinFolder {
    const char* folder;  // relative to the resource root
    int scale;
};
inline constexpr SkinFolder kSkinFolders[] = {{"app_skin/half", 1}, {"app_skin/hd", 2}, {"app_skin/hd2", 4}};
inline constexpr const char* kSoundFolder = "app_sound";

// Formats a frame name from a printf pattern holding one "%d"/"%02d"; "" when the pattern is unsafe.
std::string formatFrameName(const std::string& pattern, int number);

}  // namespace content
