// Calibration names the placed corners by id, the mark's serial number;
// these tie the ids to the scene's corner marks, so that neither side knows the other.
#pragma once

#include "CameraCells.h"
#include "CornerRecord.h"

#include <QString>

#include <optional>

class CoordinatesMark;
class InteractiveScene;
class Mark;

namespace CornerMarks {

CornerId idOf(const Mark* mark);
// The scene's corner mark of that id; null once it is gone from the scene.
CoordinatesMark* markOf(const InteractiveScene& scene, CornerId id);
// Where each corner mark of the scene lies now.
CornerPlaces placesIn(const InteractiveScene& scene);

// Shows or hides every corner mark; hidden ones stay in the scene, its mark
// list and the mark file.
void setShown(InteractiveScene& scene, bool shown);
// The mark-file line of a corner mark at `scenePoint`, as one placed there would be written.
QString lineFor(InteractiveScene& scene, const QPointF& scenePoint);
// Deletes the marks of a camera's corners and forgets the corners.
void removeAll(InteractiveScene& scene, QList<CornerRecord>& corners);

// Files the corner mark at `scenePoint` under the camera whose cell holds it:
// at most four per camera, a fifth dropping the first (and deleting its
// mark). Where it was filed, none when beyond every cell.
std::optional<CameraCells::Hit> file(InteractiveScene& scene, CornerLists& corners, const CameraCells& cells,
                                     const QPointF& scenePoint, const Mark* mark);
// Files every corner mark of the scene, as a start finds them in the mark
// file, and hides them until corners are marked again.
void fileAllHidden(InteractiveScene& scene, CornerLists& corners, const CameraCells& cells);

} // namespace CornerMarks
