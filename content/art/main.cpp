// wrimble_artgen: draws every image of the content manifest at content scales 1, 2 and 4 into the skin
// folders, packs the effect frames into "@frame_gameEffect.plist" and its sheet texture, and writes one
// contact sheet per scale (app_skin/contact_<folder>.png) and one sheet of the image fonts laid out as the
// game lays them (app_skin/fonts_<folder>.png) for looking at the art.
//
//   wrimble_artgen --content <content dir> --out <resource root> [--threads N] [--no-contact]
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "content/art/Art.h"
#include "content/art/ContactSheet.h"
#include "content/art/FontSheet.h"
#include "content/art/SheetPacker.h"
#include "content/common/Manifest.h"
#include "content/common/Parallel.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string content;
    std::string out;
    unsigned threads = 0;
    bool contact = true;
};

// An option that needs a value but comes last matches no branch with a value, so it ends in the
// usage message like an unknown word. A repeated option overrides the earlier one. Both folders
// are required, in either order.
bool parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--content" && i + 1 < argc) {
            o->content = argv[++i];
        } else if (a == "--out" && i + 1 < argc) {
            o->out = argv[++i];
        } else if (a == "--threads" && i + 1 < argc) {
            o->threads = static_cast<unsigned>(std::atoi(argv[++i]));
        } else if (a == "--no-contact") {
            o->contact = false;
        } else {
            return false;
        }
    }
    return !o->content.empty() && !o->out.empty();
}

// Errors from worker threads, reported together at the end.
class Errors {
public:
    void add(const std::string& e) {
        std::lock_guard<std::mutex> lock(mutex_);
        list_.push_back(e);
    }
    // Reads the list without the lock, as print does, so both belong where no worker is still
    // adding.
    bool empty() const { return list_.empty(); }
    void print() const {
        for (const std::string& e : list_) std::fprintf(stderr, "wrimble_artgen: %s\n", e.c_str());
    }

private:
    std::mutex mutex_;
    std::vector<std::string> list_;
};

// The sequence a frame belongs to: its name without the trailing number.
std::string sequenceOf(const std::string& name) {
    // "bomb_03.png" becomes "bomb_NN.png", so all numbers of one sequence compare equal. A name
    // without an underscore is a sequence of its own.
    size_t us = name.rfind('_');
    return us == std::string::npos ? name : name.substr(0, us + 1) + "NN.png";
}

std::string numberOf(const std::string& name) {
    // "bomb_03.png" gives "03": the underscore is at 4 and the dot at 7, so two characters from 5.
    // Without a dot the count becomes huge and substr stops at the end of the name.
    size_t us = name.rfind('_'), dot = name.rfind('.');
    return us == std::string::npos ? name : name.substr(us + 1, dot - us - 1);
}

