// The document normaliser's function table, bound on first use from its sibling bridge library.
#pragma once

namespace zembrix_suh_jni {

// Arms the binder; the library is opened by the first call of an entry.
void SUH_JNI_Initialize();
// Closes the library if it is open and empties the entries.
void SUH_JNI_Release();

} // namespace zembrix_suh_jni
