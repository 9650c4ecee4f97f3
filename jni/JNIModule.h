// The frame shared by the five module load and unload hooks.
#pragma once

#include <jni.h>

#include <initializer_list>

#include "JNIClass.h"

namespace zembrix_jni {

using TableBinder = void (*)();
using StartupStep = void (*)(JNIEnv*);

struct ModuleLoadPlan {
    // Tables whose initialiser is installed and run now, in order.
    std::initializer_list<JClass*> eagerClasses;
    // Tables whose initialiser is installed but left to the first use.
    std::initializer_list<JClass*> lazyClasses;
    // Delayed-value groups, started after the classes.
    std::initializer_list<StartupStep> delayedValues;
    // Function tables bound last, in order.
    std::initializer_list<TableBinder> binders;
};

// A class that cannot be found leaves its table empty; its exception is cleared so that the
// library still loads. Returns 0x10006, or -1 without an environment.
jint RunModuleOnLoad(JavaVM* vm, const ModuleLoadPlan& plan);
// Releases the given tables in the order given (the reverse of binding).
void RunModuleOnUnload(JavaVM* vm, std::initializer_list<TableBinder> releasers);

} // namespace zembrix_jni
