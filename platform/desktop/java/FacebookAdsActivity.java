// The desktop's Java side: a second ad source with placeholder ads. Each ad loads a short while
// after it is asked for, a rewarded video pays out once it has been on screen for a few seconds,
// and a shown interstitial or video is used up and loads again once closed. No threads: every
// answer is worked out from the time since the request.
//
// System properties, read when the class loads:
//   velorine.ads              kinds that load: "banner,full,rewarded" (the default), "" for none
//   velorine.ads.delay        seconds from a request to the ad being ready (default 2.5)
//   velorine.ads.rewardAfter  seconds a video shows before it pays out (default 3)
//
// The game calls the bridge's methods. The desktop window also asks what is on screen, to draw
// the placeholders, and closes a full-screen ad when the player clicks it.

public final class FacebookAdsActivity {
    private static final long NOT_ASKED = -1;
    private static final int NOTHING = 0;
    private static final int INTERSTITIAL = 1;
    private static final int REWARDED = 2;

    private static final boolean BANNER_FILLS;
    private static final boolean FULL_FILLS;
    private static final boolean REWARDED_FILLS;
    private static final long DELAY_NS;
    private static final long REWARD_AFTER_NS;

    private static long bannerAskedAt = NOT_ASKED;
    private static long fullAskedAt = NOT_ASKED;
    private static long rewardedAskedAt = NOT_ASKED;
    private static boolean bannerShowing;
    private static int fullScreen = NOTHING;
    private static long shownAt;
    private static boolean paidOut; // the video on screen has granted its reward
    private static int rewardsWaiting; // granted, not yet picked up by the game
    private static int noVideoMessages; // "no video" messages the window has not shown yet

    static {
        String kinds = System.getProperty("velorine.ads", "banner,full,rewarded");
        boolean banner = false;
        boolean full = false;
        boolean rewarded = false;
        for (String kind : kinds.split(",")) {
            String k = kind.trim();
            banner |= k.equals("banner");
            full |= k.equals("full");
            rewarded |= k.equals("rewarded");
        }
        BANNER_FILLS = banner;
        FULL_FILLS = full;
        REWARDED_FILLS = rewarded;
        DELAY_NS = seconds("velorine.ads.delay", 2.5);
        REWARD_AFTER_NS = seconds("velorine.ads.rewardAfter", 3.0);
    }

    private FacebookAdsActivity() {}

    private static long seconds(String property, double fallback) {
        double s = fallback;
        try {
            s = Double.parseDouble(System.getProperty(property, Double.toString(fallback)));
        } catch (NumberFormatException e) {
            System.err.println("FacebookAdsActivity: " + property + " is not a number");
        }
        return (long) (Math.max(0.0, s) * 1e9);
    }

    private static boolean ready(long askedAt, boolean fills) {
        return fills && askedAt != NOT_ASKED && System.nanoTime() - askedAt >= DELAY_NS;
    }

    // A video that has been on screen long enough grants its reward, once.
    private static void settleReward() {
        if (fullScreen == REWARDED && !paidOut && System.nanoTime() - shownAt >= REWARD_AFTER_NS) {
            paidOut = true;
            rewardsWaiting++;
        }
    }

    private static void present(int kind) {
        fullScreen = kind;
        shownAt = System.nanoTime();
        paidOut = false;
    }

    // ---- the game's bridge ----

    public static void FacebookAdsInitialize() {
        if (bannerAskedAt == NOT_ASKED) bannerAskedAt = System.nanoTime();
    }

    public static void LoadInterstitialAd() {
        if (fullAskedAt == NOT_ASKED) fullAskedAt = System.nanoTime();
    }

    public static void LoadRewardedVideoAd() {
        if (rewardedAskedAt == NOT_ASKED) rewardedAskedAt = System.nanoTime();
    }

    public static void ShowInterstitialAd() {
        settleReward();
        if (fullScreen != NOTHING || !ready(fullAskedAt, FULL_FILLS)) return;
        fullAskedAt = NOT_ASKED; // used up by this showing
        present(INTERSTITIAL);
    }

    public static void ShowRewardedVideoAd() {
        settleReward();
        if (fullScreen != NOTHING || !ready(rewardedAskedAt, REWARDED_FILLS)) return;
        rewardedAskedAt = NOT_ASKED;
        present(REWARDED);
    }

    public static void ShowBanner() {
        if (ready(bannerAskedAt, BANNER_FILLS)) bannerShowing = true;
    }

    public static void HideBanner() {
        bannerShowing = false;
    }

    public static boolean BannerLoadStatus() {
        return ready(bannerAskedAt, BANNER_FILLS);
    }

    public static boolean IsInterstitalLoaded() {
        return ready(fullAskedAt, FULL_FILLS);
    }

    public static boolean IsRewardedLoaded() {
        return ready(rewardedAskedAt, REWARDED_FILLS);
    }

    // True once per granted reward: the game polls this every frame.
    public static boolean ISREWARDGRANT() {
        settleReward();
        if (rewardsWaiting == 0) return false;
        rewardsWaiting--;
        return true;
    }

    public static void ShowMessage() {
        System.out.println("FacebookAdsActivity: no video is ready yet, try again in a moment");
        System.out.flush();
        noVideoMessages++;
    }

    // ---- the desktop window ----

    public static boolean DesktopBannerShowing() {
        return bannerShowing;
    }

    public static boolean DesktopInterstitialShowing() {
        return fullScreen == INTERSTITIAL;
    }

    public static boolean DesktopRewardedShowing() {
        settleReward();
        return fullScreen == REWARDED;
    }

    // The video on screen has been watched long enough to pay out.
    public static boolean DesktopRewardEarned() {
        settleReward();
        return fullScreen == REWARDED && paidOut;
    }

    // True once for each "no video" message the game asked for: the window shows it too.
    public static boolean DesktopTakeNoVideoMessage() {
        if (noVideoMessages == 0) return false;
        noVideoMessages--;
        return true;
    }

    // The player closes the full-screen ad; the next one of its kind starts loading.
    public static void DesktopDismiss() {
        settleReward();
        if (fullScreen == INTERSTITIAL) fullAskedAt = System.nanoTime();
        if (fullScreen == REWARDED) rewardedAskedAt = System.nanoTime();
        fullScreen = NOTHING;
    }
}
