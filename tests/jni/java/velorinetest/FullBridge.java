package velorinetest;

// A Java side with every method the tests call.
public class FullBridge {
    private static boolean called;
    private static boolean granted = true;

    public static void markCalled() { called = true; }
    public static boolean wasCalled() { return called; }
    public static boolean yes() { return true; }
    public static boolean no() { return false; }
    // Answers true once, like a reward query.
    public static boolean grantOnce() {
        boolean g = granted;
        granted = false;
        return g;
    }
    public static void fails() { throw new IllegalStateException("no ad today"); }
    public static boolean failsToAnswer() { throw new IllegalStateException("no answer"); }
    public void notStatic() {}
}
