// Calibration names the placed corners by id; these tie the ids to the
// scene's corner marks, so that neither side knows the other.
#pragma once

#include "CornerRecord.h"

class CoordinatesMark;
class InteractiveScene;
class Mark;

namespace CornerMarks {

CornerId idOf(const Mark* mark);
// The scene's corner mark of that id; null once it is gone from the scene.
CoordinatesMark* markOf(const InteractiveScene& scene, CornerId id);
// Where each corner mark of the scene lies now.
CornerPlaces placesIn(const InteractiveScene& scene);

} // namespace CornerMarks
