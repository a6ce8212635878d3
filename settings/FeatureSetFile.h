// A camera's writable features saved to a text file and put back: one
// "Name=Value" line each, after a heading of "#" lines. Saved in the order of
// the camera's feature tree and put back in the order of the tree it has
// then, whatever the file's order, so that a feature that selects or enables
// others is set before them.
#pragma once

#include <QString>
#include <QStringList>

namespace FeatureSetFile {

// An empty string on success, else what went wrong.
QString save(int device, const QString& cameraName, const QString& path);

struct LoadResult
{
    QString error;         // the file could not be read; nothing was set
    int applied = 0;
    QStringList refusals;  // "Name: reason", a line each
};
LoadResult load(int device, const QString& path);

} // namespace FeatureSetFile
