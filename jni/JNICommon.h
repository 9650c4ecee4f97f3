// Process-wide JVM access and scoped thread attachment.
#pragma once

#include <jni.h>

#include <atomic>
#include <thread>

namespace zembrix_jni {

// The JNI version asked of GetEnv everywhere and returned by JNI_OnLoad.
constexpr jint kJNIVersion = 0x10006;

struct JNI_GlobalRef {
    // Written by JNI_Initialize whenever it finds an environment; never cleared.
    static JavaVM* vm;
    // The class loader of the Java layer, a weak global reference (so that the loader, and the
    // bridge with it, can still be unloaded); null until JNI_CacheClassLoader found it.
    static jobject classLoader;
};

// The calling thread's environment, or null; never attaches the thread.
JNIEnv* JNI_GetEnvFromVM(JavaVM* vm);
// Like JNI_GetEnvFromVM, and remembers the VM when an environment was found.
JNIEnv* JNI_Initialize(JavaVM* vm);
// Counterpart of JNI_Initialize; there is nothing to undo.
void JNI_Release(JNIEnv* env);

// Remembers the class loader of `layerClass`, a class of the Java layer. Called at load, where
// FindClass searches the loader that loads the bridge; a class that is not found leaves the cache
// empty and nothing pending.
void JNI_CacheClassLoader(JNIEnv* env, const char* layerClass) noexcept;

// FindClass through the Java layer's class loader, so that a class of the Java layer is found
// from any thread, also when its jar sits in a child class loader and the thread is one the SDK
// attached (whose FindClass would search the system class loader only). Without a cached loader
// it is FindClass. A class that is not found gives null with NoClassDefFoundError naming it
// pending, as FindClass does; any other failure leaves its own exception pending.
jclass JNI_FindClass(JNIEnv* env, const char* className) noexcept;

// A JNIEnv for the current thread. Attaches the thread when the VM does not know it and
// detaches it again at the end only if this context was the one that attached it.
class JNIThreadContext {
public:
    JNIThreadContext() noexcept = default;
    explicit JNIThreadContext(JavaVM* vm) noexcept : vm(vm) {}
    JNIThreadContext(const JNIThreadContext&) = delete;
    JNIThreadContext& operator=(const JNIThreadContext&) = delete;
    JNIThreadContext(JNIThreadContext&& other) noexcept;
    JNIThreadContext& operator=(JNIThreadContext&& other) noexcept;
    ~JNIThreadContext() { Detach(); }

    bool Attach() noexcept;
    void Detach() noexcept;
    bool IsAttached() const noexcept { return attached; }
    // Whether this context attached the thread: a thread the JVM did not know, as the SDK's own.
    bool AttachedHere() const noexcept { return detachOnExit; }
    JNIEnv* GetEnv() const noexcept { return env; }

private:
    void TakeFrom(JNIThreadContext& other) noexcept;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    bool attached = false;
    bool detachOnExit = false;
};

// A context on the stored VM, already asked to attach; callers test IsAttached.
JNIThreadContext MakeJNIThreadContext() noexcept;

// From the JVM's exit on, contexts attach no thread the JVM does not know: once the JVM has exited,
// attaching would never return. Threads attached already are left alone.
void StopAttachingThreads() noexcept;

// One-time work that may call Java (class lookups, loader checks, table binders, delayed values).
// No lock is held while the work runs, so the work may call Java, open a library, or come back
// here from Java: a call made from inside the work, on its own thread, runs the work there again
// instead of waiting for itself (the outermost run decides whether it is done). Concurrent first
// callers on other threads wait for the running attempt. An attempt that throws is not done; the
// next call runs the work again. Trivially destructible, so an instance in static storage outlives
// exit-time destruction.
class ReentrantOnce {
public:
    bool IsDone() const noexcept { return state.load(std::memory_order_acquire) == kDone; }

