package jvmtest;

/** The game's own objects, reached through the test-only probe library. */
final class Probe {
    private Probe() {}

    static native long coins();

    static native int buyState();

    static native long videoState();

    static native int gdprState();

    static native boolean startBuy(int index);

    static native String callEveryBridgeMethod();

    static native void toastOddText();

    static native void callFromNativeThread();
}
