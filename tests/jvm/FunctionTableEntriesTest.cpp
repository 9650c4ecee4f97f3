// The entries of the seven function tables: the lazily bound ones reached through stand-in sibling
// libraries, the directly bound ones and the settings entries, which need no sibling library. Each
// suite runs in its own process (Scenarios.cmake): binding happens once per process.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "AllInOne_JNICommon.h"
#include "AllInOne_JNIImplementation.h"
#include "HYX_JNIShares.h"
#include "JNIException.h"
#include "JNIText.h"
#include "JvmHarness.h"
#include "KEX_JNIShares.h"
#include "MAV_JNIShares.h"
#include "NIO_JNIShares.h"
#include "PUL_JNIShares.h"
#include "SUH_JNIShares.h"
#include "WOL_JNIShares.h"

using namespace zembrix_jni;
using zembrix_test::Env;
using zembrix_test::LoaderCalls;
using zembrix_test::SetSystemProperty;
using zembrix_test::SystemProperty;
using zembrix_test::PendingException;
using zembrix_test::TakePendingException;

namespace {

// --- the process's Java and loader state ---

bool IsLoaded(const std::string& path) {
    // RTLD_NOLOAD answers a handle only for a library already mapped and adds a reference, which
    // is dropped at once so that the check changes nothing.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}

// The core, router and utility modules each release the three lazily bound tables.
void RunTheThreeUnloadHooks() {
    // All three hooks run in each call, so the tables' shared libraries must be closed once in
    // total, not once per hook.
    HYX_JNI_OnUnload(zembrix_test::Vm(), nullptr);
    PUL_JNI_OnUnload(zembrix_test::Vm(), nullptr);
    Utility_JNI_OnUnload(zembrix_test::Vm(), nullptr);
}

// --- calling entries as a native would ---

PendingException Raised(JNIEnv* env, void (*call)(JNIEnv*)) {
    // Any failure of the call becomes a pending Java exception inside the frame; taking it both
    // reports it and clears it for the next call.
    JNINativeFrame(env, [&] { call(env); });
    return TakePendingException(env);
}

// Both the class and the exact message must match, so any other UnsatisfiedLinkError, such as a
// failed Java load, does not count as "not found".
bool IsNotFound(const PendingException& raised, const std::string& entry) {
    return raised.className == "java.lang.UnsatisfiedLinkError" && raised.message == entry + " not found";
}

// Calls an entry and lets go of a Java object it answers.
template <typename Call>
void Discard(JNIEnv* env, Call&& call) {
    using Result = decltype(call());
    // A void entry is just called; a Java object answer has its local reference deleted; any other
    // answer, such as a C++ pointer or struct, is kept in an unused local.
    if constexpr (std::is_void_v<Result>) {
        call();
    } else if constexpr (std::is_convertible_v<Result, jobject>) {
        jobject answer = call();
        if (answer != nullptr) env->DeleteLocalRef(answer);
    } else {
        [[maybe_unused]] Result answer = call();
    }
}

// Turns an address into a typed pointer that is only passed through to an implementation and
// compared as a number.
template <typename T>
const T* Fake(std::uintptr_t address) {
    return reinterpret_cast<const T*>(address);
}

// Decimal text of an address; a null pointer gives "0".
std::string Address(const void* pointer) { return std::to_string(reinterpret_cast<std::uintptr_t>(pointer)); }

// A Java string answer as text; empty for none.
std::string Text(JNIEnv* env, jobject answer) {
    // Copies the Java text out, then deletes the local reference, so that a walk over many entries
    // does not pile up references in the frame.
    std::string text = JavaStringToUtf8(env, static_cast<jstring>(answer));
    if (answer != nullptr) env->DeleteLocalRef(answer);
    return text;
}

// Hands an entry a Java string and answers the address it gave back.
template <typename Result>
std::string AddressFromString(JNIEnv* env, Result* (*entry)(JNIEnv*, jobject), const char* text) {
    // The local Java string is deleted as soon as the entry returns. For GetCRawTextLine given
    // "28932" the implementation answers the address 28932, so the text that comes back is "28932"
    // again.
    jstring argument = env->NewStringUTF(text);
    Result* answer = entry(env, argument);
    env->DeleteLocalRef(argument);
    return Address(answer);
}

// --- the lazily bound entries, walked through their stand-in libraries ---

// A stand-in entry records "<implementation>:<argument>" and answers that record as a Java string,
// or, handed a Java string, the address it spells (the code parser's: a fixed address).
struct LazyEntry {
    // Key of the sibling library: picks the handle in standIns, the loader counter and the
    // selection in EntriesOf.
    std::string module;
    // Entry name as the bridge declares it; it is matched against the missing set and the expected
    // "not found" message.
    std::string entry;
    // Calls the entry with its fixed argument and turns the answer into text.
    std::string (*call)(JNIEnv*);
    // What the library's StandInLastCall must report after the call, proving the argument reached
    // the implementation.
    std::string record;
    std::string answer;  // empty: the record itself
};

// The record is "<Entry>Impl:" followed by the decimal form of the address, e.g. MakeJParsedResult
// with 0x3102 gives that address in decimal; the empty answer means the returned Java string must
// equal the record.
#define ZEMBRIX_MAKE_J(module, ns, Entry, Type, address)                                         \
    LazyEntry {                                                                                   \
        module, #Entry, [](JNIEnv* e) { return Text(e, ns::Entry(e, Fake<Type>(address))); },     \
            #Entry "Impl:" + std::to_string(address), ""                                          \
    }
// The text argument is a string literal, so it joins the record by literal concatenation, e.g.
// "GetCParsedResultImpl:parsed"; the answer is the decimal address the entry must return.
#define ZEMBRIX_GET_C(module, ns, Entry, text, answer)                                        \
    LazyEntry {                                                                                \
        module, #Entry, [](JNIEnv* e) { return AddressFromString(e, &ns::Entry, text); },      \
            #Entry "Impl:" text, answer                                                        \
    }

// parsedResult is only the answer expected from GetCParsedResult; callers that never compare
// answers pass nullptr.
std::vector<LazyEntry> LazyEntries(const void* parsedResult) {
    using namespace zembrix_mav_jni;
    using namespace zembrix_nio_jni;
    using namespace zembrix_suh_jni;
    // Each entry gets its own address, so that a record names exactly which call reached the
    // library.
    return {
        ZEMBRIX_MAKE_J("mav", zembrix_mav_jni, MakeJParsedResultItem, CParsedResultItem, 0x3101),
        ZEMBRIX_MAKE_J("mav", zembrix_mav_jni, MakeJParsedResult, CParsedResult, 0x3102),
        ZEMBRIX_GET_C("mav", zembrix_mav_jni, GetCParsedResult, "parsed", Address(parsedResult)),

        ZEMBRIX_MAKE_J("suh", zembrix_suh_jni, MakeJDetectedQuadElement, CDetectedQuadElement, 0x5101),
        ZEMBRIX_MAKE_J("suh", zembrix_suh_jni, MakeJDeskewedImageElement, CDeskewedImageElement, 0x5102),
        ZEMBRIX_MAKE_J("suh", zembrix_suh_jni, MakeJEnhancedImageElement, CEnhancedImageElement, 0x5103),
        ZEMBRIX_MAKE_J("suh", zembrix_suh_jni, MakeJDetectedQuadResultItem, CDetectedQuadResultItem, 0x5104),
        ZEMBRIX_MAKE_J("suh", zembrix_suh_jni, MakeJDeskewedImageResultItem, CDeskewedImageResultItem, 0x5105),
        ZEMBRIX_MAKE_J("suh", zembrix_suh_jni, MakeJEnhancedImageResultItem, CEnhancedImageResultItem, 0x5106),
        ZEMBRIX_MAKE_J("suh", zembrix_suh_jni, MakeJProcessedDocumentResult, CProcessedDocumentResult, 0x5107),
        ZEMBRIX_MAKE_J("suh", zembrix_suh_jni, MakeJIntermediateResultUnitSUH, CIntermediateResultUnit, 0x5108),

        ZEMBRIX_MAKE_J("nio", zembrix_nio_jni, MakeJLocalizedTextLineElement, CLocalizedTextLineElement, 0x7101),
        ZEMBRIX_MAKE_J("nio", zembrix_nio_jni, MakeJRecognizedTextLineElement, CRecognizedTextLineElement, 0x7102),
        ZEMBRIX_MAKE_J("nio", zembrix_nio_jni, MakeJRawTextLine, CRawTextLine, 0x7103),
        ZEMBRIX_GET_C("nio", zembrix_nio_jni, GetCRawTextLine, "28932", "28932"),
        ZEMBRIX_MAKE_J("nio", zembrix_nio_jni, MakeJTextLineResultItem, CTextLineResultItem, 0x7105),
        ZEMBRIX_MAKE_J("nio", zembrix_nio_jni, MakeJRecognizedTextLinesResult, CRecognizedTextLinesResult, 0x7106),
        ZEMBRIX_GET_C("nio", zembrix_nio_jni, GetCRecognizedTextLinesResult, "28935", "28935"),
        ZEMBRIX_MAKE_J("nio", zembrix_nio_jni, MakeJBufferedCharacterItem, CBufferedCharacterItem, 0x7108),
        ZEMBRIX_MAKE_J("nio", zembrix_nio_jni, MakeJCharacterCluster, CCharacterCluster, 0x7109),
        ZEMBRIX_MAKE_J("nio", zembrix_nio_jni, MakeJBufferedCharacterItemSet, CBufferedCharacterItemSet, 0x710a),
        // The character result crosses by value: its three readings and its location's id.
        LazyEntry{"nio", "MakeCCharacterResult",
                  [](JNIEnv* e) {
                      // The local Java string is deleted before the result is read, which also
                      // checks that the struct answered by value holds no reference to it.
                      jstring text = e->NewStringUTF("xyz");
                      const CCharacterResult result = zembrix_nio_jni::MakeCCharacterResult(e, text);
                      e->DeleteLocalRef(text);
                      // The answer joins the three characters and the location id, so a library
                      // given "xyz" must answer "xyz:3".
                      return std::string{result.characterH, result.characterM, result.characterL} + ":" +
                             std::to_string(result.location.id);
                  },
                  "MakeCCharacterResultImpl:xyz", "xyz:3"},
        ZEMBRIX_MAKE_J("nio", zembrix_nio_jni, MakeJCharacterResult, CCharacterResult, 0x710c),
        ZEMBRIX_MAKE_J("nio", zembrix_nio_jni, MakeJIntermediateResultUnitNIO, CIntermediateResultUnit, 0x710d),
    };
}

#undef ZEMBRIX_MAKE_J
#undef ZEMBRIX_GET_C

// The test's own handles of the stand-in libraries, through which it reads their records and
// holds them loaded.
struct StandIn {
    // Path the library was opened from, checked with IsLoaded after the handle is closed.
    std::string path;
    void* handle = nullptr;
    // The library's StandInLastCall, read after each walked entry.
    const char* (*lastCall)() = nullptr;
};
// Shared across tests in the process: LazyTablesBound's unload test closes the handles that the
// preceding test opened here, so the order of those tests matters.
std::map<std::string, StandIn> standIns;

// The test's own dlopen adds a reference on top of the bridge's, keeping the library mapped until
// the unload test closes it. A failed ASSERT here returns only from this helper, after the map
// entry has already been created.
void OpenStandIn(const std::string& module, const std::string& path) {
    StandIn& standIn = standIns[module];
    standIn.path = path;
    standIn.handle = dlopen(path.c_str(), RTLD_NOW);
    ASSERT_NE(standIn.handle, nullptr) << dlerror();
    standIn.lastCall = reinterpret_cast<const char* (*)()>(dlsym(standIn.handle, "StandInLastCall"));
    ASSERT_NE(standIn.lastCall, nullptr);
}

// Reads a symbol through the handle OpenStandIn stored, so that module must have been opened
// first.
void* StandInSymbol(const std::string& module, const char* symbol) { return dlsym(standIns[module].handle, symbol); }

// Calls every entry; those named in `missing` must raise "<entry> not found", the others must
// reach their stand-in with their argument.
void WalkEntries(JNIEnv* env, const std::vector<LazyEntry>& entries, const std::set<std::string>& missing) {
    // Entries are checked one by one; a failure names the entry and the raised message.
    for (const LazyEntry& entry : entries) {
        std::string answer;
        JNINativeFrame(env, [&] { answer = entry.call(env); });
        const PendingException raised = TakePendingException(env);
        // An entry listed as missing must raise exactly "<entry> not found"; its answer and the
        // library's record are not checked.
        if (missing.count(entry.entry) != 0) {
            EXPECT_TRUE(IsNotFound(raised, entry.entry)) << entry.entry << ": " << raised.message;
            continue;
        }
        EXPECT_EQ(raised.className, "") << entry.entry << ": " << raised.message;
        // The answer is compared with the record unless the entry names a separate answer.
        EXPECT_EQ(answer, entry.answer.empty() ? entry.record : entry.answer) << entry.entry;
        // The record proves the call reached this module's implementation with this entry's
        // argument, not only that some text came back.
        EXPECT_EQ(standIns[entry.module].lastCall(), entry.record) << entry.entry;
    }
}

// Each entry is called twice: the second call shows that a failed or released binding stays failed
// and no new lookup succeeds.
void ExpectEveryEntryNotFound(JNIEnv* env, const std::vector<LazyEntry>& entries) {
    for (const LazyEntry& entry : entries) {
        for (int call = 0; call < 2; ++call) {
            JNINativeFrame(env, [&] { entry.call(env); });
            const PendingException raised = TakePendingException(env);
            EXPECT_TRUE(IsNotFound(raised, entry.entry)) << entry.entry << ": " << raised.message;
        }
    }
}

// Only names and calls are needed here, so the entries are built with a null parsed result and
// filtered by module.
std::vector<LazyEntry> EntriesOf(const std::set<std::string>& modules) {
    std::vector<LazyEntry> selected;
    // Moving out of the temporary vector is fine because it lives to the end of the loop.
    for (LazyEntry& entry : LazyEntries(nullptr)) {
        if (modules.count(entry.module) != 0) selected.push_back(std::move(entry));
    }
    return selected;
}

// --- entries that are not bound from a sibling library ---

// Every entry of this library is bound now; kept for an entry added later before its implementation.
[[maybe_unused]] constexpr bool kWaiting = false;
// Every row below uses kBound; kWaiting is the other value a row can take.
constexpr bool kBound = true;

// An entry whose implementation is this library's: it raises "<entry> not found" exactly until
// it is bound. Binding an entry flips its row; its call may then need arguments the
// implementation accepts.
struct OwnEntry {
    // Name the "not found" message must carry.
    const char* entry;
    // Calls the entry with arguments the implementation accepts, discarding any answer.
    void (*call)(JNIEnv*);
    // Whether the entry must have an implementation now.
    bool bound;
};

// The extra macro arguments follow env in the call; Discard lets go of any Java object answered.
#define ZEMBRIX_OWN(ns, Entry, state, ...) \
    OwnEntry { #Entry, [](JNIEnv* e) { Discard(e, [&] { return ns::Entry(e, __VA_ARGS__); }); }, state }

// Only a "not found" error counts against a bound entry: a bound one handed null may raise some
// other exception, which passes as long as it is not "not found".
void ExpectBoundExactlyAsListed(JNIEnv* env, const std::vector<OwnEntry>& entries) {
    for (const OwnEntry& entry : entries) {
        const PendingException raised = Raised(env, entry.call);
        EXPECT_EQ(IsNotFound(raised, entry.entry), !entry.bound)
            << entry.entry << (entry.bound ? " is listed as bound" : " is listed as waiting") << "; raised "
            << raised.className << ": " << raised.message;
    }
}

// Each module's loader check asked once, its Java failure (a library that does not load) cleared.
void AskLoaderChecks(JNIEnv* env) {
    // Each check is asked once inside a frame and its pending Java failure cleared, so the next
    // check and the settings entries start with nothing pending.
    for (bool (*check)(JNIEnv*) :
         {&zembrix_common_jni::LoadBarcodeReaderModule, &zembrix_common_jni::LoadOrvantaRouterModule,
          &zembrix_common_jni::LoadDocumentNormalizerModule, &zembrix_common_jni::LoadLabelRecognizerModule}) {
        JNINativeFrame(env, [&] { check(env); });
        env->ExceptionClear();
    }
}

} // namespace

// Scenario lazy_bound: Java's loader checks load the partial stand-ins; the bridge is then pointed
// at the full ones, which only it and the test hold. The three tests run in this order.

TEST(LazyTablesBound, UnloadingBeforeAnyUseOpensAndClosesNothing) {
    // Unloading before any entry was used must not call a loader or map either library of any of
    // the three modules.
    JNIEnv* env = Env();
    RunTheThreeUnloadHooks();
    for (const char* module : {"mav", "suh", "nio"}) {
        EXPECT_EQ(LoaderCalls(module), 0) << module;
        // Both the library Java's check would load and the full one the binder is pointed at later
        // are checked.
        for (const std::string& property : {std::string("com.zembrix.") + module + ".library",
                                            std::string("zembrix.test.") + module + ".full"}) {
            const std::string path = SystemProperty(env, property.c_str());
            ASSERT_FALSE(path.empty()) << property;
            EXPECT_FALSE(IsLoaded(path)) << path;
        }
    }
}

TEST(LazyTablesBound, EveryEntryReachesItsImplementationWithItsArguments) {
    JNIEnv* env = Env();
    // Java's checks load the libraries the properties name first; the properties are then
    // repointed, so the bridge's binding opens the full libraries that nothing else holds.
    ASSERT_TRUE(zembrix_common_jni::LoadCodeParserModule(env));
    ASSERT_TRUE(zembrix_common_jni::LoadDocumentNormalizerModule(env));
    ASSERT_TRUE(zembrix_common_jni::LoadLabelRecognizerModule(env));
    std::map<std::string, std::string> full;
    for (const char* module : {"mav", "suh", "nio"}) {
        full[module] = SystemProperty(env, (std::string("zembrix.test.") + module + ".full").c_str());
        SetSystemProperty(env, (std::string("com.zembrix.") + module + ".library").c_str(), full[module]);
        // Not mapped yet, so whatever maps them next is the bridge's binding.
        ASSERT_FALSE(IsLoaded(full[module])) << module;
    }

    // A settings entry runs its table's binder first, whatever its converter does.
    Raised(env, [](JNIEnv* e) {
        Discard(e, [&] {
            const tagSimplifiedLabelRecognizerSettings settings{};
            return zembrix_nio_jni::MakeJSimplifiedLabelRecognizerSettings(e, &settings);
        });
    });
    Raised(env, [](JNIEnv* e) { zembrix_suh_jni::MakeSimplifiedDocumentNormalizerSettings(e, nullptr); });
    // The two settings entries ran their tables' binders, so the nio and suh libraries are now
    // mapped; no code-parser entry has run, so the mav library is not.
    EXPECT_TRUE(IsLoaded(full["nio"]));
    EXPECT_TRUE(IsLoaded(full["suh"]));
    EXPECT_FALSE(IsLoaded(full["mav"]));

    // Opened after the bridge, adding the test's own references that the unload test relies on.
    for (const char* module : {"mav", "suh", "nio"}) OpenStandIn(module, full[module]);
    // GetCParsedResult must answer the address of the library's StandInParsedResult; the empty set
    // means every entry must reach its implementation.
    WalkEntries(env, LazyEntries(StandInSymbol("mav", "StandInParsedResult")), {});
    // One loader call per module across all the entries of its table.
    for (const char* module : {"mav", "suh", "nio"}) EXPECT_EQ(LoaderCalls(module), 1) << module;
}

TEST(LazyTablesBound, UnloadClosesEachLibraryOnceAndEmptiesTheEntries) {
    JNIEnv* env = Env();
    // The handles come from the preceding test in this process; without them there is nothing to
    // close below.
    ASSERT_EQ(standIns.size(), 3u);
    RunTheThreeUnloadHooks();
    for (auto& [module, standIn] : standIns) {
        // Still mapped through the test's handle; unmapped here would mean the hooks closed the
        // bridge's handle more than once.
        EXPECT_TRUE(IsLoaded(standIn.path)) << module << " closed more than once";
        dlclose(standIn.handle);
        // After the test's own close the library must be gone, which requires that the bridge
        // opened it once and closed it.
        EXPECT_FALSE(IsLoaded(standIn.path)) << module << " opened more than once, or never closed";
    }
    // Nothing points into the unmapped libraries any more.
    ExpectEveryEntryNotFound(env, EntriesOf({"mav", "suh", "nio"}));
}

// Scenario lazy_disabled: the document and label modules are switched off in Java while their
// libraries are there.
TEST(LazyTablesDisabled, EveryEntryRaisesAndNoLibraryIsOpened) {
    JNIEnv* env = Env();
    // Each entry raises "not found" twice with the modules switched off in Java.
    ExpectEveryEntryNotFound(env, EntriesOf({"suh", "nio"}));
    for (const char* module : {"suh", "nio"}) {
        // The single loader call is the check that found the module switched off; none of the
        // entries asked again.
        EXPECT_EQ(LoaderCalls(module), 1) << module;
        const std::string library = SystemProperty(env, (std::string("com.zembrix.") + module + ".library").c_str());
        ASSERT_FALSE(library.empty());
        // The library exists in this scenario, yet being unmapped shows no entry opened it.
        EXPECT_FALSE(IsLoaded(library)) << module;
    }
}

// Scenario lazy_partial: each stand-in lacks one implementation symbol.
TEST(LazyTablesPartial, OnlyTheMissingSymbolRaises) {
    JNIEnv* env = Env();
    for (const char* module : {"suh", "nio"}) {
        // The property names the partial library here, so the test's handle reads the same library
        // the bridge binds.
        OpenStandIn(module, SystemProperty(env, (std::string("com.zembrix.") + module + ".library").c_str()));
    }
    // One symbol is absent from each of the two libraries; every other entry of those tables must
    // still work.
    const std::set<std::string> missing = {"MakeJDeskewedImageResultItem", "GetCRawTextLine"};
    WalkEntries(env, EntriesOf({"suh", "nio"}), missing);
    // A second walk shows the outcome is stable: the missing entries stay missing and the others
    // keep working.
    WalkEntries(env, EntriesOf({"suh", "nio"}), missing);
}

// Scenario lazy_missing: the sibling libraries do not exist.
TEST(LazyTablesMissing, TheJavaLoadFailureComesOnceThenEveryEntryRaises) {
    JNIEnv* env = Env();
    // The unary plus turns each captureless lambda into a plain function pointer, so the two can
    // share one initializer list.
    for (void (*first)(JNIEnv*) : {+[](JNIEnv* e) { Discard(e, [&] { return zembrix_suh_jni::MakeJDetectedQuadElement(e, nullptr); }); },
                                   +[](JNIEnv* e) { Discard(e, [&] { return zembrix_nio_jni::MakeJRawTextLine(e, nullptr); }); }}) {
        const PendingException raised = Raised(env, first);
        EXPECT_EQ(raised.className, "java.lang.UnsatisfiedLinkError");
        // The first call of each module carries the Java load failure itself, whose message is not
        // the "not found" form.
        EXPECT_EQ(raised.message.find("not found"), std::string::npos) << raised.message;
    }
    // After that first failure every entry, including the two just called, raises "not found" and
    // the load is never tried again.
    ExpectEveryEntryNotFound(env, EntriesOf({"suh", "nio"}));
    EXPECT_EQ(LoaderCalls("suh"), 1);
    EXPECT_EQ(LoaderCalls("nio"), 1);
}

// Scenarios lazy_disabled and lazy_missing: the settings entries call converters of this library,
// so no sibling library is opened for them.
TEST(SettingsEntries, NeedNoSiblingLibrary) {
    JNIEnv* env = Env();
    // The loader checks are asked first, so that the settings entries run after each module has
    // been checked.
    AskLoaderChecks(env);
    ExpectBoundExactlyAsListed(
        env, {
                 ZEMBRIX_OWN(zembrix_kex_jni, MakeSimplifiedBarcodeReaderSettings, kBound, nullptr),
                 ZEMBRIX_OWN(zembrix_kex_jni, MakeJSimplifiedBarcodeReaderSettings, kBound,
                             std::make_unique<tagSimplifiedBarcodeReaderSettings>().get()),
                 ZEMBRIX_OWN(zembrix_pul_jni, MakeSimplifiedOrvantaSettings, kBound, nullptr),
                 ZEMBRIX_OWN(zembrix_pul_jni, MakeJSimplifiedOrvantaSettings, kBound,
                             std::make_unique<tagSimplifiedOrvantaSettings>().get()),
                 ZEMBRIX_OWN(zembrix_suh_jni, MakeSimplifiedDocumentNormalizerSettings, kBound, nullptr),
                 ZEMBRIX_OWN(zembrix_suh_jni, MakeJSimplifiedDocumentNormalizerSettings, kBound,
                             std::make_unique<SimplifiedDocumentNormalizerSettings>().get()),
                 ZEMBRIX_OWN(zembrix_nio_jni, MakeSimplifiedLabelRecognizerSettings, kBound, nullptr),
                 ZEMBRIX_OWN(zembrix_nio_jni, MakeJSimplifiedLabelRecognizerSettings, kBound,
                             std::make_unique<tagSimplifiedLabelRecognizerSettings>().get()),
             });
    // Even after all the settings entries, neither library is mapped.
    for (const char* module : {"suh", "nio"}) {
        const std::string library = SystemProperty(env, (std::string("com.zembrix.") + module + ".library").c_str());
        EXPECT_FALSE(IsLoaded(library)) << module;
    }
}

// Scenario tables: the directly bound tables, whose loader answers do not matter (the barcode
// module is switched off there).
TEST(DirectTableEntries, RaiseNotFoundExactlyUntilTheirImplementationsAreBound) {
    using namespace zembrix_hyx_jni;
    // Every row is kBound, so any "not found" here means an implementation of this library was
    // never bound.
    ExpectBoundExactlyAsListed(
        Env(),
        {
            ZEMBRIX_OWN(zembrix_hyx_jni, GetJErrorString, kBound, 0),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeCPoint, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJPoint, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeCRect, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJRect, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeCContour, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJContour, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeCVector4, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJVector4, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeCQuadrilateral, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJQuadrilateral, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeCLineSegment, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJLineSegment, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeCCorner, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJCorner, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeCEdge, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJEdge, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeCImageTag, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJImageTag, kBound, nullptr, false),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeCImageData, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJImageData, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeCImageDataForNative, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeSharedCImageData, kBound, nullptr, nullptr, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJImageDataForNative, kBound, SharedPtr<CImageData>{}, false),
            ZEMBRIX_OWN(zembrix_hyx_jni, GetOrCreateImageDataPointer, kBound, RetainedPtr<CImageData>{}),
            ZEMBRIX_OWN(zembrix_hyx_jni, GetOrCreateImageDataPointer, kBound, SharedPtr<CImageData>{}),
            ZEMBRIX_OWN(zembrix_hyx_jni, CloneImageData, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeCPDFReadingParameter, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJPDFReadingParameter, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJOriginalImageResultItem, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJCapturedResultItem, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, GetCCapturedResultItem, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, GetCCapturedResultBase, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, GetCImageSourceAdapter, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, GetJImageSourceAdapter, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJRegionObjectElement, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, GetCRegionObjectElement, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, AddCRegionObjectElementToManager, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJPredetectedRegionElement, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeCTextZone, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJTextZone, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, GetCTextZone, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJObservationParameters, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJIntermediateResultExtraInfo, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeCIntermediateResultExtraInfo, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, GetCIntermediateResultExtraInfoFromNative, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, DetachCIntermediateResultExtraInfo, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJIntermediateResultUnit, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, GetCIntermediateResultUnit, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, DetachCIntermediateResultUnit, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, MakeJIntermediateResult, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, GetCIntermediateResult, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, DetachCIntermediateResult, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, InitImageSourceAdapterCallbackParams, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, CheckIfNeedToCreateCImageSourceAdapter, kBound, nullptr, 0),
            ZEMBRIX_OWN(zembrix_hyx_jni, AddFuncCheckIfNeedToCreateCImageSourceAdapter, kBound, 0, nullptr, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, InitAbstractIntermediateResultReceiverCallbackParams, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, CheckIfNeedToCreateCAbstractIntermediateResultReceiver, kBound, nullptr, 0),
            ZEMBRIX_OWN(zembrix_hyx_jni, AddFuncCheckIfNeedToCreateCAbstractIntermediateResultReceiver, kBound, 0,
                        nullptr, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, GetOrCreateJImageSourceErrorListener, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_hyx_jni, GetInstanceFromJImageSourceErrorListener, kBound, nullptr),

            ZEMBRIX_OWN(zembrix_kex_jni, MakeJLocalizedBarcodeElement, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_kex_jni, MakeJExtendedBarcodeResult, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_kex_jni, MakeJCandidateBarcodeZone, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_kex_jni, GetCCandidateBarcodeZone, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_kex_jni, MakeJDeformationResistedBarcode, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_kex_jni, GetCDeformationResistedBarcode, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_kex_jni, MakeJDecodedBarcodeElement, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_kex_jni, MakeJBarcodeDetails, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_kex_jni, MakeJBarcodeResultItem, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_kex_jni, MakeJDecodedBarcodesResult, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_kex_jni, MakeJIntermediateResultUnitKEX, kBound, nullptr),

            ZEMBRIX_OWN(zembrix_pul_jni, GetCOrvantaRouter, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_pul_jni, MakeJCapturedResult, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_pul_jni, MakeJCapturedResultArray, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_pul_jni, GetCCapturedResultReceiver, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_pul_jni, GetCCapturedResultFilter, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_pul_jni, GetInstanceFromJIntermediateResultReceiver, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_pul_jni, MakeBufferedItemsManager, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_pul_jni, InitCapturedResultFilterCallbackParams, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_pul_jni, CheckIfNeedToCreateCCapturedResultFilter, kBound, nullptr, 0),
            ZEMBRIX_OWN(zembrix_pul_jni, AddFuncCheckIfNeedToCreateCCapturedResultFilter, kBound, 0, nullptr,
                        nullptr),
            ZEMBRIX_OWN(zembrix_pul_jni, InitIntermediateResultReceiverCallbackParams, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_pul_jni, GetOrCreateJImageSourceStateListener, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_pul_jni, GetInstanceFromJImageSourceStateListener, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_pul_jni, GetInstanceFromJCapturedResultReceiver, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_pul_jni, GetInstanceFromJCapturedResultFilter, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_pul_jni, GetOrCreateJCaptureStateListener, kBound, nullptr),
            ZEMBRIX_OWN(zembrix_pul_jni, GetInstanceFromJCaptureStateListener, kBound, nullptr),

            OwnEntry{"CreateCPredetectedRegionElement",
                     [](JNIEnv* e) {
                         // A non-null element answered by the entry is released at once.
                         if (auto* element = zembrix_wol_jni::CreateCPredetectedRegionElement(e)) element->Release();
                     },
                     kBound},
        });
}
