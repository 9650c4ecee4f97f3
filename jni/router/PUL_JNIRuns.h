// Which routers capture, as the bridge keeps it for itself: from the SDK's own reports of the
// runs' starts and stops, through a capture-state listener of the bridge's (no Java callback, so
// nothing of it depends on Java being reachable at the time).
#pragma once

#include <jni.h>

#include <chrono>

#include "ZembrixOrvantaRouter.h"

namespace zembrix_pul_jni {

class RouterRuns;

// Watches the runs of a new router for its whole life. From the report of a start until the report
// of that run's stop, the Java router is kept reachable (a global reference), so that a router
// dropped while it captures goes on capturing; a run that starts once the JVM's exit has begun is
// stopped at once. Raises, and watches nothing, when it cannot.
void WatchRuns(JNIEnv* env, jobject javaRouter, zembrix::pul::COrvantaRouter* router);

// The router is about to be deleted: from now on the exit does not stop it. The watch answered (null
// for a router not watched) is the caller's until the router is deleted; LetGoOfRuns then lets the
// Java router go and deletes the watch.
RouterRuns* UnwatchRuns(zembrix::pul::COrvantaRouter* router) noexcept;
void LetGoOfRuns(JNIEnv* env, RouterRuns* runs) noexcept;

// Whether an exit that began inside a callback may be running on one of the router's threads
// (ExitingThreadMayServe): a stop or close of it must not wait for its threads.
bool ExitMayRunOn(zembrix::pul::COrvantaRouter* router) noexcept;

// The routers' step of the JVM's exit (SetExitStep): every router that captures is asked to stop
// without waiting, and so is every run that starts from then on; then the runs are waited for, until
// `deadline` at the most, except those of a router that the exiting thread may serve, whose last
// thread may be that one.
void StopRunsAtExit(std::chrono::steady_clock::time_point deadline) noexcept;

} // namespace zembrix_pul_jni
