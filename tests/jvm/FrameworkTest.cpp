// The framework under conditions that the module scenarios do not reach: failures inside the
// function tables' C-linkage implementations.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "HYX_JNIShares.h"
#include "JNICommon.h"
#include "JvmHarness.h"
#include "PUL_JNIShares.h"
#include "ZembrixCore.h"
#include "ZembrixOrvantaRouter.h"

using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::IPF_GRAYSCALED;
using zembrix_jni::LocalRef;
using zembrix_test::Env;
using zembrix_test::ExpectNoJavaException;
using zembrix_test::TakePendingException;

namespace {

// AddressSanitizer's operator new reports a failed allocation and ends the process instead of
// throwing.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kNewThrows = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kNewThrows = false;
#else
constexpr bool kNewThrows = true;
#endif
#else
constexpr bool kNewThrows = true;
#endif

// An array whose results cannot be read.
class UnreadableResults final : public zembrix::pul::CCapturedResultArray {
public:
    int GetResultsCount() const override { throw std::runtime_error("results unreadable"); }
    const zembrix::pul::CCapturedResult* GetResult(int) const override { return nullptr; }
    CCapturedResultArray* Retain() override { return this; }
    void Release() override {}
};

} // namespace

// A C++ exception must not unwind through a C-linkage implementation: each turns it into its Java
// exception and gives the zero value.
TEST(TableImplementations, TurnEveryNativeFailureIntoItsJavaException) {
    JNIEnv* env = Env();
    static const unsigned char pixel = 0;
    // More bytes than a Java array can hold; none of them is ever read.
    CImageData oversized(static_cast<unsigned long>(INT_MAX) + 1, &pixel, nullptr, 1, 1, 1, IPF_GRAYSCALED);
    // More bytes than can be allocated for a copy.
    CImageData huge(~0UL >> 2, &pixel, nullptr, 1, 1, 1, IPF_GRAYSCALED);
    UnreadableResults unreadable;

    struct Case {
        const char* name;
        std::function<bool(JNIEnv*)> callGivesZero;
        const char* exception;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a Java image of more than 2^31 bytes",
         [&](JNIEnv* e) { return LocalRef<>(e, zembrix_hyx_jni::MakeJImageData(e, &oversized)).get() == nullptr; },
         "java.lang.OutOfMemoryError", "Out of native memory"},
        {"a copy larger than memory",
         [&](JNIEnv* e) { return zembrix_hyx_jni::CloneImageData(e, &huge) == nullptr; },
         "java.lang.OutOfMemoryError", "Out of native memory"},
        {"an SDK object that throws",
         [&](JNIEnv* e) {
             return LocalRef<>(e, zembrix_pul_jni::MakeJCapturedResultArray(e, &unreadable)).get() == nullptr;
         },
         "java.lang.Error", "results unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!kNewThrows && c.name == std::string("a copy larger than memory")) continue;
        bool zero = false;
        EXPECT_NO_THROW(zero = c.callGivesZero(env));
        EXPECT_TRUE(zero);
        const auto pending = TakePendingException(env);
        EXPECT_EQ(c.exception, pending.className);
        EXPECT_EQ(c.message, pending.message);
    }
}
