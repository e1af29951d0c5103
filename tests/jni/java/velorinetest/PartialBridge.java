package velorinetest;

// A Java side that lacks most methods: only one, and not with the signature asked for.
public class PartialBridge {
    public static void present() {}
}
