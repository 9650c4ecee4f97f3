#include "MAV_JNIShares.h"

#include "AllInOne_JNIImplementation.h"
#include "JNIShares.h"

using zembrix::mav::CParsedResult;
using zembrix::mav::CParsedResultItem;
using zembrix_common_jni::LoadCodeParserModule;
using zembrix_jni::CloseLibrary;
using zembrix_jni::GetFuncAddress;
using zembrix_jni::InvokeFuncWithException;
using zembrix_jni::ModuleHandle;
using zembrix_jni::OpenModuleLibrary;
using zembrix_jni::TableBinderCallOnce;

namespace zembrix_mav_jni {

namespace {

TableBinderCallOnce delayInitializeMAV;
ModuleHandle moduleHandleMAV = nullptr;

jobject (*funcMakeJParsedResultItemImpl)(JNIEnv*, const CParsedResultItem*) = nullptr;
jobject (*funcMakeJParsedResultImpl)(JNIEnv*, const CParsedResult*) = nullptr;
CParsedResult* (*funcGetCParsedResultImpl)(JNIEnv*, jobject) = nullptr;

template <typename Visit>
void ForEachEntry(Visit&& visit) {
    visit(funcMakeJParsedResultItemImpl, "MakeJParsedResultItemImpl");
    visit(funcMakeJParsedResultImpl, "MakeJParsedResultImpl");
    visit(funcGetCParsedResultImpl, "GetCParsedResultImpl");
}

void BindMAV(JNIEnv* env) {
    moduleHandleMAV = OpenModuleLibrary(env, &LoadCodeParserModule, "com/zembrix/mav/CodeParserModule");
    if (moduleHandleMAV == nullptr) return;
    ForEachEntry([](auto& function, const char* symbol) { function = GetFuncAddress(moduleHandleMAV, symbol); });
}

} // namespace

void MAV_JNI_Initialize() { delayInitializeMAV = &BindMAV; }

void MAV_JNI_Release() {
    if (moduleHandleMAV == nullptr) return;
    // No entry may point into the library once it is unmapped.
    ForEachEntry([](auto& function, const char*) { function = nullptr; });
    CloseLibrary(moduleHandleMAV);
}

jobject MakeJParsedResultItem(JNIEnv* env, const CParsedResultItem* item) {
    LoadCodeParserModule(env);
    return InvokeFuncWithException("MakeJParsedResultItem", delayInitializeMAV, funcMakeJParsedResultItemImpl, env,
                                   item);
}

jobject MakeJParsedResult(JNIEnv* env, const CParsedResult* result) {
    LoadCodeParserModule(env);
    return InvokeFuncWithException("MakeJParsedResult", delayInitializeMAV, funcMakeJParsedResultImpl, env, result);
}

CParsedResult* GetCParsedResult(JNIEnv* env, jobject result) {
    LoadCodeParserModule(env);
    return InvokeFuncWithException("GetCParsedResult", delayInitializeMAV, funcGetCParsedResultImpl, env, result);
}

} // namespace zembrix_mav_jni
