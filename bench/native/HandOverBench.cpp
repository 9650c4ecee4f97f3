// The shared image hand-over (MakeJImageDataForNative) of a 64 KB and a 64 MB native image, in a
// JVM that this program embeds with the bridge's objects linked in: a hand-over moves a share of
// the image to Java, so its time must not grow with the image. Prints its row of the table.
#include <benchmark/benchmark.h>
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "com_zembrix_core_basic_structures_ImageDataForNative.h"

#include "HYX_JNIShares.h"
#include "JNIHandle.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

using zembrix::basic_structures::CImageData;
using zembrix_jni::RetainExistPtr;
using zembrix_jni::SharedPtr;

constexpr long kSmall = 64L << 10;
constexpr long kLarge = 64L << 20;

JNIEnv* g_env = nullptr;
jmethodID g_close = nullptr;

void FreeBytes(const unsigned char* bytes) { delete[] bytes; }

SharedPtr<CImageData> Image(long bytes) {
    const int width = 4096;
    auto* pixels = new unsigned char[static_cast<std::size_t>(bytes)]();
    auto* image = new CImageData(static_cast<unsigned long>(bytes), pixels, &FreeBytes, width,
                                 static_cast<int>(bytes / width), width, zembrix::basic_structures::IPF_GRAYSCALED, 0,
                                 nullptr);
    return SharedPtr<CImageData>(RetainExistPtr(image, [](CImageData* made) { delete made; }));
}

// One hand-over, and the close that gives the share back.
void HandOverOnce(const SharedPtr<CImageData>& image) {
    jobject handed = zembrix_hyx_jni::MakeJImageDataForNative(g_env, image, false);
    if (handed == nullptr || g_env->ExceptionCheck()) {
        g_env->ExceptionDescribe();
        std::abort();
    }
    g_env->CallVoidMethod(handed, g_close);
    g_env->DeleteLocalRef(handed);
}

void HandOver(benchmark::State& state) {
    const SharedPtr<CImageData> image = Image(state.range(0));
    for (auto _ : state) HandOverOnce(image);
}
BENCHMARK(HandOver)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kNanosecond);

// Keeps the median of each size.
class MedianReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") medians[run.run_name.args] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> medians;
};

bool StartJvm(const char* classPath) {
    std::string option = std::string("-Djava.class.path=") + classPath;
    JavaVMOption options[] = {{option.data(), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 1;
    args.options = options;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &args) != JNI_OK) {
        std::fprintf(stderr, "cannot create the JVM\n");
        return false;
    }
    g_env = static_cast<JNIEnv*>(env);
    if (JNI_OnLoad(vm, nullptr) < 0) {
        std::fprintf(stderr, "the bridge refused to load\n");
        return false;
    }
    // Java reaches these natives of the linked-in bridge only once they are registered.
    const JNINativeMethod natives[] = {
        {const_cast<char*>("nativeGetNativeInstance"), const_cast<char*>("(J)J"),
         reinterpret_cast<void*>(&Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeGetNativeInstance)},
        {const_cast<char*>("nativeRelease"), const_cast<char*>("(J)V"),
         reinterpret_cast<void*>(&Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeRelease)},
        // The hand-over counts the image's bytes against the native memory the Java layer allows.
        {const_cast<char*>("nativeGetBytesLength"), const_cast<char*>("(J)J"),
         reinterpret_cast<void*>(&Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeGetBytesLength)},
        // ... once per image, however many objects show it.
        {const_cast<char*>("nativeGetNativeImages"), const_cast<char*>("(J)[J"),
         reinterpret_cast<void*>(&Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeGetNativeImages)},
    };
    jclass images = g_env->FindClass("com/zembrix/core/basic_structures/ImageDataForNative");
    if (images == nullptr || g_env->RegisterNatives(images, natives, std::size(natives)) != JNI_OK) {
        g_env->ExceptionDescribe();
        return false;
    }
    g_close = g_env->GetMethodID(images, "close", "()V");
    return g_close != nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CLASSPATH [benchmark flags]\n", argv[0]);
        return 2;
    }
    if (!StartJvm(argv[1])) {
        std::fprintf(stderr, "cannot start the JVM with the bridge\n");
        return 1;
    }
    {
        // Warm-up: the Java side of the hand-over is compiled before anything is timed.
        const SharedPtr<CImageData> image = Image(kSmall);
        for (int i = 0; i < 200000; ++i) HandOverOnce(image);
    }
    std::vector<char*> flags = {argv[0]};
    std::string repetitions = "--benchmark_repetitions=15";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string minTime = "--benchmark_min_time=0.1";
    flags.push_back(repetitions.data());
    flags.push_back(interleave.data());
    flags.push_back(minTime.data());
    for (int i = 2; i < argc; ++i) flags.push_back(argv[i]);
    int count = static_cast<int>(flags.size());
    benchmark::Initialize(&count, flags.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.medians[std::to_string(kSmall)];
    const double large = reporter.medians[std::to_string(kLarge)];
    const double ratio = large / small;
    // O(1): the 64 MB hand-over takes no more than a quarter longer than the 64 KB one.
    std::printf("| shared image hand-over and close, 64 MB against 64 KB | %.1f ns | %.1f ns | %.2f | O(1) | %s |\n",
                large, small, ratio, ratio <= 1.25 ? "met" : "missed");
    return 0;
}
