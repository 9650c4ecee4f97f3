// Settings templates of the stand-in router: reading and writing their JSON text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zembrix {
namespace pul {
namespace settings {

struct Template {
    std::string name;
    // The parameters the text set explicitly, in a fixed order.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
};

// The code of a read (0, a warning or an error) and its message.
struct Outcome {
    int code = 0;
    std::string message;
};

using ModelLookup = std::function<bool(const std::string& modelName)>;

// Reads settings text into `templates`; on an error `templates` is left as it was.
Outcome Read(const std::string& text, const ModelLookup& isModelKept, std::vector<Template>& templates);

// The JSON text of the given templates.
std::string Write(const std::vector<const Template*>& templates, bool includeDefaultValues);

// The built-in templates of a new router.
const std::vector<Template>& BuiltInTemplates();

// Copies `text` into a caller's buffer, cut at a whole UTF-8 character and NUL-terminated.
void CopyToBuffer(const std::string& text, char* buffer, int bufferLength);

} // namespace settings
} // namespace pul
} // namespace zembrix
