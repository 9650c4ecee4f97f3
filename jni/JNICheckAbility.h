// Decides which module makes the native peer of a Java object that several modules know.
#pragma once

#include <jni.h>

#include <cstdint>
#include <vector>

#include "JNIRegistry.h"

namespace zembrix_jni {

// Entries are consulted in ascending priority, equal priorities in order of registration; the
// first entry whose check accepts the object decides.
class CheckAbility {
public:
    // True when this entry's module makes the peer of the object.
    using CheckFunc = bool (*)(JNIEnv* env, jobject object, void* userData);

    struct CheckFuncData {
        std::int32_t priority;
        CheckFunc check;
        void* userData;
        std::int64_t id;
    };

    CheckAbility() = default;
    // Process-wide registries are declared NeverDestroyed<CheckAbility>.
    CheckAbility(const CheckAbility&) = delete;
    CheckAbility& operator=(const CheckAbility&) = delete;

    // Registers an entry and returns its id. The environment is not used.
    std::int64_t Add(JNIEnv* env, std::int32_t priority, CheckFunc check, void* userData);

    // Whether the entry `id` decides for the object. The caller's own entry rejecting before any
    // entry accepts, or an id that names no entry, answers false. Checks run on a copy of the
    // entries with no lock held, so a check may reach Java and register entries (those count from
    // the next call); a check that throws passes it on.
    bool Check(JNIEnv* env, jobject object, std::int64_t id);

private:
    LockableWrapper<std::vector<CheckFuncData>> entries;
    std::int64_t nextId = 1;  // guarded by the exclusive lock of `entries`
};

namespace registry_detail {
inline CheckAbility* Deref(CheckAbility& registry) noexcept { return &registry; }
inline CheckAbility* Deref(NeverDestroyed<CheckAbility>& registry) noexcept { return registry.Get(); }
} // namespace registry_detail

// The check of a registry's owning module, where id 0 stands for the module's default entry
// (priority 0, `defaultCheck`, no user data). The first call, whatever its id, registers that
// entry exactly once, also when first calls race. `registry` is a CheckAbility or a
// NeverDestroyed<CheckAbility>.
template <auto& registry, CheckAbility::CheckFunc defaultCheck>
bool CheckAbilityWithDefault(JNIEnv* env, jobject object, std::int64_t id) {
    CheckAbility& checks = *registry_detail::Deref(registry);
    static const std::int64_t defaultId = checks.Add(env, 0, defaultCheck, nullptr);
    return checks.Check(env, object, id == 0 ? defaultId : id);
}

} // namespace zembrix_jni