    template <typename Work>
    void Run(Work&& work) const {
        if (IsDone()) return;
        switch (Claim()) {
        case Claimed::kDone:
            return;
        case Claimed::kNested:
            work();
            return;
        case Claimed::kFirst:
            break;
        }
        try {
            work();
        } catch (...) {
            Finish(false);
            throw;
        }
        Finish(true);
    }

private:
    enum State : int { kNotDone, kRunning, kDone };
    enum class Claimed { kDone, kNested, kFirst };

    Claimed Claim() const noexcept;
    void Finish(bool done) const noexcept;

    mutable std::atomic<int> state{kNotDone};
    mutable std::atomic<std::thread::id> runner{};
};

// A local reference deleted when the scope ends, unless it was taken to be handed on.
template <typename T = jobject>
class LocalRef {
public:
    LocalRef() noexcept = default;
    LocalRef(JNIEnv* env, T reference) noexcept : env(env), reference(reference) {}
    LocalRef(LocalRef&& other) noexcept : env(other.env), reference(other.take()) {}
    LocalRef& operator=(LocalRef&& other) noexcept {
        if (this != &other) {
            reset();
            env = other.env;
            reference = other.take();
        }
        return *this;
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() { reset(); }

    T get() const noexcept { return reference; }
    // Hands the reference on: nothing is deleted here any more.
    T take() noexcept {
        T taken = reference;
        reference = nullptr;
        return taken;
    }
    void reset() noexcept {
        if (reference != nullptr) env->DeleteLocalRef(reference);
        reference = nullptr;
    }

private:
    JNIEnv* env = nullptr;
    T reference = nullptr;
};

// A global or weak global reference, deleted when its holder ends unless it was taken to be handed
// on (to a map or a tag that hands it back through Adopt to delete it). Deleting needs an
// environment: Reset attaches the calling thread for it when it must, and leaves the reference
// when none can be had.
template <typename T = jobject>
class GlobalRef {
public:
    enum class Kind { kWeak, kStrong };

    GlobalRef() noexcept = default;
    // A new reference to `object`; empty for null, and when the JVM made none (out of memory, with
    // its exception pending).
    GlobalRef(JNIEnv* env, T object, Kind kind) noexcept : kind(kind) {
        if (object == nullptr) return;
        reference = static_cast<T>(kind == Kind::kStrong ? env->NewGlobalRef(object) : env->NewWeakGlobalRef(object));
    }
    // Takes over a reference made before.
    static GlobalRef Adopt(T reference, Kind kind) noexcept {
        GlobalRef held;
        held.reference = reference;
        held.kind = kind;
        return held;
    }
    GlobalRef(GlobalRef&& other) noexcept : reference(other.take()), kind(other.kind) {}
    GlobalRef& operator=(GlobalRef&& other) noexcept {
        if (this != &other) {
            Reset();
            kind = other.kind;
            reference = other.take();
        }
        return *this;
    }
    GlobalRef(const GlobalRef&) = delete;
    GlobalRef& operator=(const GlobalRef&) = delete;
    ~GlobalRef() { Reset(); }

    T get() const noexcept { return reference; }
    bool IsStrong() const noexcept { return kind == Kind::kStrong; }
    // Hands the reference on: nothing is deleted here any more.
    T take() noexcept {
        T taken = reference;
        reference = nullptr;
        return taken;
    }
    // Deletes the reference with `env`; without an environment it is left as it is.
    void ResetWithEnv(JNIEnv* env) noexcept {
        if (reference == nullptr || env == nullptr) return;
        if (kind == Kind::kStrong) {
            env->DeleteGlobalRef(reference);
        } else {
            env->DeleteWeakGlobalRef(reference);
        }
        reference = nullptr;
    }
    void Reset() noexcept {
        if (reference == nullptr) return;
        JNIThreadContext context = MakeJNIThreadContext();
        if (context.IsAttached()) ResetWithEnv(context.GetEnv());
    }

private:
    T reference = nullptr;
    Kind kind = Kind::kWeak;
};

} // namespace zembrix_jni
