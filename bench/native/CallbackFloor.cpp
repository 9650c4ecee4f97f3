// Fixtures and floor of the callback-dispatch benchmark (com.zembrix.bench.CallbackBench): a native
// source of blank images, a native receiver that does nothing, and the floor itself: native threads
// that attach, call a Java method with a small new object and detach.
#include <jni.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "ZembrixOrvantaRouter.h"

namespace {

using zembrix::basic_structures::CImageData;

template <typename T>
T* FromHandle(jlong handle) {
    // Turns a ToHandle handle back into a pointer of type T; the handle must come from ToHandle
    // for a live object of that type.
    return reinterpret_cast<T*>(static_cast<std::intptr_t>(handle));
}

jlong ToHandle(const void* pointer) { return static_cast<jlong>(reinterpret_cast<std::intptr_t>(pointer)); }

// Hands out blank 16x16 grey images until its count runs out.
class BlankAdapter : public zembrix::basic_structures::CImageSourceAdapter {
public:
    bool HasNextImageToFetch() const override { return remaining.load() > 0; }
    CImageData* GetImage() override {
        // fetch_sub returns the value before the decrement: with 1 left, this call sees 1 and
        // hands out an image, the next sees 0 and returns null, leaving remaining below 0, which
        // HasNextImageToFetch still reports as empty.
        if (remaining.fetch_sub(1) <= 0) return nullptr;
        auto* bytes = new unsigned char[16 * 16];
        std::memset(bytes, 0xFF, 16 * 16);
        // The image holds its bytes with a deleter that frees them by delete[], matching the new[]
        // above; all 256 bytes are 0xFF, white.
        return new CImageData(16 * 16, bytes, [](const unsigned char* held) { delete[] held; }, 16, 16, 16,
                              zembrix::basic_structures::IPF_GRAYSCALED);
    }
    // Atomic because refill from Java and fetches by the router may run on different threads; it
    // starts at 0, so a new adapter hands out nothing until refilled.
    std::atomic<long> remaining{0};
};

class NoopReceiver : public zembrix::pul::CCapturedResultReceiver {};

} // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_com_zembrix_bench_CallbackBench_makeBlankAdapter(JNIEnv*, jclass) {
    return ToHandle(new BlankAdapter());
}

JNIEXPORT void JNICALL Java_com_zembrix_bench_CallbackBench_refill(JNIEnv*, jclass, jlong adapter, jint count) {
    // A plain store: a count of 0 or less empties the adapter.
    FromHandle<BlankAdapter>(adapter)->remaining = count;
}

JNIEXPORT void JNICALL Java_com_zembrix_bench_CallbackBench_setInput(JNIEnv*, jclass, jlong router, jlong adapter) {
    // The router keeps the adapter's pointer, so the adapter must outlive the router's use of it.
    FromHandle<zembrix::pul::COrvantaRouter>(router)->SetInput(FromHandle<BlankAdapter>(adapter));
}

JNIEXPORT jlong JNICALL Java_com_zembrix_bench_CallbackBench_makeNoopReceiver(JNIEnv*, jclass) {
    return ToHandle(new NoopReceiver());
}

JNIEXPORT void JNICALL Java_com_zembrix_bench_CallbackBench_addReceiver(JNIEnv*, jclass, jlong router, jlong receiver) {
    FromHandle<zembrix::pul::COrvantaRouter>(router)->AddResultReceiver(FromHandle<NoopReceiver>(receiver));
}

JNIEXPORT void JNICALL Java_com_zembrix_bench_CallbackBench_removeReceiver(JNIEnv*, jclass, jlong router,
                                                                          jlong receiver) {
    FromHandle<zembrix::pul::COrvantaRouter>(router)->RemoveResultReceiver(FromHandle<NoopReceiver>(receiver));
}

// `threads` native threads share `count` calls: each attaches, makes a Small with its index, calls
// `target.onSmall(Small)` and detaches.
JNIEXPORT jlong JNICALL Java_com_zembrix_bench_CallbackBench_floor(JNIEnv* env, jclass, jint threads, jint count,
                                                                  jobject target) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    // The caller's local reference is valid only on this thread, so the worker threads share a
    // global one; the same holds for the class below.
    jobject shared = env->NewGlobalRef(target);
    jclass smallClass = env->FindClass("com/zembrix/bench/CallbackBench$Small");
    jclass globalSmall = static_cast<jclass>(env->NewGlobalRef(smallClass));
    env->DeleteLocalRef(smallClass);
    jmethodID constructor = env->GetMethodID(globalSmall, "<init>", "(J)V");
    jclass targetClass = env->GetObjectClass(target);
    jmethodID onSmall = env->GetMethodID(targetClass, "onSmall", "(Lcom/zembrix/bench/CallbackBench$Small;)V");
    env->DeleteLocalRef(targetClass);
    // Shared index counter: each next++ hands out one index once, and a thread stops on drawing
    // count or more. With two threads and count 3, indices 0 to 2 go out once each and the draws
    // of 3 and 4 end both threads.
    std::atomic<long> next{0};
    std::vector<std::thread> crew;
    for (int t = 0; t < threads; ++t) {
        crew.emplace_back([&] {
            for (long index = next++; index < count; index = next++) {
                JNIEnv* threadEnv = nullptr;
                // Attaching and detaching around every call is part of what this floor times.
                if (vm->AttachCurrentThread(reinterpret_cast<void**>(&threadEnv), nullptr) != JNI_OK) return;
                jobject small = threadEnv->NewObject(globalSmall, constructor, static_cast<jlong>(index));
                threadEnv->CallVoidMethod(shared, onSmall, small);
                // An exception left pending by onSmall is cleared so that the thread can go on
                // calling JNI.
                if (threadEnv->ExceptionCheck()) threadEnv->ExceptionClear();
                threadEnv->DeleteLocalRef(small);
                vm->DetachCurrentThread();
            }
        });
    }
    // All threads are joined before the global references they use are deleted.
    for (std::thread& thread : crew) thread.join();
    env->DeleteGlobalRef(globalSmall);
    env->DeleteGlobalRef(shared);
    return count;
}

} // extern "C"
