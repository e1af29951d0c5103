#include "ad_overlay.h"

#include <cmath>

#include "java_side.h"

namespace velorine::desktop {

using engine::Color;
using engine::Quad;
using engine::Rect;
using engine::Renderer;
using engine::Size;
using engine::Vec2;

namespace {

constexpr Color kWhite{255, 255, 255, 255};

// With no texture, the quad shows just its own colour.
void fill(Renderer& r, const Quad& q) {
    r.drawQuad(nullptr, q, engine::BlendFunc{}, engine::ColorMask{});
}

// Corners go in rows, min y before max y and min x before max x; the other shapes here keep this
// order.
void box(Renderer& r, Rect a, Color c) {
    Quad q;
    q.pos[0] = {a.minX(), a.minY()};
    q.pos[1] = {a.maxX(), a.minY()};
    q.pos[2] = {a.minX(), a.maxY()};
    q.pos[3] = {a.maxX(), a.maxY()};
    q.color = c;
    fill(r, q);
}

// A bar `length` long and `width` thick through `centre`, at `degrees` from the x axis.
void bar(Renderer& r, Vec2 centre, float length, float width, float degrees, Color c) {
    const float rad = degrees * 3.14159265f / 180;
    // Half vectors from the centre: length 44 at 45 degrees gives about (15.6, 15.6), so the bar
    // reaches 22 each way.
    const Vec2 along{std::cos(rad) * length / 2, std::sin(rad) * length / 2};
    const Vec2 across{-std::sin(rad) * width / 2, std::cos(rad) * width / 2};
    Quad q;
    q.pos[0] = centre - along - across;
    q.pos[1] = centre + along - across;
    q.pos[2] = centre - along + across;
    q.pos[3] = centre + along + across;
    q.color = c;
    fill(r, q);
}

void banner(Renderer& r, Size design, Color colour) {
    box(r, {0, 0, design.width, kBannerHeight}, colour);
    // The call-to-action button every banner has.
    box(r, {design.width - 180, 24, 150, kBannerHeight - 48}, kWhite);
}

void fullScreen(Renderer& r, Size design, Color colour, engine::AdKind kind) {
    box(r, {0, 0, design.width, design.height}, kBackdropColour);
    box(r, kCard, colour);
    if (kind == engine::AdKind::Rewarded) {
        // A play symbol: a triangle is a quad with two corners at the tip.
        Quad q;
        const Vec2 mid{kCard.midX(), kCard.midY()};
        q.pos[0] = {mid.x - 60, mid.y - 70};
        // Corners 1 and 3 must stay equal, or the tip widens into an edge.
        q.pos[1] = {mid.x + 80, mid.y};
        q.pos[2] = {mid.x - 60, mid.y + 70};
        q.pos[3] = {mid.x + 80, mid.y};
        q.color = kWhite;
        fill(r, q);
    } else {
        box(r, {kCard.minX() + 60, kCard.maxY() - 120, kCard.size.width - 120, 50}, kWhite);
    }
    // The close box; a click anywhere closes the ad.
    const Vec2 close{design.width - 56, design.height - 56};
    // The box spans 24 to 88 units in from both max edges.
    box(r, {close.x - 32, close.y - 32, 64, 64}, kWhite);
    bar(r, close, 44, 8, 45, kBackdropColour);
    bar(r, close, 44, 8, -45, kBackdropColour);
}

}  // namespace

void drawAds(Renderer& r, Size design, const AdView& ads) {
    if (ads.admobBanner) banner(r, design, kAdmobColour);
    if (ads.javaBanner) banner(r, design, kJavaColour);
    // Comes last so that it lies over the banners.
    if (ads.fullScreen != AdSource::None)
        fullScreen(r, design, ads.fullScreen == AdSource::Java ? kJavaColour : kAdmobColour,
                   ads.fullScreenKind);
}

AdView adsShowing(const engine::DesktopAds& admob, engine::Jni& jni) {
    AdView view;
    const engine::AdScreen screen = admob.screen();
    view.admobBanner = screen.banner;
    if (!screen.fullScreen.empty()) {
        view.fullScreen = AdSource::Admob;
        view.fullScreenKind = screen.fullScreenKind;
    }
    JavaSide java(jni);
    view.javaBanner = java.bannerShowing();
    // Runs after the AdMob check, so with both up the Java ad overwrites source and kind together.
    if (const auto kind = java.fullScreen()) {
        view.fullScreen = AdSource::Java;
        view.fullScreenKind = *kind;
    }
    return view;
}

// Closes one ad per call: with both up the Java ad goes first, and the AdMob one needs another
// call.
void dismissFullScreenAd(engine::DesktopAds& admob, engine::Jni& jni) {
    const AdView view = adsShowing(admob, jni);
    if (view.fullScreen == AdSource::Java)
        JavaSide(jni).dismiss();
    else if (view.fullScreen == AdSource::Admob)
        admob.dismiss();
}

}  // namespace velorine::desktop
