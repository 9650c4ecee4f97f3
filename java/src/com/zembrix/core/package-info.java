/**
 * The core of the Java layer: the SDK's error codes ({@link com.zembrix.core.ErrorCode}) and
 * their messages, the core's exception, and what an intermediate-result callback is told about
 * the call ({@link com.zembrix.core.IntermediateResultExtraInfo},
 * {@link com.zembrix.core.SectionType}).
 *
 * <p>The Java layer loads the bridge library at its first use: run with
 * {@code -Dcom.zembrix.jni.library=/path/to/libZembrixBarcodeReaderJni.so}, or with the
 * library's folder on {@code java.library.path}. Start with
 * {@link com.zembrix.pul.OrvantaRouter}.
 */
package com.zembrix.core;
