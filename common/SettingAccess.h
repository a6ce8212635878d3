// The settings file seen through its keys alone: what a piece is handed that
// reads and changes some settings but has no business with the store itself.
#pragma once

#include "SettingKeys.h"

class SettingAccess
{
public:
    explicit SettingAccess(QSettings& store)
        : settings(store)
    {
    }

    template <typename T>
    T read(const SettingKey<T>& key) const
    {
        return readSetting(settings, key);
    }

    // For the one key read with two fallbacks.
    template <typename T>
    T read(const SettingKey<T>& key, const T& fallback) const
    {
        return readSetting(settings, key, fallback);
    }

    // The file follows when the store is next flushed.
    template <typename T, typename V>
    void write(const SettingKey<T>& key, const V& value)
    {
        writeSetting(settings, key, value);
    }

    // Written and flushed to the file at once.
    template <typename T, typename V>
    void store(const SettingKey<T>& key, const V& value)
    {
        writeSetting(settings, key, value);
        settings.sync();
    }

private:
    QSettings& settings;
};
