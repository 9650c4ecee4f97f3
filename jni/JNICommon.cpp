/*
 * Holds the process-wide VM and the Java layer's class loader, which JNI_Initialize and
 * JNI_CacheClassLoader fill at load and JNI_FindClass reads on every lookup. Every ReentrantOnce
 * coordinates through one shared mutex and condition variable: Claim records the running thread,
 * and Finish publishes done or not done and wakes every waiter. JNIThreadContext attaches the
 * calling thread only when the VM does not know it, remembers whether it did, and detaches on
 * destruction. StopAttachingThreads turns new attaches off for the rest of the process.
 */
#include "JNICommon.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

namespace zembrix_jni {

JavaVM* JNI_GlobalRef::vm = nullptr;
jobject JNI_GlobalRef::classLoader = nullptr;

namespace {

// java/lang/Class and its forName(String, boolean, ClassLoader), cached with the loader.
jclass classClass = nullptr;
// classClass is set only after forName is found, so a non-null classClass implies a usable
// forName.
jmethodID forName = nullptr;

// Where the callers of every ReentrantOnce wait for a running attempt. Never destroyed, so that a
// thread still inside a native at exit finds it.
struct OnceWaitRoom {
    std::mutex mutex;
    std::condition_variable changed;
};

OnceWaitRoom& WaitRoom() {
    // A function-local static, so the first Claim builds it whatever the order of static
    // initialisation.
    static OnceWaitRoom* const room = new OnceWaitRoom();
    return *room;
}

} // namespace

ReentrantOnce::Claimed ReentrantOnce::Claim() const noexcept {
    OnceWaitRoom& room = WaitRoom();
    const std::thread::id self = std::this_thread::get_id();
    // State is tested and changed under the mutex, so a Finish cannot fall between the test and
    // the wait and lose its notification.
    std::unique_lock<std::mutex> lock(room.mutex);
    for (;;) {
        const int now = state.load(std::memory_order_acquire);
        if (now == kDone) return Claimed::kDone;
        if (now == kNotDone) {
            runner.store(self, std::memory_order_relaxed);
            state.store(kRunning, std::memory_order_relaxed);
            return Claimed::kFirst;
        }
        // The running thread reaching here means the work called back into itself; waiting would
        // deadlock, so the work runs nested.
        if (runner.load(std::memory_order_relaxed) == self) return Claimed::kNested;
        // Any Finish of any instance wakes this wait, since all share the room; the loop tests
        // this instance's state again.
        room.changed.wait(lock);
    }
}

void ReentrantOnce::Finish(bool done) const noexcept {
    OnceWaitRoom& room = WaitRoom();
    {
        std::lock_guard<std::mutex> lock(room.mutex);
        runner.store(std::thread::id(), std::memory_order_relaxed);
        // The release store pairs with the acquire in IsDone, so a reader that sees kDone also
        // sees what the work stored.
        state.store(done ? kDone : kNotDone, std::memory_order_release);
    }
    room.changed.notify_all();
}

JNIEnv* JNI_GetEnvFromVM(JavaVM* vm) {
    if (vm == nullptr) return nullptr;
    void* env = nullptr;
    if (vm->GetEnv(&env, kJNIVersion) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

JNIEnv* JNI_Initialize(JavaVM* vm) {
    JNIEnv* env = JNI_GetEnvFromVM(vm);
    if (env != nullptr) JNI_GlobalRef::vm = vm;
    return env;
}

void JNI_Release(JNIEnv*) {}

void JNI_CacheClassLoader(JNIEnv* env, const char* layerClass) noexcept {
    // JNI calls are not allowed with an exception pending, so nothing is cached and that exception
    // is left for the caller.
    if (env->ExceptionCheck()) return;
    if (classClass == nullptr) {
        LocalRef<jclass> found(env, env->FindClass("java/lang/Class"));
        if (found.get() != nullptr) {
            forName = env->GetStaticMethodID(found.get(), "forName",
                                             "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
            // A global reference, because later calls on any thread use it.
            if (forName != nullptr) classClass = static_cast<jclass>(env->NewGlobalRef(found.get()));
        }
    }
    LocalRef<jclass> layer(env, env->FindClass(layerClass));
    jmethodID getClassLoader = nullptr;
    if (layer.get() != nullptr && classClass != nullptr) {
        getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    }
    if (getClassLoader != nullptr) {
        LocalRef<> loader(env, env->CallObjectMethod(layer.get(), getClassLoader));
        if (loader.get() != nullptr && !env->ExceptionCheck()) {
            GlobalRef<> weak(env, loader.get(), GlobalRef<>::Kind::kWeak);
            if (weak.get() != nullptr) {
                // The old weak reference is adopted only to be deleted with this environment, so a
                // repeated call replaces the cache.
                GlobalRef<>::Adopt(JNI_GlobalRef::classLoader, GlobalRef<>::Kind::kWeak).ResetWithEnv(env);
                JNI_GlobalRef::classLoader = weak.take();
            }
        }
    }
    // Failures above, such as a class that is not found, are cleared, so the caller returns with
    // nothing pending.
    env->ExceptionClear();
}

jclass JNI_FindClass(JNIEnv* env, const char* className) noexcept {
    // NewLocalRef of a collected weak loader gives null, and the lookup then falls back to
    // FindClass.
    LocalRef<> loader(env, JNI_GlobalRef::classLoader != nullptr ? env->NewLocalRef(JNI_GlobalRef::classLoader)
                                                                 : nullptr);
    if (loader.get() == nullptr || classClass == nullptr) return env->FindClass(className);
    std::string binaryName;
    // Copying may throw bad_alloc, which must not leave this noexcept function.
    try {
        binaryName = className;
    } catch (...) {
        return env->FindClass(className);
    }
    // Class.forName takes binary names: java/lang/String becomes java.lang.String.
    for (char& c : binaryName) {
        if (c == '/') c = '.';
    }
    LocalRef<jstring> name(env, env->NewStringUTF(binaryName.c_str()));
    if (name.get() == nullptr) return nullptr;
    // JNI_TRUE initialises the class, as FindClass does.
    auto found = static_cast<jclass>(env->CallStaticObjectMethod(classClass, forName, name.get(), JNI_TRUE,
                                                                 loader.get()));
    if (!env->ExceptionCheck()) return found;
    if (found != nullptr) env->DeleteLocalRef(found);
    // Class.forName says ClassNotFoundException where FindClass says NoClassDefFoundError.
    LocalRef<jthrowable> pending(env, env->ExceptionOccurred());
    env->ExceptionClear();
    LocalRef<jclass> notFound(env, env->FindClass("java/lang/ClassNotFoundException"));
    // An exception of another kind, or not finding ClassNotFoundException, puts the original
    // exception back.
    if (notFound.get() == nullptr || !env->IsInstanceOf(pending.get(), notFound.get())) {
        env->ExceptionClear();
        env->Throw(pending.get());
        return nullptr;
    }
    LocalRef<jclass> error(env, env->FindClass("java/lang/NoClassDefFoundError"));
    if (error.get() != nullptr) env->ThrowNew(error.get(), className);
    return nullptr;
}

JNIThreadContext::JNIThreadContext(JNIThreadContext&& other) noexcept { TakeFrom(other); }

JNIThreadContext& JNIThreadContext::operator=(JNIThreadContext&& other) noexcept {
    if (this != &other) {
        // Detaches first, so a thread this context attached is not left attached when it takes
        // over another context's state.
        Detach();
        TakeFrom(other);
    }
    return *this;
}

void JNIThreadContext::TakeFrom(JNIThreadContext& other) noexcept {
    vm = other.vm;
    env = other.env;
    attached = other.attached;
    detachOnExit = other.detachOnExit;
    other.vm = nullptr;
    other.env = nullptr;
    other.attached = false;
    other.detachOnExit = false;
}

namespace {
std::atomic<bool> attachingStopped{false};
} // namespace

void StopAttachingThreads() noexcept { attachingStopped.store(true); }

bool JNIThreadContext::Attach() noexcept {
    if (vm == nullptr || attached) return false;
    void* raw = nullptr;
    const jint answer = vm->GetEnv(&raw, kJNIVersion);
    env = static_cast<JNIEnv*>(raw);
    // JNI_EDETACHED means the VM does not know this thread; only then does the context attach, and
    // only then will Detach undo it.
    if (answer == JNI_EDETACHED || env == nullptr) {
        if (!attachingStopped.load() &&
            vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
            attached = true;
            detachOnExit = true;
        } else {
            env = nullptr;
        }
    } else if (answer == JNI_OK) {
        // A thread already attached is used, but Detach leaves it attached.
        attached = true;
    }
    return attached;
}

void JNIThreadContext::Detach() noexcept {
    if (vm != nullptr && detachOnExit) {
        // A failed detach keeps the state, so env is still held.
        if (vm->DetachCurrentThread() == JNI_OK) {
            attached = false;
            detachOnExit = false;
            env = nullptr;
        }
    }
}

JNIThreadContext MakeJNIThreadContext() noexcept {
    // If the return moves this context, TakeFrom clears the source, so only the returned context
    // detaches.
    JNIThreadContext context(JNI_GlobalRef::vm);
    context.Attach();
    return context;
}

} // namespace zembrix_jni
