#pragma once

#include <QString>
#include <QStringList>

// The pictures of a snapshot folder as the viewer pages through them: the
// files the program writes (BMP, JPEG, PNG), in the order of their names,
// which is the order of their times for the names the program gives.
namespace SnapshotFolder {

// Full paths, sorted by name.
QStringList pictures(const QString& folder);

// The picture `step` places from `path` in its folder (-1 the one before,
// 1 the one after); empty when there is none that far, or `path` is not one
// of them any more.
QString neighbour(const QString& path, int step);

} // namespace SnapshotFolder
