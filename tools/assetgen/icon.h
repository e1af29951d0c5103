#pragma once
// The game's icon, drawn from the title screen's art: its backdrop colour, the couple and the
// engagement ring. Plain icons are a rounded square with clear corners; maskable ones fill the
// whole square and keep everything that matters inside the middle circle a launcher may crop to.

#include <string>
#include <vector>

#include "canvas.h"
#include "manifest/manifest.h"

namespace assetgen {

struct IconArt {
    Rgba backdrop;  // the title screen's background
    Rgba couple;    // the bride and groom on it
    Rgba gold;      // the title board's, for the ring
};

// The colours from the title's pictures; false (with `error` set) when the manifest lacks them.
bool titleArt(const manifest::Manifest& pack, IconArt* art, std::string* error);

Canvas drawIcon(const IconArt& art, int size, bool maskable);

struct IconFile {
    std::string name;  // e.g. "velorine-48.png"
    int size;
    bool maskable;
};
// Every icon the desktop and the web app use.
std::vector<IconFile> iconFiles();

}  // namespace assetgen
