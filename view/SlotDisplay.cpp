#include "SlotDisplay.h"

SlotDisplay::SlotDisplay()
    : images(FramePool::create())
{
}

void SlotDisplay::setPlan(std::shared_ptr<const DisplayPlan> plan)
{
    std::lock_guard<std::mutex> guard(lock);
    current = std::move(plan);
}

std::shared_ptr<const DisplayPlan> SlotDisplay::plan() const
{
    std::lock_guard<std::mutex> guard(lock);
    return current;
}

void SlotDisplay::prepare(CapturedFrame& frame)
{
    const std::shared_ptr<const DisplayPlan> plan = this->plan();
    if (!plan || frame.raw.isNull() || frame.raw.size() != plan->frameSize())
        return;
    if (plan->region().isEmpty()) {
        frame.shownPicture = plan->pictureSize();
        return;
    }
    QImage shown = images->image(plan->outputSize(), QImage::Format_RGB32);
    if (!plan->render(frame.raw, shown))
        return;
    onScreen.apply(shown, frame.raw.format() == QImage::Format_RGB888);
    frame.shown = std::move(shown);
    frame.shownRegion = plan->region();
    frame.shownPicture = plan->pictureSize();
}
