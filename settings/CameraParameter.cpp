#include "CameraParameter.h"

#include "Truncation.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLabel>

#include <cmath>

CameraParameter CameraParameter::ofSlider(QAbstractSlider* slider, QLabel* label, LibraryAccess library,
                                          const SliderSteps& steps, Label labelShows)
{
    CameraParameter parameter;
    parameter.slider = slider;
    parameter.label = label;
    parameter.library = std::move(library);
    parameter.steps = &steps;
    parameter.labelShows = labelShows;
    return parameter;
}

CameraParameter CameraParameter::ofCheckBox(QAbstractButton* box, LibraryAccess library,
                                            std::function<void(double value)> show)
{
    CameraParameter parameter;
    parameter.checkBox = box;
    parameter.library = std::move(library);
    parameter.show = std::move(show);
    return parameter;
}

bool CameraParameter::read(int device) const
{
    double value = 0;
    if (!library.get(device, &value))
        return false;
    display(value);
    return true;
}

void CameraParameter::display(double value) const
{
    if (show) {
        show(value);
        return;
    }
    if (checkBox) {
        checkBox->setChecked(value != 0);
        return;
    }
    slider->setValue(sliderPosition(slider, value, steps->units / steps->steps));
    if (!label)
        return;
    // The label shows what was read, also where the slider cannot show it exactly.
    if (labelShows == Label::Position)
        label->setText(QString::number(truncateToInt(value * steps->steps / steps->units)));
    else
        label->setText(valueText(value));
}

void CameraParameter::sendPosition(int position, int device) const
{
    double value = position * steps->units / steps->steps;
    if (!library.real)
        value = truncateToInt(value);
    if (label && labelShows == Label::Value)
        label->setText(valueText(value));
    else if (label && labelShows == Label::Position)
        label->setText(QString::number(position));
    if (device >= 0 && library.set)
        library.set(device, value);
}

void CameraParameter::sendChecked(bool checked, int device) const
{
    if (device >= 0 && library.set)
        library.set(device, checked ? 1 : 0);
}

// The tolerance keeps 1.15 at 115 although 1.15 * 100 is 114.999...
int CameraParameter::sliderPosition(const QAbstractSlider* slider, double value, double unit)
{
    const double steps = std::floor(value / unit + 1e-9);
    if (!(steps >= slider->minimum()))
        return slider->minimum();
    if (steps > slider->maximum())
        return slider->maximum();
    return static_cast<int>(steps);
}

QString CameraParameter::realText(double value) { return QString::number(value, 'g', 6); }

QString CameraParameter::valueText(double value) const
{
    return library.real ? realText(value) : QString::number(truncateToInt(value));
}
