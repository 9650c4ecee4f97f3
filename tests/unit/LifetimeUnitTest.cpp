// Process-wide registries and class tables are never destroyed: code that runs after every other
// static object of the process is gone, as a daemon thread still inside a native at exit does,
// finds them intact.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "HYX_JNICommon.h"
#include "HYX_JNIUtils.h"
#include "JNICheckAbility.h"
#include "JNIClass.h"
#include "JNIRegistry.h"
#include "KEX_JNIUtils.h"
#include "PUL_JNICapturedResult.h"

using namespace zembrix_jni;

// The bridge's own registries.
static_assert(std::is_trivially_destructible_v<decltype(zembrix_hyx_jni::g_capturedResultItemManager)>);
static_assert(std::is_trivially_destructible_v<decltype(zembrix_hyx_jni::g_regionObjectElementManager)>);
static_assert(std::is_trivially_destructible_v<decltype(zembrix_hyx_jni::g_intermediateResultUnitManager)>);
static_assert(std::is_trivially_destructible_v<decltype(zembrix_kex_jni::g_detectedBarcodesResultManager)>);
static_assert(std::is_trivially_destructible_v<decltype(zembrix_kex_jni::g_regionObjectElementManager)>);
static_assert(std::is_trivially_destructible_v<decltype(zembrix_kex_jni::g_intermediateResultUnitManager)>);
static_assert(std::is_trivially_destructible_v<decltype(zembrix_pul_jni::g_capturedResultManager)>);

namespace {

struct Counted {
    int count = 1;
    Counted* Retain() {
        ++count;
        return this;
    }
    Counted* Clone() { return nullptr; }
    void Release() { --count; }
};

Counted counted;
NeverDestroyed<RetainablesManager<Counted>> registry;
NeverDestroyed<CheckAbility> checks;
NeverDestroyed<BiMap<int, int>> twoWay;
// Set by the test that fills the map: a run that leaves it out has nothing to find there.
bool twoWayFilled = false;

bool AcceptAll(JNIEnv*, jobject, void*) { return true; }

void Fail(const char* what) {
    std::fprintf(stderr, "after exit-time destruction: %s\n", what);
    std::_Exit(1);
}

// Constructed before, and so destroyed after, every other static object of the process.
struct AfterEverything {
    ~AfterEverything() {
        // Heap memory that a destroyed registry would have freed is read and written here: under
        // AddressSanitizer a use after destruction ends the process with a report.
        if (registry->Retain(&counted) != &counted) Fail("a registry lost its object");
        registry->Release(&counted);
        registry->Clear();
        if (counted.count != 1) Fail("a registry miscounted");
        const std::int64_t id = checks->Add(nullptr, 5, &AcceptAll, nullptr);
        checks->Check(nullptr, nullptr, id);
        if (twoWayFilled && twoWay->find_by_value(20) == twoWay->end_by_value()) {
            Fail("a two-way map lost an entry");
        }
        if (zembrix_hyx_jni::JNIID_Point::clazz.IsComplete()) Fail("a class table was filled without a JVM");
        zembrix_pul_jni::g_capturedResultManager->Clear();
    }
};

__attribute__((init_priority(101))) AfterEverything afterEverything;

} // namespace

TEST(Lifetime, RegistriesHoldWhatTheyAreGivenUntilTheProcessEnds) {
    // Enough entries that every container holds heap memory at exit.
    for (int i = 0; i < 64; ++i) twoWay->insert({i, i * 10});
    twoWayFilled = true;
    EXPECT_EQ(registry->Retain(&counted), &counted);
    EXPECT_EQ(counted.count, 2);
    checks->Add(nullptr, 0, &AcceptAll, nullptr);
}
