// The file types a snapshot is written as. The numbers are the codes that
// "File/Type" stores, so they never change.
#pragma once

#include <optional>

enum class SnapshotFileType { Bmp = 0, Jpeg = 1, Png = 2 };

// The type a stored code names; none for any other code.
inline std::optional<SnapshotFileType> snapshotFileTypeFromCode(int code)
{
    switch (code) {
    case int(SnapshotFileType::Bmp):
        return SnapshotFileType::Bmp;
    case int(SnapshotFileType::Jpeg):
        return SnapshotFileType::Jpeg;
    case int(SnapshotFileType::Png):
        return SnapshotFileType::Png;
    default:
        return std::nullopt;
    }
}

constexpr int codeOf(SnapshotFileType type) { return static_cast<int>(type); }
