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

    template <typename T, typename Stored>
    T read(const SettingKey<T, Stored>& key) const
    {
        return readSetting(settings, key);
    }

    // The file follows when the store is next flushed.
    template <typename T, typename Stored>
    void write(const SettingKey<T, Stored>& key, const SettingValue<T>& value)
    {
        writeSetting(settings, key, value);
    }

    // Written and flushed to the file at once.
    template <typename T, typename Stored>
    void store(const SettingKey<T, Stored>& key, const SettingValue<T>& value)
    {
        writeSetting(settings, key, value);
        settings.sync();
    }

private:
    QSettings& settings;
};
