// The camera's GenICam feature tree walked from its root, and any feature
// read or written as text with the camera's own checks. Callers serialise
// access to one camera.
#pragma once

#include "korvid2/Camera.h"

#include <string>
#include <vector>

typedef struct _ArvCamera ArvCamera;

namespace korvid2 {
namespace aravisfeaturetree {

// Every implemented feature under "Root", each after its category.
std::vector<FeatureInfo> walk(ArvCamera* camera);
int readValue(ArvCamera* camera, const std::string& name, std::string& value);
int writeValue(ArvCamera* camera, const std::string& name, const std::string& value, std::string& message);

} // namespace aravisfeaturetree
} // namespace korvid2
