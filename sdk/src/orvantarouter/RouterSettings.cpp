#include "RouterSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>

#include "ZembrixCommon.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace pul {
namespace settings {

namespace {

using Json = nlohmann::ordered_json;

struct IntParameter {
    const char* key;
    std::int64_t lowest;
    std::int64_t highest;
    int defaultValue;
};

constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// Written in this order, after "Name" and before "ModelNames".
constexpr IntParameter kIntParameters[] = {
    {"Timeout", 0, kIntMax, 10000},
    {"MaxParallelTasks", 0, kIntMax, 4},
    {"OutputOriginalImage", 0, 1, 0},
    {"MinImageCaptureInterval", 0, kIntMax, 0},
};
constexpr const char* kModelNames = "ModelNames";

constexpr const char* kBuiltInText = R"({"Templates": [
    {"Name": "Default"},
    {"Name": "ReadBarcodes", "MaxParallelTasks": 2},
    {"Name": "ReadTextLines", "Timeout": 20000},
    {"Name": "NormalizeDocument", "OutputOriginalImage": 1}
]})";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

const IntParameter* FindIntParameter(const std::string& key) {
    for (const auto& parameter : kIntParameters) {
        if (key == parameter.key) return &parameter;
    }
    return nullptr;
}

bool InRange(const Json& value, std::int64_t lowest, std::int64_t highest) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(highest) && static_cast<std::int64_t>(number) >= lowest;
    }
    const auto number = value.get<std::int64_t>();
    return number >= lowest && number <= highest;
}

class Reader {
public:
    explicit Reader(const ModelLookup& isModelKept) : isModelKept(isModelKept) {}

    Outcome ReadRoot(const Json& root, std::vector<Template>& templates) {
        if (!root.is_object()) return {EC_JSON_TYPE_INVALID, "The settings must be a JSON object."};
        bool found = false;
        for (const auto& [key, value] : root.items()) {
            if (key == "Templates") {
                found = true;
                Outcome outcome = ReadTemplates(value, templates);
                if (outcome.code != 0) return outcome;
            } else {
                Warn(EC_UNSUPPORTED_JSON_KEY_WARNING,
                     "Warning: the key " + Quoted(key) + " is not supported and was ignored.");
            }
        }
        if (!found) return {EC_JSON_KEY_INVALID, "The key \"Templates\" is missing."};
        return warning;
    }

private:
    void Warn(int code, std::string message) {
        if (warning.code == 0) warning = {code, std::move(message)};
    }

    Outcome ReadTemplates(const Json& list, std::vector<Template>& templates) {
        if (!list.is_array()) return {EC_JSON_TYPE_INVALID, "\"Templates\" must be an array."};
        if (list.empty()) return {EC_JSON_VALUE_INVALID, "The settings define no template."};
        std::set<std::string> names;
        for (std::size_t index = 0; index < list.size(); ++index) {
            Template read;
            Outcome outcome = ReadTemplate(list[index], index, read);
            if (outcome.code != 0) return outcome;
            if (!names.insert(read.name).second) {
                return {EC_TEMPLATE_NAME_INVALID, "The template name " + Quoted(read.name) + " is used twice."};
            }
            templates.push_back(std::move(read));
        }
        return {};
    }

