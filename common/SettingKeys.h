// Every key of setting.ini, named once with the type it is read as and what a
// missing key reads as. The names are those of files already in use, so they
// never change.
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

template <typename T>
struct SettingKey
{
    QString name;
    T fallback;
};

namespace Keys {

// [Camera]
inline const SettingKey<int> cameraLimit{QStringLiteral("Camera/CamNum"), 4};
inline const SettingKey<int> demoCount{QStringLiteral("Camera/Demo"), 0};
inline const SettingKey<int> layoutMode{QStringLiteral("Camera/Mode"), 1}; // 1 one row, 0 a 2 x 2 grid
inline const SettingKey<int> gridColumns{QStringLiteral("Camera/Column"), 2};
SettingKey<QString> cameraSerial(int slot);

// [Control]
inline const SettingKey<int> timeoutMs{QStringLiteral("Control/Timeout"), 1500};
inline const SettingKey<double> exposureScale{QStringLiteral("Control/ExposureScale"), 2};

// [File]
inline const SettingKey<QString> serialPort{QStringLiteral("File/Port"), QString()};
inline const SettingKey<bool> calibrationEnabled{QStringLiteral("File/Trans"), false}; // written as 0 or 1
inline const SettingKey<int> frameWidth{QStringLiteral("File/Width"), 2560};
inline const SettingKey<int> frameHeight{QStringLiteral("File/Height"), 1440};
inline const SettingKey<QString> windowTitle{QStringLiteral("File/Title"), QStringLiteral("Vistrel")};
inline const SettingKey<int> language{QStringLiteral("File/Lang"), 2}; // 1 English, 2 Chinese
inline const SettingKey<QString> barcodeMark{QStringLiteral("File/BarcodeMark"), QString()};
inline const SettingKey<QString> dateTimeMark{QStringLiteral("File/DTMark"), QString()};
inline const SettingKey<QString> dateTimeFormat{QStringLiteral("File/DTFormat"),
                                                QStringLiteral("yyyy-MM-dd HH:mm:ss")};
inline const SettingKey<int> saveDelayMs{QStringLiteral("File/Delay"), 0};
inline const SettingKey<double> zoom{QStringLiteral("File/Zoom"), 1}; // written only
inline const SettingKey<QString> snapshotFolder{QStringLiteral("File/Path"), QStringLiteral(".")};
inline const SettingKey<int> snapshotType{QStringLiteral("File/Type"), 1}; // 0 BMP, 1 JPEG, 2 PNG
inline const SettingKey<int> snapshotQuality{QStringLiteral("File/Quality"), 75};
inline const SettingKey<bool> freezeImage{QStringLiteral("File/FreezeImage"), false};
inline const SettingKey<bool> saveCaptured{QStringLiteral("File/SaveCaptured"), true};
inline const SettingKey<QString> gridCountsX{QStringLiteral("File/XCount"), QStringLiteral("5,3,5")};
inline const SettingKey<QString> gridCountsY{QStringLiteral("File/YCount"), QStringLiteral("2,2,2")};
inline const SettingKey<int> colour{QStringLiteral("File/Color"), 0}; // non-zero: colour frames
// Inner corners of the chessboard every camera sees at least, across and
// down; 0 until the operator has been asked.
inline const SettingKey<int> boardCornersAcross{QStringLiteral("File/BoardCornersX"), 0};
inline const SettingKey<int> boardCornersDown{QStringLiteral("File/BoardCornersY"), 0};

// [Pos]: a slot's picture position in the scene, by default (slot, slot).
SettingKey<double> pictureX(int slot);
SettingKey<double> pictureY(int slot);

} // namespace Keys

// A missing key, or one whose text does not convert, reads as the key's
// fallback or as the type's zero, as QVariant converts.
template <typename T>
T readSetting(const QSettings& store, const SettingKey<T>& key)
{
    return store.value(key.name, QVariant::fromValue(key.fallback)).template value<T>();
}

// For the one key read with two fallbacks.
template <typename T>
T readSetting(const QSettings& store, const SettingKey<T>& key, const T& fallback)
{
    return store.value(key.name, QVariant::fromValue(fallback)).template value<T>();
}

template <typename T, typename V>
void writeSetting(QSettings& store, const SettingKey<T>& key, const V& value)
{
    store.setValue(key.name, value);
}

template <typename T>
void removeSetting(QSettings& store, const SettingKey<T>& key)
{
    store.remove(key.name);
}
