package com.zembrix.core.basic_structures;

import java.io.File;

/**
 * Loads the bridge library and finds the sibling bridge libraries. Safe to use from any thread.
 *
 * <p>The bridge is loaded from the path in the system property {@code com.zembrix.jni.library} when
 * it is set, and otherwise by name ({@code ZembrixBarcodeReaderJni}) from
 * {@code java.library.path}. The SDK's libraries sit next to the bridge, which finds them by
 * itself. Any class of the Java layer loads the bridge at its first use; a missing library raises
 * {@link UnsatisfiedLinkError} there.
 */
public final class NativeLibrary {
    /** System property holding an explicit path of the bridge library. */
    public static final String LIBRARY_PATH_PROPERTY = "com.zembrix.jni.library";
    /** Name of the bridge library, as given to {@link System#loadLibrary}. */
    public static final String LIBRARY_NAME = "ZembrixBarcodeReaderJni";

    private static volatile boolean loaded;

    private NativeLibrary() {
    }

    /**
     * Loads the bridge once; later calls do nothing. Every constructor and static method of the
     * Java layer that reaches a native calls it first. No class of the Java layer loads the
     * bridge from a static initialiser: the bridge looks classes up while it loads, and a class
     * whose initialisation waited for the load would deadlock with it.
     */
    public static void load() {
        if (!loaded) {
            loadOnce();
        }
    }

    private static synchronized void loadOnce() {
        if (loaded) {
            return;
        }
        String path = System.getProperty(LIBRARY_PATH_PROPERTY);
        if (path != null && !path.isEmpty()) {
            System.load(new File(path).getAbsolutePath());
        } else {
            System.loadLibrary(LIBRARY_NAME);
        }
        loaded = true;
        NativeExit.install();
    }

    /**
     * Finds a sibling bridge library: the path in {@code property} when set, otherwise the library
     * {@code name} next to the bridge or on {@code java.library.path}.
     *
     * @param property the system property holding an explicit path
     * @param name the library's name, as given to {@link System#mapLibraryName}
     * @return the absolute path, or null when the library is not found
     */
    public static String locate(String property, String name) {
        String explicit = System.getProperty(property);
        if (explicit != null && !explicit.isEmpty()) {
            return new File(explicit).getAbsolutePath();
        }
        String fileName = System.mapLibraryName(name);
        String bridge = System.getProperty(LIBRARY_PATH_PROPERTY);
        if (bridge != null && !bridge.isEmpty()) {
            File candidate = new File(new File(bridge).getAbsoluteFile().getParentFile(), fileName);
            if (candidate.isFile()) {
                return candidate.getAbsolutePath();
            }
        }
        String searchPath = System.getProperty("java.library.path", "");
        for (String dir : searchPath.split(File.pathSeparator)) {
            if (dir.isEmpty()) {
                continue;
            }
            File candidate = new File(dir, fileName);
            if (candidate.isFile()) {
                return candidate.getAbsolutePath();
            }
        }
        return null;
    }
}
