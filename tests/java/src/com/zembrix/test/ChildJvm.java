package com.zembrix.test;

import java.io.File;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/** The command of a child JVM that runs a test program against the bridge this JVM loads. */
public final class ChildJvm {
    private ChildJvm() {
    }

    /** The jar or folder a class was loaded from. */
    public static String location(Class<?> type) throws Exception {
        return Path.of(type.getProtectionDomain().getCodeSource().getLocation().toURI()).toString();
    }

    /**
     * {@code java} with {@code -Xcheck:jni}, no core dump, this JVM's bridge and test-control
     * libraries, the Java layer and the tests on the class path, then {@code main} and its
     * arguments.
     */
    public static List<String> command(Class<?> main, String... args) throws Exception {
        return command(List.of(), main, args);
    }

    /** As {@link #command(Class, String...)}, with further options of the JVM. */
    public static List<String> command(List<String> options, Class<?> main, String... args) throws Exception {
        List<String> command = new ArrayList<>();
        command.add(Path.of(System.getProperty("java.home"), "bin", "java").toString());
        command.addAll(options);
        command.add("-Xcheck:jni");
        command.add("-XX:-CreateCoredumpOnCrash");
        for (String property : new String[] {"com.zembrix.jni.library", "zembrix.test.control.library"}) {
            String value = System.getProperty(property);
            if (value != null) {
                command.add("-D" + property + "=" + value);
            }
        }
        command.add("-cp");
        command.add(location(com.zembrix.pul.OrvantaRouter.class) + File.pathSeparator + location(main));
        command.add(main.getName());
        command.addAll(List.of(args));
        return command;
    }
}
