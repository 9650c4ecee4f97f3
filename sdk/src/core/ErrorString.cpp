/*
 * Maps an error code to a fixed English message by a linear search of a constant table, with a
 * generic text for codes the table lacks.
 */
#include "ZembrixCore.h"

namespace {

// One table row: an error code and its static, null-terminated message, valid for the program's
// life.
struct ErrorText {
    int code;
    const char* text;
};

// Fixed texts so that tests can compare messages exactly.
constexpr ErrorText kErrorTexts[] = {
    {EC_OK, "Successful."},
    {EC_UNKNOWN, "Unknown error."},
    {EC_NO_MEMORY, "Not enough memory to perform the operation."},
    {EC_NULL_POINTER, "Null pointer."},
    {EC_LICENSE_INVALID, "License invalid."},
    {EC_FILE_NOT_FOUND, "The file is not found."},
    {EC_FILE_TYPE_NOT_SUPPORTED, "The file type is not supported."},
    {EC_FILE_SAVE_FAILED, "Failed to save the file."},
    {EC_INDEX_INVALID, "The index is invalid."},
    {EC_IMAGE_READ_FAILED, "Failed to read the image."},
    {EC_TIMEOUT, "The capture ran out of time."},
    {EC_JSON_PARSE_FAILED, "Failed to parse JSON string."},
    {EC_JSON_TYPE_INVALID, "The value type is invalid."},
    {EC_JSON_KEY_INVALID, "The key is invalid."},
    {EC_JSON_VALUE_INVALID, "The value is invalid or out of range."},
    {EC_TEMPLATE_NAME_INVALID, "The template name is invalid."},
    {EC_PARAMETER_VALUE_INVALID, "The parameter value is invalid or out of range."},
    {EC_MODULE_NOT_FOUND, "The module is not found."},
    {EC_BASE64_INVALID, "The Base64 text is invalid."},
    {EC_CAPTURING_RUNNING, "Capturing is running already."},
    {EC_MODEL_FILE_NOT_FOUND_WARNING, "Warning: a model is missing, or a model buffer replaced one of the same name."},
    {EC_UNSUPPORTED_JSON_KEY_WARNING, "Warning: the settings contain a key that is not supported."},
};

} // namespace

extern "C" const char* HYX_GetErrorString(int errorCode) {
    // The first row with a matching code wins, so a code listed twice answers with its earlier
    // text.
    for (const auto& entry : kErrorTexts) {
        if (entry.code == errorCode) return entry.text;
    }
    // Every returned pointer is a string literal, so callers must not free it.
    return "Unknown error code.";
}