std::string stem(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// Returns 2 for a bad command line, 1 for any later failure and 0 on success. The phases depend on
// each other: rendering fills frameSurfaces, packing fills sheets and placements, and the contact
// step reads all of the results.
int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, &opt)) {
        std::fprintf(stderr,
                     "usage: wrimble_artgen --content <content dir> --out <resource root> [--threads N] "
                     "[--no-contact]\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    content::Manifest manifest;
    std::string error;
    if (!manifest.load(opt.content, &error)) {
        std::fprintf(stderr, "wrimble_artgen: %s\n", error.c_str());
        return 1;
    }
    // Checked before a folder is made or a picture drawn, so a misspelt routine in the manifest
    // ends the run with nothing written.
    for (const auto* list : {&manifest.files(), &manifest.frames()}) {
        for (const content::ImageSpec& s : *list) {
            if (!art::isKnownArt(s.art)) {
                std::fprintf(stderr, "wrimble_artgen: unknown art routine \"%s\" for %s\n", s.art.c_str(),
                             s.name.c_str());
                return 1;
            }
        }
    }
    // Made before the workers start, because cairo's PNG writer creates no folders.
    for (const content::SkinFolder& f : content::kSkinFolders)
        fs::create_directories(fs::path(opt.out) / f.folder);

    const size_t scales = std::size(content::kSkinFolders);
    const auto& files = manifest.files();
    const auto& frames = manifest.frames();
    Errors errors;

    // Every file and every frame at every scale, in parallel. Frames stay in memory for the sheet.
    std::vector<cairo_surface_t*> frameSurfaces(frames.size() * scales, nullptr);
    // Jobs below this number are files, the rest are frames; within each part the scale varies
    // fastest. With three folders and two files it is 6: job 4 is file 1 in folder 1, and job 7 is
    // k = 1, which is frame 0 in folder 1.
    const size_t fileJobs = files.size() * scales;
    content::parallelFor(fileJobs + frameSurfaces.size(), opt.threads, [&](size_t job) {
        std::string err;
        if (job < fileJobs) {
            const content::SkinFolder& folder = content::kSkinFolders[job % scales];
            const content::ImageSpec& pic = files[job / scales];
            cairo_surface_t* s = art::render(pic, folder.scale, &err);
            // Ends this job only; the other jobs still run, so one run reports every picture that
            // fails.
            if (!s) return errors.add(err);
            fs::path path = fs::path(opt.out) / folder.folder / pic.name;
            if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS)
                errors.add("cannot write " + path.string());
            cairo_surface_destroy(s);
        } else {
            // Each frame job writes a slot of its own, so the vector needs no lock as long as it
            // is not resized.
            size_t k = job - fileJobs;
            const content::ImageSpec& pic = frames[k / scales];
            frameSurfaces[k] = art::render(pic, content::kSkinFolders[k % scales].scale, &err);
            if (!frameSurfaces[k]) errors.add(err);
        }
    });
    // Stops here so that the packing below never meets a null frame surface.
    if (!errors.empty()) {
        errors.print();
        return 1;
    }

    // One sheet per scale: pack, compose, write texture and property list.
    std::vector<cairo_surface_t*> sheets(scales, nullptr);
    // Lives outside the workers because the contact step needs the same rectangles to cut the
    // frames out again.
    std::vector<std::vector<art::Placement>> placements(scales);
    content::parallelFor(scales, opt.threads, [&](size_t si) {
        const content::SkinFolder& folder = content::kSkinFolders[si];
        std::vector<std::pair<int, int>> sizes;
        std::vector<std::string> names;
        for (const content::ImageSpec& s : frames) {
            // Sizes come from the manifest, not from the rendered surfaces: a 10x20 frame at scale
            // 4 takes 40x80 pixels.
            sizes.emplace_back(s.width * folder.scale, s.height * folder.scale);
            names.push_back(s.name);
        }
        int w = 0, h = 0;
        // Padding, sheet width and frame sizes all grow by the same factor, so every comparison in
        // packShelves comes out alike and the frames have the same arrangement at each scale.
        const int padding = 2 * folder.scale;
        if (!art::packShelves(sizes, 1024 * folder.scale, padding, &placements[si], &w, &h))
            return errors.add(std::string("a frame is wider than the sheet in ") + folder.folder);
        // A new ARGB32 surface starts fully transparent, and the padding between frames stays that
        // way.
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(sheet);
        for (size_t i = 0; i < frames.size(); ++i) {
            const art::Placement& p = placements[si][i];
            // The index reverses the job numbering above: frame i at scale si. The source is
            // shifted to the frame's corner and the rectangle keeps the fill inside its placement.
            cairo_set_source_surface(cr, frameSurfaces[i * scales + si], p.x, p.y);
            cairo_rectangle(cr, p.x, p.y, p.w, p.h);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        fs::path dir = fs::path(opt.out) / folder.folder;
        if (cairo_surface_write_to_png(sheet, (dir / content::kSheetTexture).c_str()) != CAIRO_STATUS_SUCCESS)
            errors.add("cannot write the sheet texture in " + dir.string());
        // Binary mode keeps the line ends as "\n" on every platform.
        std::ofstream plist(dir / content::kSheetPlist, std::ios::binary);
        plist << art::sheetPlist(names, placements[si], content::kSheetTexture, w, h);
        if (!plist) errors.add("cannot write the sheet property list in " + dir.string());
        // Handed to main, which destroys it at the end. After a packing failure the slot stays
        // null.
        sheets[si] = sheet;
    });

    // Contact sheets, read back from the written files and the composed sheet.
    if (opt.contact && errors.empty()) {
        content::parallelFor(scales, opt.threads, [&](size_t si) {
            const content::SkinFolder& folder = content::kSkinFolders[si];
            fs::path dir = fs::path(opt.out) / folder.folder;
            // The only owner of the images made in this job; byName and groups borrow the same
            // pointers.
            std::vector<cairo_surface_t*> owned;
            std::map<std::string, cairo_surface_t*> byName;  // files as written, frames as packed
            std::vector<art::ContactGroup> groups;
            groups.push_back({std::string("Image files in ") + folder.folder, {}});
            for (const content::ImageSpec& s : files) {
                cairo_surface_t* img = cairo_image_surface_create_from_png((dir / s.name).c_str());
                // cairo reports a failed read through the surface's status, not through a null
                // pointer, so even the failed surface is destroyed.
                if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
                    errors.add("cannot read back " + (dir / s.name).string());
                    cairo_surface_destroy(img);
                    continue;
                }
                owned.push_back(img);
                byName[s.name] = img;
                groups.back().items.push_back({stem(s.name), img, s.name == "intro_logo.png"});
            }
            std::string current;
            // A new group starts whenever the sequence differs from the previous frame's, so
            // frames of one sequence must be neighbours in the manifest to share a group.
            for (size_t i = 0; i < frames.size(); ++i) {
                std::string seq = sequenceOf(frames[i].name);
                if (seq != current) {
                    groups.push_back({"Sheet frames " + seq, {}});
                    current = seq;
                }
                const art::Placement& p = placements[si][i];
                // This is a view into the sheet's pixels. It is copied into an image surface
                // because the font sheet asks glyphs for their width and height, which cairo gives
                // only for image surfaces.
                cairo_surface_t* sub = cairo_surface_create_for_rectangle(sheets[si], p.x, p.y, p.w, p.h);
                cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.w, p.h);
                cairo_t* cr = cairo_create(img);
                cairo_set_source_surface(cr, sub, 0, 0);
                cairo_paint(cr);
                cairo_destroy(cr);
                cairo_surface_destroy(sub);
                owned.push_back(img);
                byName[frames[i].name] = img;
                groups.back().items.push_back({numberOf(frames[i].name), img, false});
            }
            std::string leaf = fs::path(folder.folder).filename().string();
            fs::path out = fs::path(opt.out) / "app_skin" / ("contact_" + leaf + ".png");
            if (!art::writeContactSheet(out.string(), groups, folder.scale))
                errors.add("cannot write " + out.string());
            std::string fontError;
            fs::path fontsOut = fs::path(opt.out) / "app_skin" / ("fonts_" + leaf + ".png");
            if (!art::writeFontSheet(
                    fontsOut.string(),
                    [&](const std::string& name) {
                        // A missing name yields null, which writeFontSheet turns into an error
                        // naming the glyph.
                        auto it = byName.find(name);
                        return it == byName.end() ? nullptr : it->second;
                    },
                    folder.scale, &fontError))
                errors.add(fontError);
            // Only now, since both sheet writers draw from these borrowed surfaces.
            for (cairo_surface_t* s : owned) cairo_surface_destroy(s);
        });
    }

    // No frame can be null here, as a failed render has already ended the run. All surfaces must
    // be gone before the cairo reset below, which requires that no cairo object is still alive.
    for (cairo_surface_t* s : frameSurfaces) cairo_surface_destroy(s);
    for (cairo_surface_t* s : sheets)
        if (s) cairo_surface_destroy(s);
    // Hand back cairo's and fontconfig's caches so a sanitizer build sees no leak.
    cairo_debug_reset_static_data();
    // Comes after the cairo reset, because cairo's font caches hold fontconfig objects.
    FcFini();
    // Covers the packing and contact steps. What they managed to write stays on disk.
    if (!errors.empty()) {
        errors.print();
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("wrimble_artgen: %zu files and %zu frames at %zu scales in %.2f s\n", files.size(),
                frames.size(), scales, seconds);
    return 0;
}
