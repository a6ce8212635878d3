#include "LivePictures.h"

#include "CameraPicture.h"
#include "Stitching.h"

#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>

#include <algorithm>
#include <utility>

LivePictures::LivePictures(QGraphicsScene& scene, QGraphicsView& view, Stitching& stitching, QObject* parent)
    : QObject(parent)
    , scene(scene)
    , view(view)
    , stitching(stitching)
    , viewport(view.viewport())
{
    planTimer.setSingleShot(true);
    connect(&planTimer, &QTimer::timeout, this, &LivePictures::requestPlans);
    connect(&planner, &DisplayPlanner::remade, this, &LivePictures::showRemade);
    view.viewport()->installEventFilter(this);
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, &LivePictures::viewChanged);
    connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, &LivePictures::viewChanged);
}

CameraPicture* LivePictures::picture(int slot) const
{
    return slot >= 0 && slot < maxSlots ? pictures[slot] : nullptr;
}

bool LivePictures::hasPictures() const
{
    return std::any_of(pictures.cbegin(), pictures.cend(), [](const CameraPicture* shown) { return shown; });
}

void LivePictures::present(CameraPicture& picture, const CapturedFrame& frame)
{
    if (!frozen)
        return show(picture, frame);
    newest[picture.slot()] = frame.raw;
    tellTrigger(picture.slot(), frame);
}

void LivePictures::tellTrigger(int slot, const CapturedFrame& frame)
{
    if (frame.trigger != 0)
        emit frameTaken(slot, frame.trigger, frame.raw);
}

void LivePictures::setFrozen(bool on)
{
    frozen = on;
    // The newest frame kept while frozen must not hold up the next one.
    for (int slot = 0; slot < maxSlots; ++slot)
        display(slot).setFramesKept(on ? 1 : 0);
    if (!on)
        newest.fill(QImage());
}

void LivePictures::showNewest()
{
    for (int slot = 0; slot < maxSlots; ++slot) {
        if (pictures[slot] && !newest[slot].isNull())
            show(*pictures[slot], CapturedFrame{slot, newest[slot], 0, {}, {}, {}});
    }
}

CameraPicture* LivePictures::pictureAt(const QPointF& scenePoint) const
{
    CameraPicture* under = nullptr;
    for (CameraPicture* item : pictures) {
        if (item && item->sceneBoundingRect().contains(scenePoint))
            under = item;
    }
    return under;
}

void LivePictures::setFlags(QGraphicsItem::GraphicsItemFlags flags)
{
    for (CameraPicture* item : pictures) {
        if (item)
            item->setFlags(flags);
    }
}

CameraPicture* LivePictures::create(const CapturedFrame& first, QPointF position)
{
    const int slot = first.slot;
    if (slot < 0 || slot >= maxSlots || pictures[slot])
        return picture(slot);
    auto* created = new CameraPicture(slot, pictureSizeFor(slot, first.raw.size()));
    pictures[slot] = created;
    scene.addItem(created);
    created->setPos(position);
    connect(created, &CameraPicture::xChanged, this, &LivePictures::viewChanged);
    connect(created, &CameraPicture::yChanged, this, &LivePictures::viewChanged);
    created->setSource(first.raw);
    return created;
}

void LivePictures::setLive(int slot, bool live)
{
    constexpr qreal fadedOpacity = 0.35;
    if (CameraPicture* shown = picture(slot))
        shown->setOpacity(live ? 1.0 : fadedOpacity);
}

void LivePictures::show(CameraPicture& picture, const CapturedFrame& frame)
{
    tellTrigger(picture.slot(), frame);
    const QSize size = pictureSizeFor(picture.slot(), frame.raw.size());
    if (size != picture.pictureSize()) {
        picture.setPictureSize(size);
        requestPlan(picture.slot());
    }
    picture.setSource(frame.raw);
    if (frame.shownPicture == size) {
        if (!frame.shown.isNull())
            picture.show(frame.shown, frame.shownRegion);
        return;
    }
    // Not made on the capture side with a plan for this picture (its first
    // frame, or a new geometry): made here, once, after the plan for it is in
    // effect if it is not yet, so that a picture never goes blank.
    CapturedFrame remade = frame;
    planner.display(picture.slot()).prepare(remade);
    if (remade.shownPicture != size) {
        requestPlan(picture.slot());
        planner.waitForDone();
        planner.display(picture.slot()).prepare(remade);
    }
    if (!remade.shown.isNull() && remade.shownPicture == size)
        picture.show(remade.shown, remade.shownRegion);
}

