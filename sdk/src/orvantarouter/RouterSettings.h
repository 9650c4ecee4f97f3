// Settings templates of the stand-in router: reading and writing their JSON text, and the typed
// view of a template that captures and the simplified settings read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZembrixBarcodeReaderStandIn.h"
#include "ZembrixOrvantaRouter.h"

namespace zembrix {
namespace pul {
namespace settings {

struct Template {
    std::string name;
    // The parameters the text set explicitly, in a fixed order; the task settings as objects of
    // the parameters they set.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
};

// The code of a read (0, a warning or an error) and its message.
struct Outcome {
    int code = 0;
    std::string message;
};

// Every parameter of a template, with the defaults where it sets none. The simplified settings
// are the part that GetSimplifiedSettings shows; continuous capturing reads its worker count
// (`simplified.maxParallelTasks`) and its pace (`simplified.minImageCaptureInterval`) here.
struct Values {
    tagSimplifiedOrvantaSettings simplified{};
    bool code39ExtendedMode = false;
    standin::AddOnMode eanAddOn = standin::AddOnMode::Ignore;
};

using ModelLookup = std::function<bool(const std::string& modelName)>;

// Whether settings text of `bytes` bytes is longer than settings may be, whichever way it comes
// or goes: the one bound of what the router reads (as a string or from a file) and writes, so that
// it reads back whatever it writes.
bool IsTooLong(unsigned long long bytes);
// Why such text is refused, after what it is: " is larger than settings may be (16 MiB)."
std::string TooLong();

// Reads settings text into `templates`; on an error `templates` is left as it was.
Outcome Read(const std::string& text, const ModelLookup& isModelKept, std::vector<Template>& templates);

// The JSON text of the given templates; false, with no text, when it would be too long. The text is
// made one template at a time, so that text which would be too long is never made whole.
bool Write(const std::vector<const Template*>& templates, bool includeDefaultValues, std::string& text);

// The built-in templates of a new router.
const std::vector<Template>& BuiltInTemplates();

Values ValuesOf(const Template& entry);

// Sets every parameter that the simplified settings hold, as set explicitly; the others stay. A
// value that the text could not hold answers EC_PARAMETER_VALUE_INVALID and changes nothing.
Outcome Update(Template& entry, const tagSimplifiedOrvantaSettings& simplified);

// Copies `text` into a caller's buffer, cut at a whole UTF-8 character and NUL-terminated.
void CopyToBuffer(const std::string& text, char* buffer, int bufferLength);

} // namespace settings
} // namespace pul
} // namespace zembrix
