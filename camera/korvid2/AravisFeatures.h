// The library's camera parameters expressed in standard GenICam features
// (the table in README.md). A parameter that the camera lacks reads as its
// neutral value and accepts every write without effect. Callers serialise
// access to one camera.
#pragma once

#include "korvid2/Backend.h"

#include <string>
#include <vector>

typedef struct _ArvCamera ArvCamera;

namespace korvid2 {
namespace aravisfeatures {

int readInt(ArvCamera* camera, IntParam param, int& value);
int writeInt(ArvCamera* camera, IntParam param, int value);
int readReal(ArvCamera* camera, RealParam param, double& value);
int writeReal(ArvCamera* camera, RealParam param, double value);
int readFlag(ArvCamera* camera, FlagParam param, bool& value);
int writeFlag(ArvCamera* camera, FlagParam param, bool value);

// Snap mode is the frame start trigger on, from `source`.
constexpr const char* softwareTriggerSource = "Software";
int readSnapMode(ArvCamera* camera, const std::string& source, int& mode);
int writeSnapMode(ArvCamera* camera, int mode, const std::string& source);
// The trigger sources the camera lists; one without the feature has the software trigger alone.
int triggerSources(ArvCamera* camera, std::vector<std::string>& names);

// Parameter set `set` is the camera's user set "UserSet<set + 1>".
int loadUserSet(ArvCamera* camera, int set);
int saveUserSet(ArvCamera* camera, int set);

// Any numeric feature by name, as a float or an integer as the camera has it.
int writeNumber(ArvCamera* camera, const char* feature, double value);

} // namespace aravisfeatures
} // namespace korvid2
