package com.zembrix.test;

import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;

/** The Java object behind the test peers: counts its callbacks and remembers who made them. */
public class PeerTarget {
    private final AtomicInteger calls = new AtomicInteger();
    private final Set<Thread> callers = ConcurrentHashMap.newKeySet();
    private volatile boolean failing;

    public void onEvent(int value) {
        record(value);
    }

    public int compute(int value) {
        record(value);
        return value * 2;
    }

    public void setFailing(boolean failing) {
        this.failing = failing;
    }

    public int callCount() {
        return calls.get();
    }

    /** Whether every thread that called back, other than the asking one, has ended. */
    public boolean callersEnded() {
        for (Thread caller : callers) {
            if (caller != Thread.currentThread() && caller.isAlive()) {
                return false;
            }
        }
        return true;
    }

    private void record(int value) {
        calls.incrementAndGet();
        callers.add(Thread.currentThread());
        if (failing) {
            throw new IllegalStateException("callback failed on purpose with " + value);
        }
    }
}
