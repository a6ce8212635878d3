#pragma once

#include "SnapshotFileType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// File names and paths of snapshots.
namespace SnapshotNames {

// "snapshot-yyyyMMddhhmmsszzz" of `when`.
QString dateTimeName(const QDateTime& when);

// ".bmp", ".jpg" or ".png".
QString extensionFor(SnapshotFileType type);

// The writer's format: "bmp", "jpg" or "png".
QByteArray formatFor(SnapshotFileType type);

// The most bytes (UTF-8) of a barcode that a file name takes: a file name
// holds at most 255, and the extension and a suffix that keeps names unique
// need room too.
constexpr int maxBarcodeNameBytes = 200;

// A barcode as a file name that stays inside the snapshot folder: path
// separators, "..", control characters, the characters Windows forbids and
// Windows' reserved device names become "_"; everything else stays as typed,
// up to maxBarcodeNameBytes (a longer one is cut between characters).
QString safeBarcodeName(const QString& barcode);

// The name a typed barcode is saved under: its safe form, or the date-time
// name when nothing was typed.
QString nameForBarcode(const QString& barcode, const QDateTime& when);

// A folder setting that names a folder: not null, not empty, not blank.
bool isUsableFolder(const QString& folder);

} // namespace SnapshotNames
