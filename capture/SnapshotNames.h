#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// File names and paths of snapshots.
namespace SnapshotNames {

// "snapshot-yyyyMMddhhmmsszzz" of `when`.
QString dateTimeName(const QDateTime& when);

// ".bmp", ".jpg", ".png" for "File/Type" 0, 1, 2; empty for any other type.
QString extensionForType(int type);

// The writer's format for "File/Type"; empty for an unknown type.
QByteArray formatForType(int type);

// A barcode as a file name that stays inside the snapshot folder: path
// separators, "..", control characters, the characters Windows forbids and
// Windows' reserved device names become "_"; everything else stays as typed.
QString safeBarcodeName(const QString& barcode);

// The name a typed barcode is saved under: its safe form, or the date-time
// name when nothing was typed.
QString nameForBarcode(const QString& barcode, const QDateTime& when);

// A folder setting that names a folder: not null, not empty, not blank.
bool isUsableFolder(const QString& folder);

// Folder, "/", name and extension.
QString snapshotPath(const QString& folder, const QString& name, int type);

} // namespace SnapshotNames
