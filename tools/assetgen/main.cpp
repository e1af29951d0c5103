// velorine_assetgen: writes the placeholder asset pack that the manifest describes.
//
//   velorine_assetgen --manifest FILE [--labels FILE] --out DIR [--font TTF] [--jobs N]
//                     [--prune] [--icons DIR]
//
// The labels default to labels.txt beside the manifest; every picture needs one.
// Files whose bytes are already right are left untouched. --prune removes pictures, sounds and
// particle files in DIR that the manifest no longer lists. --icons also draws the game's icons
// from the title's art into that folder.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "icon.h"
#include "manifest/labels.h"
#include "manifest/manifest.h"
#include "picture.h"
#include "plist.h"
#include "png_encode.h"
#include "sound.h"
#include "text.h"

namespace fs = std::filesystem;
using assetgen::TextWriter;

namespace {

// Used when --font is absent. The font is opened before any file is made, so on a machine without
// it the run ends with an error.
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Empty strings and zero mean "not given": parseArgs insists on the manifest and the output folder
// and fills in the labels, an empty icons folder means that no icons are drawn, and 0 jobs leaves
// the number to the machine.
struct Options {
    std::string manifest;
    std::string labels;
    std::string out;
    std::string icons;
    std::string font = kDefaultFont;
    unsigned jobs = 0;
    bool prune = false;
};

// Gives nothing for an unknown option, a missing value or a missing required option, and main then
// prints the usage. When an option is repeated, the last one wins.
std::optional<Options> parseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // It runs only once a name has matched. When "--out" comes last it gives null, the
        // condition fails, and the chain ends in the rejecting branch.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--prune") {
            o.prune = true;
        } else if (arg == "--manifest" && (v = value())) {
            o.manifest = v;
        } else if (arg == "--labels" && (v = value())) {
            o.labels = v;
        } else if (arg == "--out" && (v = value())) {
            o.out = v;
        } else if (arg == "--icons" && (v = value())) {
            o.icons = v;
        } else if (arg == "--font" && (v = value())) {
            o.font = v;
        } else if (arg == "--jobs" && (v = value())) {
            // atoi gives 0 for text that is no number, so "--jobs 0" and "--jobs x" both mean one
            // worker and not the automatic choice.
            o.jobs = static_cast<unsigned>(std::max(1, std::atoi(v)));
        } else {
            return std::nullopt;
        }
    }
    if (o.manifest.empty() || o.out.empty()) return std::nullopt;
    // Done after the loop, so the order of the options does not matter: "data/pack.txt" gives
    // "data/labels.txt".
    if (o.labels.empty()) o.labels = (fs::path(o.manifest).parent_path() / "labels.txt").string();
    return o;
}

// The bytes of one file of the pack.
bool makeFile(const manifest::Entry& e, const manifest::Labels& labels, TextWriter* text,
              std::vector<std::uint8_t>* bytes, std::string* error) {
    if (const manifest::Picture* p = e.picture()) {
        const std::optional<manifest::Label> label = labels.find(e.name);
        // A missing label fails this one picture; the worker goes on with the other entries.
        if (!label) {
            *error = "no label for it in the labels file";
            return false;
        }
        return assetgen::encodePng(assetgen::drawPicture(e.name, *p, *label, *text), bytes, error);
    }
    if (const manifest::Sound* s = e.sound())
        return assetgen::encodeMp3(assetgen::synthesize(e.name, *s), bytes, error);
    // Whatever is neither a picture nor a sound is taken to be particles and dereferenced
    // unchecked, so a new kind of entry needs its own branch above this line.
    std::string plist = assetgen::particlePlist(*e.particles());
    bytes->assign(plist.begin(), plist.end());
    return true;
}

bool sameContent(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // Comparing sizes first spares reading a file that must differ. A missing file sets ec and
    // counts as different, so it gets written.
    if (fs::file_size(path, ec) != bytes.size() || ec) return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    return old == bytes;
}

bool writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Writes the bytes unless the file already holds them; false (with `error` set) on failure.
bool updateFile(const fs::path& path, const std::vector<std::uint8_t>& bytes, bool* written,
                std::string* error) {
    *written = false;
    // Returning here leaves the file and its modification time alone, with *written still false.
    if (sameContent(path, bytes)) return true;
    if (!writeFile(path, bytes)) {
        *error = "cannot write " + path.string();
        return false;
    }
    *written = true;
    return true;
}

