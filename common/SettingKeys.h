// Every key of setting.ini, named once with the type it is read as and what a
// missing key reads as. The names are those of files already in use, so they
// never change.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <type_traits>

// `Stored` is the type written to the file, where it differs from the type read.
template <typename T, typename Stored = T>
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
// The slot's camera's share of its link in percent (0 no limit); -1, the
// default: the program leaves the camera's own setting alone.
SettingKey<int> linkShare(int slot);

// [Control]
inline const SettingKey<int> timeoutMs{QStringLiteral("Control/Timeout"), 1500};
inline const SettingKey<double> exposureScale{QStringLiteral("Control/ExposureScale"), 2};
// The same key as read when a camera is selected, where a missing scale is 1.
inline const SettingKey<double> exposureScaleOnSelection{QStringLiteral("Control/ExposureScale"), 1};

// [File]
inline const SettingKey<QString> serialPort{QStringLiteral("File/Port"), QString()};
// How the serial line is framed (SerialLineSettings reads them together).
inline const SettingKey<int> serialBaudRate{QStringLiteral("File/BaudRate"), 9600};
inline const SettingKey<QString> serialParity{QStringLiteral("File/Parity"), QStringLiteral("none")};
inline const SettingKey<int> serialDataBits{QStringLiteral("File/DataBits"), 8};
inline const SettingKey<int> serialStopBits{QStringLiteral("File/StopBits"), 1};
inline const SettingKey<bool, int> calibrationEnabled{QStringLiteral("File/Trans"), false}; // written as 0 or 1
inline const SettingKey<int> frameWidth{QStringLiteral("File/Width"), 2560};
inline const SettingKey<int> frameHeight{QStringLiteral("File/Height"), 1440};
inline const SettingKey<QString> windowTitle{QStringLiteral("File/Title"), QStringLiteral("Vistrel")};
inline const SettingKey<int> language{QStringLiteral("File/Lang"), 2}; // 1 English, 2 Chinese
inline const SettingKey<QString> barcodeMark{QStringLiteral("File/BarcodeMark"), QString()};
inline const SettingKey<QString> dateTimeMark{QStringLiteral("File/DTMark"), QString()};
inline const SettingKey<QString> dateTimeFormat{QStringLiteral("File/DTFormat"),
                                                QStringLiteral("yyyy-MM-dd HH:mm:ss")};
inline const SettingKey<int> saveDelayMs{QStringLiteral("File/Delay"), 0};
// The longest delay between a trigger and its snapshot; a longer one would
// hold every later trigger for as long (2147483647 ms: 24.8 days).
inline constexpr int longestSaveDelayMs = 60000;
inline const SettingKey<double> zoom{QStringLiteral("File/Zoom"), 1}; // written only
inline const SettingKey<QString> snapshotFolder{QStringLiteral("File/Path"), QStringLiteral(".")};
inline const SettingKey<int> snapshotType{QStringLiteral("File/Type"), 1}; // 0 BMP, 1 JPEG, 2 PNG
inline const SettingKey<int> snapshotQuality{QStringLiteral("File/Quality"), 75};
inline const SettingKey<bool> freezeImage{QStringLiteral("File/FreezeImage"), false};
inline const SettingKey<bool> saveCaptured{QStringLiteral("File/SaveCaptured"), true};
inline const SettingKey<QString> gridCountsX{QStringLiteral("File/XCount"), QStringLiteral("5,3,5")};
inline const SettingKey<QString> gridCountsY{QStringLiteral("File/YCount"), QStringLiteral("2,2,2")};
inline const SettingKey<int> colour{QStringLiteral("File/Color"), 0}; // non-zero: colour frames
// Scene pixels in one millimetre of the pictures (of the stitched picture when
// calibrated); 0 or less: not known, labels measure in pixels.
inline const SettingKey<double> pixelsPerMm{QStringLiteral("File/PixelsPerMM"), 0};
// What the labels show once the scale is known: 0 pixels, 1 millimetres, 2 both.
inline const SettingKey<int> labelUnits{QStringLiteral("File/LabelUnits"), 2};
// Inner corners of the chessboard every camera sees at least, across and
// down; 0 until the operator has been asked.
inline const SettingKey<int> boardCornersAcross{QStringLiteral("File/BoardCornersX"), 0};
inline const SettingKey<int> boardCornersDown{QStringLiteral("File/BoardCornersY"), 0};
// The identity board Find Corners looks for and the calibration tool prints:
// squares across and down, a square's and a marker's side in millimetres, and
// the name of its marker dictionary (OpenCV's, as "DICT_5X5_250").
inline const SettingKey<int> boardSquaresAcross{QStringLiteral("File/BoardSquaresX"), 24};
inline const SettingKey<int> boardSquaresDown{QStringLiteral("File/BoardSquaresY"), 10};
inline const SettingKey<double> boardSquareMm{QStringLiteral("File/BoardSquareMM"), 15};
inline const SettingKey<double> boardMarkerMm{QStringLiteral("File/BoardMarkerMM"), 11};
inline const SettingKey<QString> boardDictionary{QStringLiteral("File/BoardDictionary"), QStringLiteral("DICT_5X5_250")};
// The main window's size, place and maximised state at the last close; none at first.
inline const SettingKey<QByteArray> windowGeometry{QStringLiteral("File/WindowGeometry"), QByteArray()};
// The operator's instruments, as last left: the clipping highlight, the
// histogram dock and whether its counts are drawn on a logarithmic scale.
inline const SettingKey<bool> highlightClipping{QStringLiteral("File/HighlightClipping"), false};
inline const SettingKey<bool> histogramShown{QStringLiteral("File/Histogram"), false};
inline const SettingKey<bool> histogramLogarithmic{QStringLiteral("File/HistogramLog"), false};

// [Pos]: a slot's picture position in the scene, by default (slot, slot).
SettingKey<double> pictureX(int slot);
SettingKey<double> pictureY(int slot);

} // namespace Keys

// A missing key, or one whose text does not convert, reads as the key's
// fallback or as the type's zero, as QVariant converts.
template <typename T, typename Stored>
T readSetting(const QSettings& store, const SettingKey<T, Stored>& key)
{
    return store.value(key.name, QVariant::fromValue(key.fallback)).template value<T>();
}

// The type of a value written to a key of type T, taken from the key alone so
// that a value of another type converts to T first.
template <typename T>
using SettingValue = typename std::common_type<T>::type;

// Written as the key's stored type: a value of another type converts first.
template <typename T, typename Stored>
void writeSetting(QSettings& store, const SettingKey<T, Stored>& key, const SettingValue<T>& value)
{
    store.setValue(key.name, QVariant::fromValue(Stored(value)));
}

template <typename T, typename Stored>
void removeSetting(QSettings& store, const SettingKey<T, Stored>& key)
{
    store.remove(key.name);
}
