#pragma once
// The ads a host draws over the game: a strip across the bottom for a banner, a full-screen
// placeholder for an interstitial or a rewarded video, each saying what it is and how to close
// it. Each source has its own colour, so a player can tell AdMob's from the Java side's.

#include <string>
#include <vector>

#include "engine/ads.h"
#include "engine/geometry.h"
#include "engine/renderer.h"

namespace velorine::host {

enum class AdSource { None, Admob, Java };

// What the player closes an ad or a card with, for the words on it.
enum class Pointer { Touch, Mouse };

struct AdView {
    bool admobBanner = false;
    bool javaBanner = false;
    AdSource fullScreen = AdSource::None;  // the Java side's goes on top when both show
    engine::AdKind fullScreenKind = engine::AdKind::Full;
    // A rewarded video: the seconds it must still show to pay out, and whether it has.
    double rewardIn = 0;
    bool rewardEarned = false;
    bool operator==(const AdView&) const = default;
};

// A message the window shows over everything until a click or the back key closes it: a
// message box the system could not show, or what an ad stand-in has to tell the player.
struct Notice {
    std::string title;
    std::string text;
};

constexpr engine::Color kAdmobColour{251, 188, 4, 255};
constexpr engine::Color kJavaColour{24, 119, 242, 255};
constexpr engine::Color kBackdropColour{24, 24, 32, 255};
// In design units: the banner strip's height, and the card of a full-screen ad.
constexpr float kBannerHeight = 96;
constexpr engine::Rect kCard{84, 212, 600, 600};

// Draws, in design units, after the scene and before the frame ends.
void drawAds(engine::Renderer& r, engine::Size design, const AdView& ads, Pointer pointer);
// The words on the banner's badge.
inline constexpr const char* kBannerLabel = "Ad";
// The line across the top of a full-screen ad: what it is and how to close it, or for a video
// how long until its reward ("Rewarded video · reward in 3").
std::string fullScreenLabel(const AdView& ads, Pointer pointer);
// What a rewarded video's placeholder says under its play symbol: a countdown to the reward,
// then that it is earned.
std::vector<std::string> rewardCaption(const AdView& ads, Pointer pointer);
// The whole seconds the countdown shows.
int rewardSecondsShown(const AdView& ads);
// Every line of words the ads put on screen, top first.
std::vector<std::string> adWords(const AdView& ads, Pointer pointer);
// The notice as a card over the middle of the screen, drawn last.
void drawNotice(engine::Renderer& r, engine::Size design, const Notice& notice, Pointer pointer);
// How the card says it closes.
std::string noticeCloses(Pointer pointer);

// Where the caption, the full-screen label, the banner's badge and the notice's card are, for a
// test to look at.
constexpr engine::Rect kCaption{84, 212, 600, 150};
constexpr float kLabelStrip = 112;  // the top of the screen, down to below the close box
constexpr engine::Rect kBadge{16, 24, 76, 48};
constexpr float kNoticeWidth = 640;

}  // namespace velorine::host
