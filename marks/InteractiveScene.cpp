#include "InteractiveScene.h"

#include "CoordinatesMark.h"
#include "ItemType.h"
#include "Mark.h"
#include "MarkFile.h"
#include "TextMark.h"

#include "Prompt.h"

#include <QDebug>
#include <QFile>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QLineF>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>

namespace {

constexpr QGraphicsItem::GraphicsItemFlags draggable =
    QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemSendsGeometryChanges;

// A press closer than this to a corner mark grabs it.
constexpr double grabDistance = 100.0;

} // namespace

InteractiveScene::InteractiveScene(QObject* parent, int deleteEnabled)
    : QGraphicsScene(nullptr), deleteEnabled(deleteEnabled)
{
    setParent(parent);
    // Several marks span the whole scene, and the text overlays measure
    // themselves while painting: an index would go stale as the scene grows.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    qRegisterMetaType<Mark*>("Mark*");
}

InteractiveScene::~InteractiveScene()
{
    // The marks ask the scene for its size while they are taken out of it,
    // which must happen while the scene is still whole.
    markList.clear();
    pending = nullptr;
    grabbed = nullptr;
    barcodeOverlay = nullptr;
    dateTimeOverlay = nullptr;
    clear();
}

QSizeF InteractiveScene::markArea() const
{
    if (measuring)
        return lastArea;
    measuring = true;
    // The far edges rather than the size: a picture dragged left of the origin
    // must not make the marks' areas, and with them the scene, grow on each look.
    const QRectF rect = sceneRect();
    lastArea = QSizeF(std::max(0.0, rect.right()), std::max(0.0, rect.bottom()));
    measuring = false;
    return lastArea;
}

void InteractiveScene::setItemType(int type)
{
    mode = type;
    switch (type) {
    case ItemType::Coordinates:
        if (!pending) {
            pending = new CoordinatesMark(this);
            pending->setZValue(1000);
            addItem(pending);
        }
        break;
    case ItemType::Barcode:
        if (!barcodeOverlay)
            barcodeOverlay = newOverlay();
        barcodeOverlay->itemType = ItemType::Barcode;
        barcodeOverlay->showBarcode = true;
        barcodeOverlay->barcode.clear();
        typedBarcode.clear();
        break;
    case ItemType::DateTime:
        if (!dateTimeOverlay)
            dateTimeOverlay = newOverlay();
        dateTimeOverlay->itemType = ItemType::DateTime;
        dateTimeOverlay->dateTimeFormat = timeFormat;
        dateTimeOverlay->showDateTime = true;
        break;
    default:
        break;
    }
}

TextMark* InteractiveScene::newOverlay()
{
    auto* overlay = new TextMark(this);
    overlay->setFlags(draggable);
    addItem(overlay);
    return overlay;
}

void InteractiveScene::deleteMark(Mark* mark)
{
    emit markDeleted(mark);
    markList.removeOne(mark);
    if (grabbed == mark)
        grabbed = nullptr;
    if (pending == mark)
        pending = nullptr;
    if (barcodeOverlay == mark)
        barcodeOverlay = nullptr;
    if (dateTimeOverlay == mark)
        dateTimeOverlay = nullptr;
    removeItem(mark);
    delete mark;
}

void InteractiveScene::clearMarks()
{
    if (pending) {
        Prompt::warning(qobject_cast<QWidget*>(parent()), tr("Warning"),
                        tr("Please finish the current action first."));
        return;
    }
    while (!markList.isEmpty())
        deleteMark(markList.first());
    grabbed = nullptr;
    const QSizeF area = markArea();
    update(0, 0, area.width(), area.height());
    if (dateTimeOverlay)
        deleteMark(dateTimeOverlay);
    if (barcodeOverlay)
        deleteMark(barcodeOverlay);
}

void InteractiveScene::removeCoordinatesMark(CoordinatesMark* mark)
{
    for (Mark* each : qAsConst(markList)) {
        if (each == mark && dynamic_cast<CoordinatesMark*>(each)) {
            deleteMark(each);
            return;
        }
    }
}

void InteractiveScene::cancelPendingCorner()
{
    if (pending)
        deleteMark(pending);
    if (mode == ItemType::Coordinates)
        mode = ItemType::Idle;
}

