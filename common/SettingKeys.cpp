#include "SettingKeys.h"

namespace Keys {

SettingKey<QString> cameraSerial(int slot) { return {QStringLiteral("Camera/Cam%1").arg(slot), QString()}; }

SettingKey<int> linkShare(int slot) { return {QStringLiteral("Camera/LinkShare%1").arg(slot), -1}; }

SettingKey<double> pictureX(int slot) { return {QStringLiteral("Pos/X%1").arg(slot), double(slot)}; }

SettingKey<double> pictureY(int slot) { return {QStringLiteral("Pos/Y%1").arg(slot), double(slot)}; }

} // namespace Keys
