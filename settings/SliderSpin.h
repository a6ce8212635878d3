// A spin box beside a slider for an exact value: it shows, in the library's
// units, what the slider's position stands for; a value typed or stepped in
// moves the slider to the nearest position, which sends it as moving the
// slider does, and the spin box then shows what that position stands for.
#pragma once

#include "CameraParameter.h"

class QAbstractSlider;
class QDoubleSpinBox;
class QObject;

namespace SliderSpin {

// `steps` must outlive both controls; its units may change, after which
// followSteps() is called.
void pair(QAbstractSlider* slider, QDoubleSpinBox* spin, const SliderSteps* steps, QObject* context);

// Takes over the slider's range and the steps' units, and shows the slider's position.
void followSteps(const QAbstractSlider* slider, QDoubleSpinBox* spin, const SliderSteps& steps);

// The slider position nearest a value in library units, within the slider.
int positionOf(const QAbstractSlider* slider, double value, const SliderSteps& steps);

} // namespace SliderSpin
