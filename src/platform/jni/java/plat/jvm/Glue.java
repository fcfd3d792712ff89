package plat.jvm;

/**
 * The engine's glue as the app's Java part sees it: the thread that calls {@link #start} is the
 * engine thread, and only it may call the other methods.
 */
public final class Glue {
    private Glue() {}

    /** Configures the engine, runs the app's start hook and launches the application. */
    public static native void start(String assetRoot, String writableDir, int width, int height);

    /** One frame while the loop runs; nothing while it is stopped. */
    public static native void frame();

    /** The app goes to the background. */
    public static native void pause();

    /** The app comes back to the foreground. */
    public static native void resume();
}