    Outcome ReadTemplate(const Json& object, std::size_t index, Template& read) {
        const std::string where = "the template at index " + std::to_string(index);
        if (!object.is_object()) return {EC_JSON_TYPE_INVALID, "The template at index " + std::to_string(index) + " must be a JSON object."};
        const auto name = object.find("Name");
        if (name == object.end()) return {EC_JSON_KEY_INVALID, "\"Name\" is missing in " + where + "."};
        if (!name->is_string()) return {EC_JSON_TYPE_INVALID, "\"Name\" must be a string in " + where + "."};
        read.name = name->get<std::string>();
        if (read.name.empty()) return {EC_TEMPLATE_NAME_INVALID, "The name is empty in " + where + "."};
        // Longer names could not come back whole through a caller's name buffer.
        if (read.name.size() > static_cast<std::size_t>(standin::kMaxTemplateNameBytes)) {
            return {EC_TEMPLATE_NAME_INVALID,
                    "The name is longer than " + std::to_string(standin::kMaxTemplateNameBytes) + " bytes in " + where +
                        "."};
        }

        const std::string of = " of template " + Quoted(read.name);
        Json given = Json::object();
        for (const auto& [key, value] : object.items()) {
            if (key == "Name") continue;
            if (const IntParameter* parameter = FindIntParameter(key)) {
                if (!value.is_number_integer()) return {EC_JSON_TYPE_INVALID, Quoted(key) + of + " must be an integer."};
                if (!InRange(value, parameter->lowest, parameter->highest)) {
                    return {EC_JSON_VALUE_INVALID, Quoted(key) + of + " is out of range."};
                }
                given[key] = value;
            } else if (key == kModelNames) {
                Outcome outcome = ReadModelNames(value, of);
                if (outcome.code != 0) return outcome;
                given[key] = value;
            } else {
                Warn(EC_UNSUPPORTED_JSON_KEY_WARNING,
                     "Warning: the key " + Quoted(key) + of + " is not supported and was ignored.");
            }
        }
        // Kept in the order they are written.
        for (const auto& parameter : kIntParameters) {
            if (given.contains(parameter.key)) read.parameters[parameter.key] = given[parameter.key];
        }
        if (given.contains(kModelNames)) read.parameters[kModelNames] = given[kModelNames];
        return {};
    }

    Outcome ReadModelNames(const Json& value, const std::string& of) {
        const std::string invalid = Quoted(kModelNames) + of + " must be an array of non-empty names.";
        if (!value.is_array()) return {EC_JSON_TYPE_INVALID, invalid};
        for (const auto& model : value) {
            if (!model.is_string() || model.get_ref<const std::string&>().empty()) {
                return {EC_JSON_TYPE_INVALID, invalid};
            }
        }
        for (const auto& model : value) {
            const auto& modelName = model.get_ref<const std::string&>();
            if (!isModelKept(modelName)) {
                Warn(EC_MODEL_FILE_NOT_FOUND_WARNING,
                     "Warning: the model " + Quoted(modelName) + of + " is not in any model buffer.");
            }
        }
        return {};
    }

    const ModelLookup& isModelKept;
    Outcome warning;
};

} // namespace

Outcome Read(const std::string& text, const ModelLookup& isModelKept, std::vector<Template>& templates) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return {EC_JSON_PARSE_FAILED, "Failed to parse JSON string at byte " + std::to_string(e.byte) + "."};
    } catch (const Json::exception&) {
        // A number too large for a double is refused by the parser with another exception.
        return {EC_JSON_PARSE_FAILED, "Failed to parse JSON string: a number is out of range."};
    }
    std::vector<Template> read;
    Outcome outcome = Reader(isModelKept).ReadRoot(root, read);
    if (outcome.code == 0 || outcome.code == EC_UNSUPPORTED_JSON_KEY_WARNING ||
        outcome.code == EC_MODEL_FILE_NOT_FOUND_WARNING) {
        templates = std::move(read);
    }
    return outcome;
}

std::string Write(const std::vector<const Template*>& templates, bool includeDefaultValues) {
    Json list = Json::array();
    for (const Template* entry : templates) {
        Json object = Json::object();
        object["Name"] = entry->name;
        for (const auto& parameter : kIntParameters) {
            if (entry->parameters.contains(parameter.key)) {
                object[parameter.key] = entry->parameters.at(parameter.key);
            } else if (includeDefaultValues) {
                object[parameter.key] = parameter.defaultValue;
            }
        }
        if (entry->parameters.contains(kModelNames)) {
            object[kModelNames] = entry->parameters.at(kModelNames);
        } else if (includeDefaultValues) {
            object[kModelNames] = Json::array();
        }
        list.push_back(std::move(object));
    }
    Json root = Json::object();
    root["Templates"] = std::move(list);
    return root.dump(4);
}

const std::vector<Template>& BuiltInTemplates() {
    static const std::vector<Template> builtIn = [] {
        std::vector<Template> templates;
        Read(kBuiltInText, [](const std::string&) { return true; }, templates);
        return templates;
    }();
    return builtIn;
}

void CopyToBuffer(const std::string& text, char* buffer, int bufferLength) {
    if (buffer == nullptr || bufferLength <= 0) return;
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(bufferLength) - 1);
    // Never end inside a character: step back to the lead byte of one that would be cut.
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

} // namespace settings
} // namespace pul
} // namespace zembrix
