package com.zembrix.test;

/** Module classes whose library-path lookup misbehaves, each counting how often it is asked. */
public final class LibraryPathProbes {
    private LibraryPathProbes() {
    }

    /** Throws instead of answering. */
    public static final class Throwing {
        static int calls;

        private Throwing() {
        }

        public static String getJniLibPathname() {
            calls++;
            throw new IllegalStateException("no library path");
        }
    }

    /** Answers null: the loader then opens the program itself. */
    public static final class NullPath {
        static int calls;

        private NullPath() {
        }

        public static String getJniLibPathname() {
            calls++;
            return null;
        }
    }

    /** Has no getJniLibPathname at all. */
    public static final class WithoutMethod {
        private WithoutMethod() {
        }
    }

    /** Answers a library that does not exist. */
    public static final class Counting {
        static int calls;

        private Counting() {
        }

        public static String getJniLibPathname() {
            calls++;
            return "/nonexistent/libZembrixProbe.so";
        }
    }
}