bool InteractiveScene::saveMarks(int index)
{
    if (items().isEmpty())
        return false;
    // Written aside and put in place whole, so that a failed write keeps the old file.
    QSaveFile file(MarkFile::path(index));
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!MarkFile::write(file, markList)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void InteractiveScene::loadMarks(int index)
{
    if (items().isEmpty())
        return;
    clearMarks();
    QFile file(MarkFile::path(index));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    addMarksFrom(file);
}

void InteractiveScene::addMarksFrom(QIODevice& device)
{
    for (const QString& line : MarkFile::readLines(device)) {
        std::unique_ptr<Mark> mark = MarkFile::markFromLine(line, this);
        if (!mark)
            continue;
        if (auto* corner = dynamic_cast<CoordinatesMark*>(mark.get()))
            emit finished(corner->point().x(), corner->point().y(), ItemType::Coordinates, corner);
        markList.append(mark.get());
        addItem(mark.release());
    }
}

void InteractiveScene::restoreBarcodeMark(const QString& line)
{
    if (barcodeOverlay || line.isEmpty())
        return;
    std::unique_ptr<TextMark> overlay = TextMark::fromLine(line, this);
    if (!overlay)
        return;
    overlay->setFlags(draggable);
    barcodeOverlay = overlay.release();
    addItem(barcodeOverlay);
}

void InteractiveScene::restoreDateTimeMark(const QString& line)
{
    if (!dateTimeOverlay && !line.isEmpty()) {
        std::unique_ptr<TextMark> overlay = TextMark::fromLine(line, this);
        if (overlay) {
            overlay->setFlags(draggable);
            overlay->itemType = ItemType::DateTime;
            dateTimeOverlay = overlay.release();
            addItem(dateTimeOverlay);
        }
    }
    if (dateTimeOverlay)
        dateTimeOverlay->dateTimeFormat = timeFormat;
}

void InteractiveScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (items().isEmpty())
        return;
    if (event->button() == Qt::RightButton) {
        if (pending)
            deleteMark(pending);
        grabbed = nullptr;
        return;
    }
    switch (mode) {
    case ItemType::Idle:
        grabCornersNear(event->buttonDownScenePos(event->button()));
        break;
    case ItemType::Coordinates:
        placePendingCorner(event);
        break;
    case ItemType::Barcode:
        placeOverlay(barcodeOverlay, event);
        break;
    case ItemType::DateTime:
        placeOverlay(dateTimeOverlay, event);
        break;
    default:
        break;
    }
    QGraphicsScene::mousePressEvent(event);
}

void InteractiveScene::grabCornersNear(QPointF at)
{
    for (Mark* mark : qAsConst(markList)) {
        mark->setSelected(false);
        mark->setFlags({});
        const auto* corner = dynamic_cast<const CoordinatesMark*>(mark);
        // A hidden corner is out of the operator's reach until it is shown again.
        if (corner && mark->isVisible() && mark->itemType == ItemType::Coordinates
            && QLineF(corner->point(), at).length() < grabDistance) {
            mark->setFlags(draggable);
            mark->setSelected(true);
            grabbed = mark;
        }
        qDebug() << mark->toolTip() << "selected" << mark->isSelected();
    }
}

void InteractiveScene::placePendingCorner(QGraphicsSceneMouseEvent* event)
{
    if (!pending)
        return;
    CoordinatesMark* corner = pending;
    corner->placePoint(event);
    corner->setZValue(1000);
    corner->setFlags(draggable);
    corner->setSelected(false);
    markList.append(corner);
    // Idle before telling anyone, so that a receiver may arm the next corner at once.
    pending = nullptr;
    mode = ItemType::Idle;
    emit finished(corner->point().x(), corner->point().y(), ItemType::Coordinates, corner);
}

void InteractiveScene::placeOverlay(TextMark* overlay, QGraphicsSceneMouseEvent* event)
{
    if (!overlay)
        return;
    overlay->placePoint(event);
    mode = ItemType::Idle;
    emit finished(overlay->anchor().x(), overlay->anchor().y(), overlay->itemType, overlay);
}

void InteractiveScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (pending) {
        pending->trackPoint(event);
        return;
    }
    if (grabbed && (event->buttons() & Qt::LeftButton)) {
        grabbed->trackPoint(event);
        return;
    }
    QGraphicsScene::mouseMoveEvent(event);
}

void InteractiveScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
}

void InteractiveScene::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && (deleteEnabled & 1))
        deleteSelectedMark();
    if (mode != ItemType::Idle)
        return;
    if (grabbed) {
        nudgeGrabbedMark(event->key());
        update();
    }
    if (barcodeOverlay) {
        typeBarcode(event);
        update();
    }
}

void InteractiveScene::deleteSelectedMark()
{
    const auto selected = std::find_if(markList.cbegin(), markList.cend(),
                                       [](const Mark* mark) { return mark->isSelected(); });
    if (selected != markList.cend())
        deleteMark(*selected);
}

void InteractiveScene::nudgeGrabbedMark(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_A:
        grabbed->nudge(-1, 0);
        break;
    case Qt::Key_Right:
    case Qt::Key_D:
        grabbed->nudge(1, 0);
        break;
    case Qt::Key_Up:
    case Qt::Key_W:
        grabbed->nudge(0, -1);
        break;
    case Qt::Key_Down:
    case Qt::Key_S:
        grabbed->nudge(0, 1);
        break;
    default:
        break;
    }
}

void InteractiveScene::typeBarcode(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QString code = typedBarcode;
        typedBarcode.clear();
        barcodeOverlay->barcode = code;
        qDebug() << "scanned" << code;
        emit scanned(code);
        return;
    }
    case Qt::Key_Backspace:
        typedBarcode.chop(1);
        break;
    default:
        // Keys without a visible character (Escape, Tab, Delete) would put
        // invisible characters into the barcode and the snapshot's file name.
        for (const QChar c : event->text()) {
            if (c.isPrint())
                typedBarcode += c;
        }
        break;
    }
    barcodeOverlay->barcode = typedBarcode;
}
