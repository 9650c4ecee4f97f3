package com.zembrix.test;

import java.io.File;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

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
    /** How a child ended and what it printed, standard error included. */
    public static final class Run {
        /** False when it was killed, not having ended in time. */
        public final boolean ended;
        /** Its exit status. */
        public final int exitValue;
        /** What it printed. */
        public final String output;

        Run(boolean ended, int exitValue, String output) {
            this.ended = ended;
            this.exitValue = exitValue;
            this.output = output;
        }
    }

    /**
     * Runs the command, its output written to {@code log}, and kills it when it has not ended
     * within {@code seconds}. AddressSanitizer's quarantine is kept small, so that what the
     * sanitizer keeps of freed memory does not count in the child's peak resident memory.
     */
    public static Run run(List<String> command, Path log, long seconds) throws Exception {
        ProcessBuilder builder = new ProcessBuilder(command).redirectErrorStream(true);
        builder.redirectOutput(log.toFile());
        Map<String, String> environment = builder.environment();
        String asan = environment.get("ASAN_OPTIONS");
        if (asan != null) {
            environment.put("ASAN_OPTIONS", asan + ":quarantine_size_mb=4");
        }
        Process child = builder.start();
        boolean ended = child.waitFor(seconds, TimeUnit.SECONDS);
        if (!ended) {
            child.destroyForcibly().waitFor();
        }
        String output = Files.readString(log);
        System.out.print(output);
        return new Run(ended, child.exitValue(), output);
    }

    /** How a child ended, its wall time, and the peak resident memory of it and what it started. */
    public static final class Measured {
        /** How it ended and what it printed. */
        public final Run run;
        /** From its start until it ended or was killed. */
        public final long milliseconds;
        /**
         * The child's peak resident memory plus the largest peak of the processes it started, in
         * kB, as sampled from outside every few milliseconds.
         */
        public final long peakKilobytes;

        Measured(Run run, long milliseconds, long peakKilobytes) {
            this.run = run;
            this.milliseconds = milliseconds;
            this.peakKilobytes = peakKilobytes;
        }
    }

    /**
     * As {@link #run}, the child's peak resident memory and that of the processes it starts read
     * from outside while it runs, and the child killed with them when it has not ended within
     * {@code seconds}.
     */
    public static Measured runMeasured(List<String> command, Path log, long seconds) throws Exception {
        ProcessBuilder builder = new ProcessBuilder(command).redirectErrorStream(true);
        builder.redirectOutput(log.toFile());
        Map<String, String> environment = builder.environment();
        String asan = environment.get("ASAN_OPTIONS");
        if (asan != null) {
            environment.put("ASAN_OPTIONS", asan + ":quarantine_size_mb=4");
        }
        long start = System.nanoTime();
        Process child = builder.start();
        long deadline = start + TimeUnit.SECONDS.toNanos(seconds);
        Map<Long, Long> peaks = new HashMap<>();
        boolean ended;
        do {
            sample(child.toHandle(), peaks);
            child.descendants().forEach(process -> sample(process, peaks));
            ended = child.waitFor(5, TimeUnit.MILLISECONDS);
        } while (!ended && System.nanoTime() < deadline);
        long milliseconds = TimeUnit.NANOSECONDS.toMillis(System.nanoTime() - start);
        if (!ended) {
            child.descendants().forEach(ProcessHandle::destroyForcibly);
            child.destroyForcibly().waitFor();
        }
        long own = peaks.getOrDefault(child.pid(), 0L);
        long others = 0;
        for (Map.Entry<Long, Long> peak : peaks.entrySet()) {
            if (peak.getKey() != child.pid()) {
                others = Math.max(others, peak.getValue());
            }
        }
        String output = Files.readString(log);
        System.out.print(output);
        System.out.println("[child: " + milliseconds + " ms, peak " + own + " kB, and " + others
                + " kB of its largest descendant]");
        return new Measured(new Run(ended, child.exitValue(), output), milliseconds, own + others);
    }

    // Keeps the process's peak resident memory so far in `peaks`, while it can be read.
    private static void sample(ProcessHandle process, Map<Long, Long> peaks) {
        long kilobytes = highWaterMark(Path.of("/proc", Long.toString(process.pid()), "status"));
        if (kilobytes > 0) {
            peaks.merge(process.pid(), kilobytes, Math::max);
        }
    }

    private static long highWaterMark(Path status) {
        try {
            Pattern field = Pattern.compile("VmHWM:\\s+(\\d+) kB");
            for (String line : Files.readAllLines(status)) {
                Matcher peak = field.matcher(line);
                if (peak.matches()) {
                    return Long.parseLong(peak.group(1));
                }
            }
        } catch (IOException | UncheckedIOException e) {
            // It ended meanwhile.
        }
        return -1;
    }

    /** This process's peak resident memory, in kB; -1 where the system does not tell it. */
    public static long peakKilobytes() throws Exception {
        return highWaterMark(Path.of("/proc/self/status"));
    }
}
