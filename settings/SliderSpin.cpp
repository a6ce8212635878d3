#include "SliderSpin.h"

#include <QAbstractSlider>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

double unitOf(const SliderSteps& steps) { return steps.units / steps.steps; }

// A greyed slider (an automatic mode at work) greys its spin box.
class EnabledFollower : public QObject
{
public:
    explicit EnabledFollower(QDoubleSpinBox* spin)
        : QObject(spin), spin(spin)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            spin->setEnabled(static_cast<QWidget*>(watched)->isEnabled());
        return false;
    }

private:
    QDoubleSpinBox* spin;
};

void show(const QAbstractSlider* slider, QDoubleSpinBox* spin, const SliderSteps& steps)
{
    const QSignalBlocker blocker(spin);
    spin->setValue(slider->value() * unitOf(steps));
}

} // namespace

namespace SliderSpin {

void pair(QAbstractSlider* slider, QDoubleSpinBox* spin, const SliderSteps* steps, QObject* context)
{
    followSteps(slider, spin, *steps);
    QObject::connect(slider, &QAbstractSlider::valueChanged, context, [slider, spin, steps] {
        show(slider, spin, *steps);
    });
    QObject::connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged), context,
                     [slider, spin, steps](double value) {
                         slider->setValue(positionOf(slider, value, *steps));
                         show(slider, spin, *steps);
                     });
    slider->installEventFilter(new EnabledFollower(spin));
    spin->setEnabled(slider->isEnabled());
}

void followSteps(const QAbstractSlider* slider, QDoubleSpinBox* spin, const SliderSteps& steps)
{
    const double unit = unitOf(steps);
    const QSignalBlocker blocker(spin);
    spin->setRange(slider->minimum() * unit, slider->maximum() * unit);
    spin->setSingleStep(slider->singleStep() * unit);
    spin->setValue(slider->value() * unit);
}

int positionOf(const QAbstractSlider* slider, double value, const SliderSteps& steps)
{
    const double position = std::round(value / unitOf(steps));
    if (!(position >= slider->minimum()))
        return slider->minimum();
    return static_cast<int>(std::min<double>(position, slider->maximum()));
}

} // namespace SliderSpin
