package com.zembrix.core;

/**
 * The SDK's error codes: what {@code getErrorCode()} of a result, an exception or an
 * {@link com.zembrix.pul.OrvantaError} answers, and what an image source's error listener is told.
 * 0 is success; the two codes named {@code _WARNING} report a call that still took effect.
 * {@link CoreError#getErrorString(int)} gives a code's message.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class ErrorCode {
    /** Success. */
    public static final int EC_OK = 0;
    /** An error of no other kind. */
    public static final int EC_UNKNOWN = -10000;
    /** Memory ran out, or an image is too large to encode. */
    public static final int EC_NO_MEMORY = -10001;
    /** A required argument (path, bytes, image, object) is missing. */
    public static final int EC_NULL_POINTER = -10002;
    /** The licence is invalid. */
    public static final int EC_LICENSE_INVALID = -10003;
    /** No readable file has that path. */
    public static final int EC_FILE_NOT_FOUND = -10005;
    /**
     * The file or bytes are of no format that is read, or the path names no regular file (a
     * folder, a device).
     */
    public static final int EC_FILE_TYPE_NOT_SUPPORTED = -10006;
    /** An index is out of range. */
    public static final int EC_INDEX_INVALID = -10008;
    /** The image is damaged or truncated, or beyond the sizes that are read. */
    public static final int EC_IMAGE_READ_FAILED = -10012;
    /** A capture ran out of the template's time; its result lacks what the late tasks found. */
    public static final int EC_TIMEOUT = -10026;
    /** Settings text that is no JSON. */
    public static final int EC_JSON_PARSE_FAILED = -10030;
    /** A settings value of the wrong JSON type. */
    public static final int EC_JSON_TYPE_INVALID = -10031;
    /** A settings key that is missing or not allowed there. */
    public static final int EC_JSON_KEY_INVALID = -10032;
    /** A settings value out of its range. */
    public static final int EC_JSON_VALUE_INVALID = -10033;
    /** No template has that name, or the name is not a valid one. */
    public static final int EC_TEMPLATE_NAME_INVALID = -10036;
    /** An argument or setting out of its range, or an image whose sizes do not fit its bytes. */
    public static final int EC_PARAMETER_VALUE_INVALID = -10038;
    /** A file could not be written, or exists and may not be overwritten. */
    public static final int EC_FILE_SAVE_FAILED = -10058;
    /** A module the call needs is not available. */
    public static final int EC_MODULE_NOT_FOUND = -10061;
    /** Text that is not strict Base64. */
    public static final int EC_BASE64_INVALID = -10066;
    /** The router is capturing already. */
    public static final int EC_CAPTURING_RUNNING = -10071;
    /**
     * A warning: a model that a template names is missing, or a model buffer replaced one of the
     * same name. The call took effect.
     */
    public static final int EC_MODEL_FILE_NOT_FOUND_WARNING = -10076;
    /** A warning: the settings hold a key that is not supported, which was dropped. */
    public static final int EC_UNSUPPORTED_JSON_KEY_WARNING = -10077;

    private ErrorCode() {
    }
}
