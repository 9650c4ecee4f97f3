// The label recogniser's function table, bound on first use from its sibling bridge library.
#pragma once

namespace zembrix_nio_jni {

// Arms the binder; the library is opened by the first call of an entry.
void NIO_JNI_Initialize();
// Closes the library if it is open and empties the entries.
void NIO_JNI_Release();

} // namespace zembrix_nio_jni
