#include "platform/ad_overlay.h"

#include <cmath>

#include "pixel_font.h"

namespace velorine::host {

using engine::Color;
using engine::Quad;
using engine::Rect;
using engine::Renderer;
using engine::Size;
using engine::Vec2;

namespace {

constexpr Color kWhite{255, 255, 255, 255};

void fill(Renderer& r, const Quad& q) {
    r.drawQuad(nullptr, q, engine::BlendFunc{}, engine::ColorMask{});
}

// A bar `length` long and `width` thick through `centre`, at `degrees` from the x axis.
void bar(Renderer& r, Vec2 centre, float length, float width, float degrees, Color c) {
    const float rad = degrees * 3.14159265f / 180;
    const Vec2 along{std::cos(rad) * length / 2, std::sin(rad) * length / 2};
    const Vec2 across{-std::sin(rad) * width / 2, std::cos(rad) * width / 2};
    Quad q;
    // along and across are half-sides at right angles. At 0 degrees, a length of 44 and a width of
    // 8 give (22, 0) and (0, 4). The corners then run bottom left, bottom right, top left, top
    // right, not round the edge.
    q.pos[0] = centre - along - across;
    q.pos[1] = centre + along - across;
    q.pos[2] = centre - along + across;
    q.pos[3] = centre + along + across;
    q.color = c;
    fill(r, q);
}

std::string closeWord(Pointer pointer) {
    return pointer == Pointer::Mouse ? "click" : "tap";
}

void banner(Renderer& r, Size design, Color colour) {
    fillRect(r, {0, 0, design.width, kBannerHeight}, colour);
    // The badge that says it is an ad, and the call-to-action button every banner has.
    fillRect(r, kBadge, kBackdropColour);
    drawTextCentred(r, kBannerLabel, {kBadge.midX(), kBadge.midY()}, 4, kWhite);
    // Starting 180 from the right edge with a width of 150 leaves a gap of 30 there, and 24 above
    // and below.
    fillRect(r, {design.width - 180, 24, 150, kBannerHeight - 48}, kWhite);
}

void fullScreen(Renderer& r, Size design, Color colour, const AdView& ads, Pointer pointer) {
    const engine::AdKind kind = ads.fullScreenKind;
    fillRect(r, {0, 0, design.width, design.height}, kBackdropColour);
    fillRect(r, kCard, colour);
    if (kind == engine::AdKind::Rewarded) {
        // A play symbol: a triangle is a quad with two corners at the tip.
        Quad q;
        const Vec2 mid{kCard.midX(), kCard.midY()};
        q.pos[0] = {mid.x - 60, mid.y - 70};
        q.pos[1] = {mid.x + 80, mid.y};
        q.pos[2] = {mid.x - 60, mid.y + 70};
        q.pos[3] = {mid.x + 80, mid.y};
        q.color = kWhite;
        fill(r, q);
        const std::vector<std::string> caption = rewardCaption(ads, pointer);
        // The first line is the large one, 40 below the top of the caption area; each later line
        // is small and 60 lower.
        for (std::size_t i = 0; i < caption.size(); ++i)
            drawTextCentred(r, caption[i], {kCaption.midX(), kCaption.maxY() - 40 - 60 * float(i)},
                            i == 0 ? 7 : 3, kWhite);
    } else {
        fillRect(r, {kCard.minX() + 60, kCard.maxY() - 120, kCard.size.width - 120, 50}, kWhite);
    }
    // The close box, with what the ad is beside it; a press anywhere closes the ad.
    const Vec2 close{design.width - 56, design.height - 56};
    // The box reaches 32 each way from a centre 56 in from the top and right edges, which leaves a
    // margin of 24.
    fillRect(r, {close.x - 32, close.y - 32, 64, 64}, kWhite);
    bar(r, close, 44, 8, 45, kBackdropColour);
    bar(r, close, 44, 8, -45, kBackdropColour);
    drawText(r, fullScreenLabel(ads, pointer), {24, close.y - textHeight(3) / 2}, 3, kWhite);
}

}  // namespace

// Order decides what is on top: both banners use the same strip, so the Java one is painted over
// AdMob's, and a full-screen ad goes over both.
void drawAds(Renderer& r, Size design, const AdView& ads, Pointer pointer) {
    if (ads.admobBanner) banner(r, design, kAdmobColour);
    if (ads.javaBanner) banner(r, design, kJavaColour);
    if (ads.fullScreen != AdSource::None)
        fullScreen(r, design, ads.fullScreen == AdSource::Java ? kJavaColour : kAdmobColour, ads,
                   pointer);
}

// Rounds up and stops at 1, so 2.1 seconds shows as 3 and the countdown never reads 0 before the
// reward is earned. HostCore::cover compares this number to tell whether the picture has changed.
int rewardSecondsShown(const AdView& ads) {
    return std::max(1, int(std::ceil(ads.rewardIn)));
}

std::string fullScreenLabel(const AdView& ads, Pointer pointer) {
    if (ads.fullScreenKind != engine::AdKind::Rewarded)
        return "Advertisement \u00b7 " + closeWord(pointer) + " X to close";
    if (ads.rewardEarned) return "Rewarded video \u00b7 reward earned";
    return "Rewarded video \u00b7 reward in " + std::to_string(rewardSecondsShown(ads));
}

// The order matters: fullScreen draws the first line large and the rest small.
std::vector<std::string> rewardCaption(const AdView& ads, Pointer pointer) {
    if (ads.rewardEarned) return {"Reward earned", closeWord(pointer) + " to close"};
    return {"Reward in " + std::to_string(rewardSecondsShown(ads)), "closing it now earns nothing"};
}

std::vector<std::string> adWords(const AdView& ads, Pointer pointer) {
    std::vector<std::string> words;
    if (ads.fullScreen != AdSource::None) {
        words.push_back(fullScreenLabel(ads, pointer));
        if (ads.fullScreenKind == engine::AdKind::Rewarded)
            for (std::string& line : rewardCaption(ads, pointer)) words.push_back(std::move(line));
        return words;  // it covers the banner
    }
    // Two banners at once still give the label once, as they share one strip.
    if (ads.admobBanner || ads.javaBanner) words.push_back(kBannerLabel);
    return words;
}

std::string noticeCloses(Pointer pointer) {
    return closeWord(pointer) + " to close";
}

void drawNotice(Renderer& r, Size design, const Notice& notice, Pointer pointer) {
    constexpr float kSquare = 4, kTitleSquare = 6, kLine = 44, kMargin = 32;
    // Each character is counted as 6 squares of 4, so 24 units. A card 664 wide would have 600
    // left between its margins and wrap at 25 characters.
    const std::vector<std::string> lines =
        wrapText(notice.text, std::size_t((kNoticeWidth - 2 * kMargin) / (6 * kSquare)));
    // Two margins, the title row, 44 for each text line and 40 for the closing hint: two lines
    // give 64 + 64 + 88 + 40 = 256.
    const float height = kMargin * 2 + 64 + kLine * float(lines.size()) + 40;
    const Rect card{(design.width - kNoticeWidth) / 2, (design.height - height) / 2, kNoticeWidth,
                    height};
    // Painted first and 4 larger on each side, so a dark rim is left around the white card.
    fillRect(r, {card.minX() - 4, card.minY() - 4, card.size.width + 8, card.size.height + 8},
             kBackdropColour);
    fillRect(r, card, kWhite);
    // y is where the current row is drawn. It starts one title height below the top margin and
    // moves down from row to row.
    float y = card.maxY() - kMargin - textHeight(kTitleSquare);
    drawText(r, notice.title, {card.minX() + kMargin, y}, kTitleSquare, kBackdropColour);
    y -= 64;
    for (const std::string& line : lines) {
        drawText(r, line, {card.minX() + kMargin, y}, kSquare, kBackdropColour);
        y -= kLine;
    }
    // Placed from the card's bottom edge, not from y, so it stays put however many lines the text
    // has.
    drawText(r, noticeCloses(pointer), {card.minX() + kMargin, card.minY() + kMargin / 2}, 3,
             Color{120, 120, 130, 255});
}

}  // namespace velorine::host
