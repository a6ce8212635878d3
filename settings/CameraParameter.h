// One camera parameter of the Sensor tab: the control that shows it, the label
// beside it, the camera library's get and set, and how a slider position
// stands for the library's value. The tab keeps one table of them.
#pragma once

#include "korvid2.h"

#include <QString>

#include <functional>
#include <type_traits>

class QAbstractButton;
class QAbstractSlider;
class QLabel;

// The library takes `units` of its own per `steps` slider positions: gamma
// 1 per 100, the frame delay 100 per 1.
struct SliderSteps
{
    double units = 1;
    double steps = 1;
};

// The library's get and set of one parameter, with its value as a double
// whatever its C type.
struct LibraryAccess
{
    std::function<bool(int device, double* value)> get;
    // Empty where the control has a handler of its own.
    std::function<void(int device, double value)> set;
    // A double in the library, shown with its fractions.
    bool real = false;

    template <typename T>
    static LibraryAccess of(int (*get)(int, T*), int (*set)(int, T));
    template <typename T>
    static LibraryAccess readOnly(int (*get)(int, T*));
};

struct CameraParameter
{
    // What the label shows: the library's value, the same but only as read
    // from the camera, or the slider's position.
    enum class Label { Value, ValueWhenRead, Position };

    QAbstractSlider* slider = nullptr; // a slider, or
    QAbstractButton* checkBox = nullptr; // a check box
    QLabel* label = nullptr;
    LibraryAccess library;
    const SliderSteps* steps = nullptr;
    Label labelShows = Label::Value;
    // Shows a value read from the camera in place of the plain showing.
    std::function<void(double value)> show;

    static CameraParameter ofSlider(QAbstractSlider* slider, QLabel* label, LibraryAccess library,
                                    const SliderSteps& steps, Label labelShows = Label::Value);
    static CameraParameter ofCheckBox(QAbstractButton* box, LibraryAccess library,
                                      std::function<void(double value)> show = {});

    // Camera to control; false when the library gave no value. A control
    // that moves on the way sends its own value back through its handler.
    bool read(int device) const;
    // Shows a value as read from the camera.
    void display(double value) const;
    // Control to camera: what the slider's position stands for, on the label
    // and, where there is a device (0 or more), to the library.
    void sendPosition(int position, int device) const;
    void sendChecked(bool checked, int device) const;

    // Slider position of a library value, `unit` library units per step,
    // truncated and kept within the slider.
    static int sliderPosition(const QAbstractSlider* slider, double value, double unit);
    static QString realText(double value);

private:
    QString valueText(double value) const;
};

template <typename T>
LibraryAccess LibraryAccess::of(int (*get)(int, T*), int (*set)(int, T))
{
    LibraryAccess access = readOnly(get);
    access.set = [set](int device, double value) {
        if constexpr (std::is_same_v<T, bool>)
            set(device, value != 0);
        else
            set(device, static_cast<T>(value));
    };
    return access;
}

template <typename T>
LibraryAccess LibraryAccess::readOnly(int (*get)(int, T*))
{
    LibraryAccess access;
    access.get = [get](int device, double* value) {
        T read{};
        if (get(device, &read) != KORVID2_OK)
            return false;
        *value = static_cast<double>(read);
        return true;
    };
    access.real = std::is_floating_point_v<T>;
    return access;
}