// The icons into `dir`; returns how many failed, each reported.
int writeIcons(const manifest::Manifest& pack, const fs::path& dir) {
    std::string error;
    assetgen::IconArt art;
    std::error_code ec;
    // An error is not reported here: without the folder the writes below fail, and each icon is
    // then reported by name.
    fs::create_directories(dir, ec);
    if (!assetgen::titleArt(pack, &art, &error)) {
        std::fprintf(stderr, "velorine_assetgen: %s\n", error.c_str());
        // No icon can be drawn without the title's colours, so the whole set counts as one
        // failure.
        return 1;
    }
    int failures = 0;
    for (const assetgen::IconFile& f : assetgen::iconFiles()) {
        std::vector<std::uint8_t> bytes;
        bool written = false;
        // The file is touched only when the encoding succeeded. Both calls set the same error
        // text, which is read only after one of them has failed.
        if (!assetgen::encodePng(assetgen::drawIcon(art, f.size, f.maskable), &bytes, &error) ||
            !updateFile(dir / f.name, bytes, &written, &error)) {
            std::fprintf(stderr, "velorine_assetgen: %s: %s\n", f.name.c_str(), error.c_str());
            ++failures;
        }
    }
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = parseArgs(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: velorine_assetgen --manifest FILE [--labels FILE] --out DIR "
                     "[--font TTF] [--jobs N] [--prune] [--icons DIR]\n");
        // Exit code 2 is kept for a wrong command line; all other failures give 1.
        return 2;
    }
    std::string error;
    std::optional<manifest::Manifest> pack = manifest::loadManifest(options->manifest, &error);
    if (!pack) {
        std::fprintf(stderr, "velorine_assetgen: %s\n", error.c_str());
        return 1;
    }
    std::optional<manifest::Labels> labels = manifest::loadLabels(options->labels, &error);
    if (!labels) {
        std::fprintf(stderr, "velorine_assetgen: %s\n", error.c_str());
        return 1;
    }
    // A trial open, so that a bad font gives one message here and not one from each worker.
    if (!TextWriter(options->font).ok()) {
        std::fprintf(stderr, "velorine_assetgen: cannot open font '%s'\n", options->font.c_str());
        return 1;
    }
    const fs::path outDir(options->out);
    std::error_code ec;
    fs::create_directories(outDir, ec);
    // The folder itself is tested, since create_directories also returns false when the folder
    // already exists.
    if (!fs::is_directory(outDir, ec)) {
        std::fprintf(stderr, "velorine_assetgen: cannot create '%s'\n", options->out.c_str());
        return 1;
    }

    const std::vector<manifest::Entry>& entries = pack->entries;
    // Each entry has its own slot here and in the list below, and one worker fills it, so no lock
    // is needed.
    std::vector<std::string> errors(entries.size());
    // Chars and not bools: vector<bool> packs neighbouring entries into one byte, and two workers
    // writing there would race.
    std::vector<char> written(entries.size(), 0);
    std::atomic<size_t> nextEntry{0};
    auto work = [&] {
        // Each worker opens the font for itself, so no text writer is shared between threads.
        TextWriter text(options->font);
        // The atomic counter hands each index to one worker. With 3 entries and 2 workers, 0, 1
        // and 2 are given out, then 3 and 4 end the two loops. A slow file holds up its own worker
        // alone.
        for (size_t i = nextEntry++; i < entries.size(); i = nextEntry++) {
            std::vector<std::uint8_t> bytes;
            if (!makeFile(entries[i], *labels, &text, &bytes, &errors[i])) continue;
            bool wrote = false;
            if (updateFile(outDir / entries[i].name, bytes, &wrote, &errors[i])) written[i] = wrote;
        }
    };
    // hardware_concurrency may answer 0 when it cannot tell, hence the floor of 1. The cap of 16
    // below also binds --jobs: 40 becomes 16.
    unsigned jobs =
        options->jobs ? options->jobs : std::max(1u, std::thread::hardware_concurrency());
    jobs = std::min<unsigned>(jobs, 16);
    {
        // A jthread joins when it is destroyed, so the end of this block waits for all workers.
        // The lists they fill must not be read before that.
        std::vector<std::jthread> workers;
        for (unsigned j = 0; j < jobs; ++j) workers.emplace_back(work);
    }

    int failures = 0;
    // Errors are printed here, after the workers are done, so they come out in the manifest's
    // order whatever the threads did.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (errors[i].empty()) continue;
        std::fprintf(stderr, "velorine_assetgen: %s: %s\n", entries[i].name.c_str(),
                     errors[i].c_str());
        ++failures;
    }

    if (!options->icons.empty()) failures += writeIcons(*pack, options->icons);

    int pruned = 0;
    if (options->prune) {
        std::set<std::string, std::less<>> listed;
        // Entries that failed are listed too, so an older file of theirs stays in the folder.
        for (const manifest::Entry& e : entries) listed.insert(e.name);
        // If the folder cannot be read, the iterator starts at its end and nothing is removed.
        // Subfolders are not entered.
        for (const fs::directory_entry& f : fs::directory_iterator(outDir, ec)) {
            std::string ext = f.path().extension().string();
            // Folders and files with other extensions are kept even though the manifest does not
            // list them.
            if (!f.is_regular_file(ec) || (ext != ".png" && ext != ".mp3" && ext != ".plist"))
                continue;
            if (!listed.contains(f.path().filename().string()) && fs::remove(f.path(), ec))
                ++pruned;
        }
    }

    size_t pictures = 0, sounds = 0;
    for (const manifest::Entry& e : entries) {
        // The comparison adds 0 or 1. Entries that are neither pictures nor sounds are printed as
        // particle files: 10 entries with 6 pictures and 3 sounds leave 1.
        pictures += e.picture() != nullptr;
        sounds += e.sound() != nullptr;
    }
    std::printf(
        "velorine_assetgen: %zu files (%zu pictures, %zu sounds, %zu particle files) in "
        "%s; %zu written, %d removed\n",
        entries.size(), pictures, sounds, entries.size() - pictures - sounds, options->out.c_str(),
        static_cast<size_t>(std::count(written.begin(), written.end(), 1)), pruned);
    // One failed file or icon is enough for exit code 1, though the others have been written by
    // then.
    return failures ? 1 : 0;
}
