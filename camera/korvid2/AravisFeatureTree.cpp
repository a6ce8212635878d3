#include "korvid2/AravisFeatureTree.h"

#include "korvid2.h"
#include "korvid2/AravisError.h"

#include <arv.h>

#include <set>

namespace korvid2 {
namespace aravisfeaturetree {

namespace {

int typeOf(ArvGcNode* node)
{
    if (ARV_IS_GC_CATEGORY(node))
        return KORVID2_FEATURE_CATEGORY;
    if (ARV_IS_GC_ENUMERATION(node))
        return KORVID2_FEATURE_ENUMERATION;
    if (ARV_IS_GC_BOOLEAN(node))
        return KORVID2_FEATURE_BOOLEAN;
    if (ARV_IS_GC_COMMAND(node))
        return KORVID2_FEATURE_COMMAND;
    if (ARV_IS_GC_FLOAT(node))
        return KORVID2_FEATURE_FLOAT;
    if (ARV_IS_GC_INTEGER(node))
        return KORVID2_FEATURE_INTEGER;
    if (ARV_IS_GC_STRING(node))
        return KORVID2_FEATURE_STRING;
    return KORVID2_FEATURE_OTHER;
}

int accessOf(ArvGcFeatureNode* node)
{
    CallError error;
    if (!arv_gc_feature_node_is_available(node, &error) || error.failed())
        return KORVID2_ACCESS_NONE;
    switch (arv_gc_feature_node_get_actual_access_mode(node)) {
    case ARV_GC_ACCESS_MODE_RO:
        return KORVID2_ACCESS_READ;
    case ARV_GC_ACCESS_MODE_WO:
        return KORVID2_ACCESS_WRITE;
    case ARV_GC_ACCESS_MODE_RW:
        return KORVID2_ACCESS_READ_WRITE;
    default:
        return KORVID2_ACCESS_NONE;
    }
}

// The unit and range of a number; a range that cannot be read is left out.
void describeNumber(ArvGcNode* node, FeatureInfo& info)
{
    CallError low, high;
    const char* unit = nullptr;
    if (info.type == KORVID2_FEATURE_FLOAT) {
        info.minimum = arv_gc_float_get_min(ARV_GC_FLOAT(node), &low);
        info.maximum = arv_gc_float_get_max(ARV_GC_FLOAT(node), &high);
        unit = arv_gc_float_get_unit(ARV_GC_FLOAT(node));
    } else {
        info.minimum = static_cast<double>(arv_gc_integer_get_min(ARV_GC_INTEGER(node), &low));
        info.maximum = static_cast<double>(arv_gc_integer_get_max(ARV_GC_INTEGER(node), &high));
        unit = arv_gc_integer_get_unit(ARV_GC_INTEGER(node));
    }
    info.hasRange = !low.failed() && !high.failed();
    info.unit = unit ? unit : "";
}

ArvGcFeatureNode* featureNode(ArvCamera* camera, const std::string& name)
{
    ArvDevice* device = arv_camera_get_device(camera);
    ArvGc* genicam = device ? arv_device_get_genicam(device) : nullptr;
    ArvGcNode* node = genicam ? arv_gc_get_node(genicam, name.c_str()) : nullptr;
    return node && ARV_IS_GC_FEATURE_NODE(node) ? ARV_GC_FEATURE_NODE(node) : nullptr;
}

// `seen` keeps a feature that two categories name, or a category that holds
// itself, from being walked twice.
void walkCategory(ArvGc* genicam, ArvGcCategory* category, int depth, std::set<std::string>& seen,
                  std::vector<FeatureInfo>& list)
{
    for (const GSList* item = arv_gc_category_get_features(category); item; item = item->next) {
        const char* name = static_cast<const char*>(item->data);
        if (!name || !seen.insert(name).second)
            continue;
        ArvGcNode* node = arv_gc_get_node(genicam, name);
        if (!node || !ARV_IS_GC_FEATURE_NODE(node))
            continue;
        CallError error;
        if (!arv_gc_feature_node_is_implemented(ARV_GC_FEATURE_NODE(node), &error) || error.failed())
            continue;
        FeatureInfo info;
        info.name = name;
        info.type = typeOf(node);
        info.access = accessOf(ARV_GC_FEATURE_NODE(node));
        info.depth = depth;
        if (info.type == KORVID2_FEATURE_FLOAT || info.type == KORVID2_FEATURE_INTEGER)
            describeNumber(node, info);
        list.push_back(info);
        if (info.type == KORVID2_FEATURE_CATEGORY)
            walkCategory(genicam, ARV_GC_CATEGORY(node), depth + 1, seen, list);
    }
}

} // namespace

std::vector<FeatureInfo> walk(ArvCamera* camera)
{
    std::vector<FeatureInfo> list;
    ArvDevice* device = arv_camera_get_device(camera);
    ArvGc* genicam = device ? arv_device_get_genicam(device) : nullptr;
    ArvGcNode* root = genicam ? arv_gc_get_node(genicam, "Root") : nullptr;
    if (!root || !ARV_IS_GC_CATEGORY(root))
        return list;
    std::set<std::string> seen{"Root"};
    walkCategory(genicam, ARV_GC_CATEGORY(root), 0, seen, list);
    return list;
}

int readValue(ArvCamera* camera, const std::string& name, std::string& value)
{
    ArvGcFeatureNode* node = featureNode(camera, name);
    if (!node)
        return KORVID2_ERR_ARGUMENT;
    CallError error;
    const char* text = arv_gc_feature_node_get_value_as_string(node, &error);
    if (error.failed())
        return KORVID2_ERR_DEVICE;
    value = text ? text : "";
    return KORVID2_OK;
}

int writeValue(ArvCamera* camera, const std::string& name, const std::string& value, std::string& message)
{
    ArvGcFeatureNode* node = featureNode(camera, name);
    if (!node) {
        message = "no such feature: " + name;
        return KORVID2_ERR_ARGUMENT;
    }
    // An operator's value goes through every check the camera's description
    // has; the library's own writes keep Aravis's lenient default.
    ArvGc* genicam = arv_device_get_genicam(arv_camera_get_device(camera));
    const ArvRangeCheckPolicy rangeBefore = arv_gc_get_range_check_policy(genicam);
    const ArvAccessCheckPolicy accessBefore = arv_gc_get_access_check_policy(genicam);
    arv_gc_set_range_check_policy(genicam, ARV_RANGE_CHECK_POLICY_ENABLE);
    arv_gc_set_access_check_policy(genicam, ARV_ACCESS_CHECK_POLICY_ENABLE);
    CallError error;
    arv_gc_feature_node_set_value_from_string(node, value.c_str(), &error);
    arv_gc_set_range_check_policy(genicam, rangeBefore);
    arv_gc_set_access_check_policy(genicam, accessBefore);
    const std::string reason = error.message() ? error.message() : "";
    if (error.failed()) {
        message = reason.empty() ? "refused" : reason;
        return KORVID2_ERR_ARGUMENT;
    }
    return KORVID2_OK;
}

} // namespace aravisfeaturetree
} // namespace korvid2
