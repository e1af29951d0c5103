#include "icon.h"

#include <algorithm>
#include <cmath>

#include "shapes.h"

namespace assetgen {

namespace {

// Below this the couple is a smudge: the ring alone says what the game is.
constexpr int kSmallestWithCouple = 48;
// A launcher may crop a maskable icon to the circle of this share of its side.
constexpr double kMaskableSafeZone = 0.8;

Rgba rgba(manifest::Color c) {
    return {c.r, c.g, c.b, 255};
}

// Paints `src` onto `dst` at (x, y), each pixel's coverage scaled by `clip`'s alpha there.
void paintClipped(Canvas& dst, const Canvas& src, int x, int y, const Canvas& clip) {
    const std::vector<std::uint8_t>& px = src.pixels();
    const std::vector<std::uint8_t>& mask = clip.pixels();
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx) {
            const int dx = x + sx, dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= dst.width() || dy >= dst.height()) continue;
            const std::uint8_t* p = &px[(static_cast<size_t>(sy) * src.width() + sx) * 4];
            const double cover =
                mask[(static_cast<size_t>(dy) * clip.width() + dx) * 4 + 3] / 255.0;
            dst.blend(dx, dy, Rgba{p[0], p[1], p[2], p[3]}, cover);
        }
}

// The engagement ring in the title board's gold, with a dark rim so it reads on the backdrop.
void drawRing(Canvas& c, double cx, double cy, double radius, double band, Rgba gold) {
    const double rim = std::max(1.0, band * 0.3);
    const double stone = std::max(1.5, radius * 0.3);
    const double stoneY = cy - radius - stone * 0.4;
    c.ring(cx, cy, radius + rim, radius - band - rim, shade(gold, 0.55));
    c.disc(cx, stoneY, stone + rim, shade(gold, 0.55));
    c.ring(cx, cy, radius, radius - band, gold);
    c.disc(cx, stoneY, stone, Rgba{190, 235, 255, 255});
}

}  // namespace

bool titleArt(const manifest::Manifest& pack, IconArt* art, std::string* error) {
    struct Source {
        const char* name;
        Rgba* colour;
    };
    for (Source s : {Source{"MSBG.png", &art->backdrop}, Source{"MSChar1.png", &art->couple},
                     Source{"MSTitle.png", &art->gold}}) {
        const manifest::Entry* e = pack.find(s.name);
        if (!e || !e->picture()) {
            *error = std::string("the icon needs the title picture ") + s.name;
            return false;
        }
        *s.colour = rgba(e->picture()->color);
    }
    return true;
}

Canvas drawIcon(const IconArt& art, int size, bool maskable) {
    const double n = size;
    // The backdrop: a rounded square, or the whole square when the launcher crops it.
    Canvas icon(size, size);
    if (maskable)
        icon.fill(art.backdrop);
    else
        roundRect(icon, 0, 0, n, n, n * 0.2, art.backdrop);
    const Canvas clip = icon;

    const double k = maskable ? kMaskableSafeZone : 1.0;
    if (size < kSmallestWithCouple) {
        drawRing(icon, n / 2, n / 2 + n * k * 0.07, n * k * 0.28, std::max(1.5, n * k * 0.1),
                 art.gold);
        return icon;
    }
    drawRing(icon, n / 2, n / 2 - n * k * 0.22, n * k * 0.15, n * k * 0.045, art.gold);
    // The bride and groom stand on the bottom edge; their heads stay inside the safe circle.
    const int top = static_cast<int>(std::lround(n / 2 - n * k * 0.06));
    const int width = static_cast<int>(std::lround(n * k * 0.9));
    Canvas couple(width, size - top);
    drawShape(couple, "couple", art.couple);
    paintClipped(icon, couple, (size - width) / 2, top, clip);
    return icon;
}

std::vector<IconFile> iconFiles() {
    std::vector<IconFile> files;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 180, 192, 256, 512})
        files.push_back({"velorine-" + std::to_string(size) + ".png", size, false});
    for (int size : {192, 512})
        files.push_back({"velorine-maskable-" + std::to_string(size) + ".png", size, true});
    return files;
}

}  // namespace assetgen
