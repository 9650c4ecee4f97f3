// Common definitions of the Zembrix SDK stand-in: export macro and error codes.
#pragma once

#if defined(_WIN32)
#  if defined(ZEMBRIX_SDK_BUILDING)
// Building the SDK itself exports each symbol marked with this macro from the Windows DLL.
#    define ZEMBRIX_API __declspec(dllexport)
#  else
// Code that uses the SDK imports the same symbols instead.
#    define ZEMBRIX_API __declspec(dllimport)
#  endif
#else
// Elsewhere the marked symbols stay visible outside the shared library even when it is built with
// hidden default visibility.
#  define ZEMBRIX_API __attribute__((visibility("default")))
#endif

// Error codes returned by SDK calls; 0 is success.
enum ErrorCode {
    EC_OK = 0,
    EC_UNKNOWN = -10000,
    EC_NO_MEMORY = -10001,
    EC_NULL_POINTER = -10002,
    EC_LICENSE_INVALID = -10003,
    EC_FILE_NOT_FOUND = -10005,
    EC_FILE_TYPE_NOT_SUPPORTED = -10006,
    EC_FILE_SAVE_FAILED = -10058,
    EC_INDEX_INVALID = -10008,
    EC_JSON_PARSE_FAILED = -10030,
    EC_JSON_TYPE_INVALID = -10031,
    EC_JSON_KEY_INVALID = -10032,
    EC_JSON_VALUE_INVALID = -10033,
    EC_TEMPLATE_NAME_INVALID = -10036,
    EC_PARAMETER_VALUE_INVALID = -10038,
    EC_IMAGE_READ_FAILED = -10012,
    EC_TIMEOUT = -10026,
    EC_MODULE_NOT_FOUND = -10061,
    EC_BASE64_INVALID = -10066,
    EC_CAPTURING_RUNNING = -10071,
    // The two codes named as warnings are negative like the errors, so a caller that treats any
    // value below zero as failure treats them as failures too.
    EC_UNSUPPORTED_JSON_KEY_WARNING = -10077,
    EC_MODEL_FILE_NOT_FOUND_WARNING = -10076,
};
