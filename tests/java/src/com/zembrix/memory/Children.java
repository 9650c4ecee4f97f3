package com.zembrix.memory;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import com.zembrix.test.ChildJvm;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.concurrent.TimeUnit;

/** Runs a child JVM of this package's programs to its end, four minutes at the most. */
final class Children {
    private Children() {
    }

    /**
     * The output of {@code main} run with the JVM options and arguments, once it ended well and
     * without a JNI warning.
     */
    static String run(Class<?> main, List<String> jvmOptions, String... args) throws Exception {
        List<String> command = ChildJvm.command(main, args);
        command.addAll(1, jvmOptions);
        Process child = new ProcessBuilder(command).redirectErrorStream(true).start();
        if (!child.waitFor(240, TimeUnit.SECONDS)) {
            child.destroyForcibly();
        }
        String output = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, child.waitFor(), output);
        assertFalse(output.contains("WARNING in native method"), output);
        return output;
    }
}
