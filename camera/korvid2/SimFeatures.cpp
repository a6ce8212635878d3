#include "korvid2/SimFeatures.h"

#include "korvid2.h"

#include <cerrno>
#include <cstdlib>

namespace korvid2 {

namespace {

FeatureInfo feature(const char* name, int type, int access, int depth, const char* unit = "")
{
    FeatureInfo info;
    info.name = name;
    info.type = type;
    info.access = access;
    info.depth = depth;
    info.unit = unit;
    return info;
}

FeatureInfo ranged(FeatureInfo info, double minimum, double maximum)
{
    info.hasRange = true;
    info.minimum = minimum;
    info.maximum = maximum;
    return info;
}

// The whole text as a number, or false.
bool parseNumber(const std::string& text, bool integer, double& number)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    if (integer)
        number = static_cast<double>(std::strtoll(text.c_str(), &end, 10));
    else
        number = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

} // namespace

SimFeatures::SimFeatures(const std::string& serial)
{
    const int rw = KORVID2_ACCESS_READ_WRITE;
    nodes = {
        {feature("DeviceControl", KORVID2_FEATURE_CATEGORY, KORVID2_ACCESS_READ, 0), {}, 0},
        {feature("DeviceSerialNumber", KORVID2_FEATURE_STRING, KORVID2_ACCESS_READ, 1), {}, 0},
        {feature("DeviceUserID", KORVID2_FEATURE_STRING, rw, 1), {}, 16},
        {feature("AcquisitionControl", KORVID2_FEATURE_CATEGORY, KORVID2_ACCESS_READ, 0), {}, 0},
        {feature("TriggerMode", KORVID2_FEATURE_ENUMERATION, rw, 1), {"Off", "On"}, 0},
        {ranged(feature("AcquisitionFrameRate", KORVID2_FEATURE_FLOAT, rw, 1, "Hz"), 1, 120), {}, 0},
        {feature("AnalogControl", KORVID2_FEATURE_CATEGORY, KORVID2_ACCESS_READ, 0), {}, 0},
        {ranged(feature("BlackLevelRaw", KORVID2_FEATURE_INTEGER, rw, 1), 0, 255), {}, 0},
        {feature("ReverseX", KORVID2_FEATURE_BOOLEAN, rw, 1), {}, 0},
        {feature("DeviceReset", KORVID2_FEATURE_COMMAND, KORVID2_ACCESS_WRITE, 0), {}, 0},
    };
    values = {{"DeviceSerialNumber", serial}, {"DeviceUserID", ""},      {"TriggerMode", "Off"},
              {"AcquisitionFrameRate", "25"},  {"BlackLevelRaw", "0"}, {"ReverseX", "false"}};
}

std::vector<FeatureInfo> SimFeatures::list() const
{
    std::vector<FeatureInfo> infos;
    for (const Node& node : nodes)
        infos.push_back(node.info);
    return infos;
}

const SimFeatures::Node* SimFeatures::find(const std::string& name) const
{
    for (const Node& node : nodes) {
        if (node.info.name == name)
            return &node;
    }
    return nullptr;
}

int SimFeatures::value(const std::string& name, std::string& value) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = values.find(name);
    if (found == values.end())
        return KORVID2_ERR_ARGUMENT;
    value = found->second;
    return KORVID2_OK;
}

bool SimFeatures::accepts(const Node& node, const std::string& value, std::string& message)
{
    const FeatureInfo& info = node.info;
    double number = 0;
    switch (info.type) {
    case KORVID2_FEATURE_INTEGER:
    case KORVID2_FEATURE_FLOAT:
        if (!parseNumber(value, info.type == KORVID2_FEATURE_INTEGER, number)) {
            message = "not a number: " + value;
            return false;
        }
        if (info.hasRange && (number < info.minimum || number > info.maximum)) {
            message = "out of range: " + value;
            return false;
        }
        return true;
    case KORVID2_FEATURE_BOOLEAN:
        if (value != "true" && value != "false") {
            message = "not true or false: " + value;
            return false;
        }
        return true;
    case KORVID2_FEATURE_ENUMERATION:
        for (const std::string& entry : node.entries) {
            if (entry == value)
                return true;
        }
        message = "no such entry: " + value;
        return false;
    case KORVID2_FEATURE_STRING:
        if (value.size() > node.maxLength) {
            message = "too long: " + value;
            return false;
        }
        return true;
    default:
        message = "has no value";
        return false;
    }
}

int SimFeatures::setValue(const std::string& name, const std::string& value, std::string& message)
{
    const Node* node = find(name);
    if (!node) {
        message = "no such feature: " + name;
        return KORVID2_ERR_ARGUMENT;
    }
    if (!(node->info.access & KORVID2_ACCESS_WRITE)) {
        message = "not writable: " + name;
        return KORVID2_ERR_ARGUMENT;
    }
    if (!accepts(*node, value, message))
        return KORVID2_ERR_ARGUMENT;
    std::lock_guard<std::mutex> lock(mutex);
    values[name] = value;
    return KORVID2_OK;
}

} // namespace korvid2