void LivePictures::setCalibrated(bool on)
{
    calibrated = on;
    remakeShown();
}

void LivePictures::setHighlightClipping(bool on)
{
    for (int slot = 0; slot < maxSlots; ++slot)
        planner.display(slot).instruments().setHighlightClipping(on);
    remakeShown();
}

void LivePictures::setCounting(bool on)
{
    for (int slot = 0; slot < maxSlots; ++slot)
        planner.display(slot).instruments().setCounting(on);
}

Histogram LivePictures::histogram(int slot) const
{
    return slot >= 0 && slot < maxSlots ? planner.display(slot).instruments().histogram() : Histogram();
}

PixelReading LivePictures::pixelAt(QPointF scenePoint)
{
    for (QGraphicsItem* item : scene.items(scenePoint)) {
        auto* shown = qgraphicsitem_cast<CameraPicture*>(item);
        if (!shown)
            continue;
        const int slot = shown->slot();
        const QImage frame = shown->source();
        const QPointF point = shown->mapFromScene(scenePoint);
        if (shown->pictureSize() == frame.size() && !(calibrated && stitching.canRectify(slot, frame.size())))
            return PixelReadout::direct(slot, frame, point);
        if (calibrated && stitching.canRectify(slot, frame.size()) && shown->pictureSize() == stitching.cropRect(slot).size())
            return PixelReadout::rectified(slot, frame, point, *stitching.sources(slot), stitching.cropRect(slot));
        return PixelReading();
    }
    return PixelReading();
}

void LivePictures::remakeShown()
{
    for (CameraPicture* shown : pictures) {
        if (shown)
            show(*shown, CapturedFrame{shown->slot(), shown->source(), 0, {}, {}, {}});
    }
}

void LivePictures::showRemade(int slot, const QImage& frame, const QImage& shown, const QRect& region,
                              const QSize& size)
{
    CameraPicture* remade = picture(slot);
    if (remade && remade->source().cacheKey() == frame.cacheKey() && remade->pictureSize() == size)
        remade->show(shown, region);
}

QSize LivePictures::pictureSizeFor(int slot, QSize frameSize)
{
    return calibrated && stitching.canRectify(slot, frameSize) ? stitching.cropRect(slot).size() : frameSize;
}

DisplayPlanner::Source LivePictures::sourceFor(int slot, QSize frameSize)
{
    DisplayPlanner::Source source;
    source.frame = frameSize;
    source.rectified = calibrated && stitching.canRectify(slot, frameSize);
    if (source.rectified) {
        source.sources = stitching.sources(slot);
        source.crop = stitching.cropRect(slot);
        source.generation = stitching.generation();
    }
    return source;
}

void LivePictures::requestPlan(int slot)
{
    CameraPicture* shown = picture(slot);
    if (!shown || shown->source().isNull())
        return;
    planner.request(slot, sourceFor(slot, shown->source().size()), DisplayPlanner::visiblePart(view, *shown),
                    shown->source());
}

void LivePictures::requestPlans()
{
    for (int slot = 0; slot < maxSlots; ++slot)
        requestPlan(slot);
}

std::shared_ptr<const DisplayPlan> LivePictures::fullPlan(const CameraPicture& shown)
{
    const QSize frameSize = shown.source().size();
    const int slot = shown.slot();
    if (calibrated && stitching.canRectify(slot, frameSize))
        return stitching.fullPlan(slot, frameSize);
    if (!directFull[slot] || directFull[slot]->frameSize() != frameSize)
        directFull[slot] = DisplayPlan::direct(frameSize, {QRect(QPoint(0, 0), frameSize), 1});
    return directFull[slot];
}

QImage LivePictures::fullResolution(const CameraPicture& shown)
{
    QImage full;
    return fullPlan(shown)->render(shown.source(), full) ? full : QImage();
}

void LivePictures::showFullResolution(bool on)
{
    for (CameraPicture* shown : pictures) {
        if (shown)
            shown->setFullResolution(on ? fullPlan(*shown) : nullptr, shown->source());
    }
}

bool LivePictures::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport && event->type() == QEvent::Resize)
        viewChanged();
    return QObject::eventFilter(watched, event);
}
