#pragma once

#include <QColor>
#include <QImage>

#include <functional>

class QGraphicsScene;

// The whole scene drawn at one scene pixel per image pixel: pictures, marks,
// corners and overlays in their stacking order.
namespace SnapshotRenderer {

// What a snapshot shows: the scene rectangle, grown by whole pixels to every
// visible item that reaches beyond it (an overlay placed beside the pictures).
QRectF area(const QGraphicsScene& scene);

// The view's background, shown where no picture covers the scene rectangle.
inline QColor background() { return QColor(127, 127, 127); }

// The size of the image a render of `scene` has.
QSize imageSize(const QGraphicsScene& scene);

// The bytes a render of that size takes, in grey or in colour.
qint64 imageBytes(QSize size, bool grey);

// Told, as the render goes, how many rows from the top are finished, so that
// encoding can start on them while the rest is drawn.
using RowsDone = std::function<void(int rows)>;

// True when every visible item in the snapshot's area is of `pictureType`
// (the camera pictures): only then can a snapshot of grey pictures be grey
// without losing the colours of marks and overlays.
bool showsOnlyPictures(const QGraphicsScene& scene, int pictureType);

// In Format_RGB32; null when the scene rectangle is empty or too large for
// one image. A `canvas` of the right size and format is painted over
// instead of allocating a new image (fresh memory costs the GUI thread a
// page fault every few kilobytes). With `rowsDone` it is drawn a band of
// rows at a time, each exactly as those rows of a render in one piece.
QImage render(QGraphicsScene& scene, QImage canvas = QImage(), const RowsDone& rowsDone = {});

// In Format_Grayscale8, drawn in colour a band of rows at a time into
// `band` (scratch the caller keeps between snapshots) and each band turned
// to grey, so that no colour image of the whole scene is ever held. Coloured
// items come out as the grey of their colours.
QImage renderGrey(QGraphicsScene& scene, QImage& band, QImage canvas = QImage(), const RowsDone& rowsDone = {});

} // namespace SnapshotRenderer
