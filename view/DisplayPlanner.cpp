#include "DisplayPlanner.h"

#include "CameraPicture.h"

#include <QGraphicsView>

#include <cmath>

bool DisplayPlanner::Requested::operator==(const Requested& other) const
{
    return valid == other.valid && rectified == other.rectified && generation == other.generation
           && frame == other.frame && crop == other.crop && region == other.region && scale == other.scale;
}

DisplayPlanner::DisplayPlanner(QObject* parent)
    : QObject(parent)
{
    // One builder keeps the plans of a slot in the order they were asked for.
    builders.setMaxThreadCount(1);
}

DisplayPlanner::~DisplayPlanner() { builders.waitForDone(); }

void DisplayPlanner::request(int slot, const Source& source, const DisplayRequest& wanted, const QImage& current)
{
    if (slot < 0 || slot >= maxSlots)
        return;
    const Requested asked{true,         source.rectified, source.generation, source.frame,
                          source.crop,  wanted.region,    wanted.scale};
    if (asked == last[slot])
        return;
    last[slot] = asked;
    const quint64 ticket = ++newest[slot];
    builders.start([this, slot, source, wanted, current, ticket] {
        // A newer request for the slot makes this one pointless.
        if (newest[slot] != ticket)
            return;
        auto plan = source.rectified
                        ? DisplayPlan::rectifying(source.sources ? *source.sources : SourceTable(), source.crop, wanted)
                        : DisplayPlan::direct(source.frame, wanted);
        displays[slot].setPlan(plan);
        CapturedFrame remake;
        remake.raw = current;
        displays[slot].prepare(remake);
        if (!remake.shown.isNull())
            emit remade(slot, current, remake.shown, remake.shownRegion, remake.shownPicture);
    });
}

DisplayRequest DisplayPlanner::visiblePart(const QGraphicsView& view, const CameraPicture& picture)
{
    // A view not on screen yet has no say in what it will show: all of it.
    const QRectF seen = view.mapToScene(view.viewport()->rect()).boundingRect();
    const QRectF inPicture = view.viewport()->isVisible()
                                 ? picture.mapFromScene(seen).boundingRect() & picture.boundingRect()
                                 : picture.boundingRect();
    DisplayRequest wanted;
    if (!inPicture.isEmpty()) {
        const int left = int(std::floor(inPicture.left()));
        const int top = int(std::floor(inPicture.top()));
        const int right = int(std::ceil(inPicture.right()));
        const int bottom = int(std::ceil(inPicture.bottom()));
        wanted.region = QRect(left, top, right - left, bottom - top);
    }
    const QTransform transform = view.transform() * picture.sceneTransform();
    wanted.scale = std::sqrt(std::abs(transform.determinant()));
    return wanted;
}
