/*
 * Opens sibling native libraries and looks up their symbols through the platform loader
 * (LoadLibraryA and GetProcAddress on Windows, dlopen and dlsym elsewhere), wrapped in
 * ModuleHandle and IntPtrHandle. OpenModuleLibrary starts a lazy table's binding: it runs the
 * loader check, calls the module class's static getJniLibPathname(), and opens the returned path
 * as UTF-8. Each failure gives a null handle with the Java exception cleared, and every exit
 * deletes the local references it made.
 */
#include "JNIShares.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "JNICommon.h"
#include "JNIString.h"

namespace zembrix_jni {

ModuleHandle OpenLibrary(const char* path) noexcept {
#ifdef _WIN32
    return ModuleHandle(reinterpret_cast<void*>(LoadLibraryA(path)));
#else
    // RTLD_LAZY resolves each function reference only when it is first called, not when the
    // library is opened.
    void* handle = dlopen(path, RTLD_LAZY);
    if (handle == nullptr) dlerror();  // clear the loader's message
    return ModuleHandle(handle);
#endif
}

IntPtrHandle GetFuncAddress(const ModuleHandle& module, const char* name) noexcept {
    // A null handle would make dlsym search the whole process.
    if (module == nullptr) return IntPtrHandle{};
#ifdef _WIN32
    return IntPtrHandle{reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module.handle), name))};
#else
    void* address = dlsym(module.handle, name);
    if (address == nullptr) dlerror();
    return IntPtrHandle{address};
#endif
}

void CloseLibrary(ModuleHandle& module) noexcept {
    if (module == nullptr) return;
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(module.handle));
#else
    dlclose(module.handle);
#endif
    // Nulling the handle makes a second CloseLibrary on the same handle do nothing.
    module = nullptr;
}

ModuleHandle OpenModuleLibrary(JNIEnv* env, bool (*loaderCheck)(JNIEnv*), const char* moduleClass) {
    if (!loaderCheck(env)) return nullptr;
    jclass clazz = JNI_FindClass(env, moduleClass);
    if (clazz == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    jmethodID method = env->GetStaticMethodID(clazz, "getJniLibPathname", "()Ljava/lang/String;");
    if (method == nullptr) {
        env->ExceptionClear();
        env->DeleteLocalRef(clazz);
        return nullptr;
    }
    auto path = static_cast<jstring>(env->CallStaticObjectMethod(clazz, method));
    env->DeleteLocalRef(clazz);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (path != nullptr) env->DeleteLocalRef(path);
        return nullptr;
    }
    ModuleHandle module;
    try {
        // A null path from Java gives null characters, so OpenLibrary receives null; on POSIX that
        // opens the program itself.
        const JNIUTFString chars = MakeInplaceJNIUTFString(env, path, "getJniLibPathname()");
        module = OpenLibrary(chars);
    } catch (const JNIException&) {
        // No path to open (the JVM failed, or the path holds U+0000): nothing is bound.
        env->ExceptionClear();
    } catch (...) {
        // Any other exception, such as an allocation failure while building the text, still
        // releases the path's local reference before it propagates.
        if (path != nullptr) env->DeleteLocalRef(path);
        throw;
    }
    if (path != nullptr) env->DeleteLocalRef(path);
    return module;
}

} // namespace zembrix_jni
