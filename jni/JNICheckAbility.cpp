#include "JNICheckAbility.h"

#include <algorithm>

namespace zembrix_jni {

std::int64_t CheckAbility::Add(JNIEnv*, std::int32_t priority, CheckFunc check, void* userData) {
    auto [list, lock] = entries.GetValueWithLockUnique();
    // Upper bound: an entry goes after every entry of equal priority.
    auto position = std::upper_bound(list.begin(), list.end(), priority,
                                     [](std::int32_t value, const CheckFuncData& entry) {
                                         return value < entry.priority;
                                     });
    const std::int64_t id = nextId++;
    list.insert(position, CheckFuncData{priority, check, userData, id});
    return id;
}

bool CheckAbility::Check(JNIEnv* env, jobject object, std::int64_t id) {
    // The checks call JNI and may reach Java (a class's first lookup runs its initialiser), which
    // may come back here: they run on a copy, with no lock held.
    std::vector<CheckFuncData> snapshot;
    {
        auto [list, lock] = entries.GetValueWithLockShared();
        snapshot = list;
    }
    for (const CheckFuncData& entry : snapshot) {
        if (entry.check(env, object, entry.userData)) return entry.id == id;
        if (entry.id == id) return false;
    }
    return false;
}

} // namespace zembrix_jni
