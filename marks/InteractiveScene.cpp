#include "InteractiveScene.h"

#include "AddMarkCommand.h"
#include "CoordinatesMark.h"
#include "ItemType.h"
#include "LineMark.h"
#include "Mark.h"
#include "MarkCaption.h"
#include "MarkEditor.h"
#include "MarkFile.h"
#include "MeasureTool.h"
#include "RemoveMarksCommand.h"
#include "ReshapeMarkCommand.h"
#include "TextMark.h"

#include "FileWriting.h"
#include "Prompt.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLineF>
#include <QWidget>

#include <algorithm>

namespace {

constexpr QGraphicsItem::GraphicsItemFlags draggable =
    QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemSendsGeometryChanges;

// A press closer than this to a corner mark grabs it.
constexpr double grabDistance = 100.0;

// The step of a nudging key, scene pixels.
QPointF nudgeStep(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_A: return QPointF(-1, 0);
    case Qt::Key_Right:
    case Qt::Key_D: return QPointF(1, 0);
    case Qt::Key_Up:
    case Qt::Key_W: return QPointF(0, -1);
    case Qt::Key_Down:
    case Qt::Key_S: return QPointF(0, 1);
    default: return QPointF();
    }
}

} // namespace

InteractiveScene::InteractiveScene(QObject* parent, DeleteKey deleteKey)
    : QGraphicsScene(nullptr)
    , deleteKey(deleteKey)
    , tool(std::make_unique<MeasureTool>(*this, this))
    , editor(std::make_unique<MarkEditor>(*this))
{
    setParent(parent);
    // Several marks span the whole scene, and the text overlays measure
    // themselves while painting: an index would go stale as the scene grows.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    qRegisterMetaType<Mark*>("Mark*");
}

InteractiveScene::~InteractiveScene()
{
    // Nobody is told of marks deleted with the scene; the history's own
    // marks and the one being placed go while the scene is still whole.
    blockSignals(true);
    history.clear();
    tool->cancel();
    editor->deselect();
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
    if (type != ItemType::Idle)
        setMeasureTool(MeasureKind::None);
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
    editor->forget(mark);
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
    history.clear();
    tool->cancel();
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

bool InteractiveScene::saveMarks(int index, QString* error)
{
    if (items().isEmpty())
        return false;
    const QString path = MarkFile::path(index);
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    MarkFile::write(buffer, markList);
    const qint64 marksEnd = content.size();
    content += unreadLinesOf(index);
    const QString failed = FileWriting::save(path, content, true);
    if (!failed.isEmpty()) {
        FileWriting::logFailure(QStringLiteral("mark file"), path, failed);
        if (error)
            *error = failed;
        return false;
    }
    if (content.size() == marksEnd) {
        unread.reset();
    } else {
        const QFileInfo written(path);
        unread = UnreadLines{index, marksEnd, written.size(), written.lastModified()};
    }
    return true;
}

QByteArray InteractiveScene::unreadLinesOf(int index) const
{
    if (!unread || unread->index != index)
        return QByteArray();
    const QString path = MarkFile::path(index);
    const QFileInfo info(path);
    if (info.size() != unread->size || info.lastModified() != unread->modified)
        return QByteArray(); // replaced meanwhile: what was left unread is not there any more
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(unread->from))
        return QByteArray();
    return file.readAll();
}

int InteractiveScene::loadMarks(int index)
{
    if (items().isEmpty())
        return -1;
    clearMarks();
    return readMarkFile(index);
}

int InteractiveScene::restoreMarks(int index)
{
    if (!QFileInfo::exists(MarkFile::path(index)))
        return 0;
    return readMarkFile(index);
}

int InteractiveScene::readMarkFile(int index)
{
    unread.reset();
    QFile file(MarkFile::path(index));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const MarksAdded added = addMarksFrom(file);
    if (added.unreadFrom >= 0) {
        const QFileInfo info(file);
        unread = UnreadLines{index, added.unreadFrom, info.size(), info.lastModified()};
    }
    return added.count;
}

InteractiveScene::MarksAdded InteractiveScene::addMarksFrom(QIODevice& device)
{
    MarksAdded added;
    QString line;
    while (added.count < MarkFile::maxMarks && MarkFile::readLine(device, line)) {
        std::unique_ptr<Mark> mark = MarkFile::markFromLine(line, this);
        if (!mark)
            continue;
        if (auto* corner = dynamic_cast<CoordinatesMark*>(mark.get()))
            emit finished(corner->point().x(), corner->point().y(), ItemType::Coordinates, corner);
        markList.append(mark.get());
        addItem(mark.release());
        ++added.count;
    }
    if (!device.atEnd())
        added.unreadFrom = device.pos();
    return added;
}

int InteractiveScene::cornerCount() const
{
    return int(std::count_if(markList.cbegin(), markList.cend(), [](const Mark* mark) {
        return mark->itemType == ItemType::Coordinates && dynamic_cast<const CoordinatesMark*>(mark);
    }));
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
        tool->cancel();
        return;
    }
    if (tool->isActive()) {
        measurePress(event);
        return;
    }
    switch (mode) {
    case ItemType::Idle:
        if (editor->press(event->scenePos(), screenPixel(event), markWithCaptionAt(event))) {
            // A measurement mark taken in hand ends the grab of a corner.
            grabbed = nullptr;
            event->accept();
            return;
        }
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
    if (tool->isActive()) {
        tool->move(event->scenePos());
        showMeasurement(tool->placing());
        return;
    }
    if (pending) {
        pending->trackPoint(event);
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && editor->drag(event->scenePos()))
        return;
    if (grabbed && (event->buttons() & Qt::LeftButton)) {
        grabbed->trackPoint(event);
        return;
    }
    QGraphicsScene::mouseMoveEvent(event);
}

void InteractiveScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (tool->isActive()) {
        if (event->button() == Qt::LeftButton)
            addMeasured(tool->release(event->scenePos(), screenPixel(event)));
        return;
    }
    if (event->button() == Qt::LeftButton && editor->release())
        return;
    QGraphicsScene::mouseReleaseEvent(event);
}

void InteractiveScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (!tool->isActive()) {
        QGraphicsScene::mouseDoubleClickEvent(event);
        return;
    }
    if (tool->kind() == MeasureKind::Polygon && event->button() == Qt::LeftButton)
        addMeasured(tool->close());
    else
        measurePress(event);
}

bool InteractiveScene::event(QEvent* event)
{
    // Escape belongs to the tool while one is chosen, before any shortcut takes it.
    if (event->type() == QEvent::ShortcutOverride && tool->isActive()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QGraphicsScene::event(event);
}

void InteractiveScene::keyPressEvent(QKeyEvent* event)
{
    if (tool->isActive() && measureKey(event))
        return;
    if (event->key() == Qt::Key_Delete && deleteKey == DeleteKey::RemovesSelected)
        deleteSelectedMark();
    if (mode != ItemType::Idle)
        return;
    if (editor->selected()) {
        nudgeSelected(event->key());
    } else if (grabbed) {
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
    if (selected == markList.cend())
        return;
    if ((*selected)->isEditable())
        history.push(new RemoveMarksCommand(*this, {*selected}, QStringLiteral("Delete")));
    else
        deleteMark(*selected);
}

void InteractiveScene::nudgeGrabbedMark(int key)
{
    const QPointF step = nudgeStep(key);
    if (!step.isNull())
        grabbed->nudge(step.x(), step.y());
}

void InteractiveScene::nudgeSelected(int key)
{
    const QPointF step = nudgeStep(key);
    if (step.isNull())
        return;
    Mark* mark = editor->selected();
    const QVector<QPointF> before = mark->definingPoints();
    mark->nudge(step.x(), step.y());
    history.push(new ReshapeMarkCommand(*this, mark, before, mark->definingPoints(),
                                        ReshapeMarkCommand::Kind::Nudge));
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
    default: {
        // Keys without a visible character (Escape, Tab, Delete) would put
        // invisible characters into the barcode and the snapshot's file name;
        // a modifier alone (the Ctrl of Ctrl+W) must leave the shown code as it is.
        QString typed;
        for (const QChar c : event->text()) {
            if (c.isPrint())
                typed += c;
        }
        if (typed.isEmpty())
            return;
        typedBarcode += typed;
        break;
    }
    }
    barcodeOverlay->barcode = typedBarcode;
}

// ---- measuring ------------------------------------------------------------

void InteractiveScene::setMeasureTool(MeasureKind kind)
{
    if (kind == tool->kind())
        return;
    tool->choose(kind);
    if (kind != MeasureKind::None) {
        if (pending)
            deleteMark(pending);
        mode = ItemType::Idle;
        editor->deselect();
    }
    showCrossHair(kind != MeasureKind::None);
    emit measureToolChanged(int(kind));
}

MeasureKind InteractiveScene::measureTool() const
{
    return tool->kind();
}

Mark* InteractiveScene::measuringMark() const
{
    return tool->placing();
}

Mark* InteractiveScene::selectedMark() const
{
    return editor->selected();
}

void InteractiveScene::showCrossHair(bool show)
{
    for (QGraphicsView* view : views()) {
        if (show)
            view->viewport()->setCursor(Qt::CrossCursor);
        else
            view->viewport()->unsetCursor();
    }
}

double InteractiveScene::screenPixel(const QGraphicsSceneMouseEvent* event) const
{
    const QWidget* viewport = event->widget();
    const auto* view = viewport ? qobject_cast<const QGraphicsView*>(viewport->parentWidget()) : nullptr;
    const double scale = view ? view->transform().m11() : zoom();
    return scale > 0 ? 1.0 / scale : 1.0;
}

Mark* InteractiveScene::markWithCaptionAt(const QGraphicsSceneMouseEvent* event) const
{
    QWidget* viewport = event->widget();
    const auto* view = viewport ? qobject_cast<const QGraphicsView*>(viewport->parentWidget()) : nullptr;
    if (!view)
        return nullptr;
    const QPointF at = viewport->mapFromGlobal(event->screenPos());
    for (Mark* mark : markList) {
        const MarkCaption* caption = mark->captionItem();
        if (caption && !caption->lines().isEmpty()
            && caption->deviceTransform(view->viewportTransform()).mapRect(caption->boundingRect()).contains(at))
            return mark;
    }
    return nullptr;
}

void InteractiveScene::measurePress(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    std::unique_ptr<Mark> done = tool->press(event->scenePos(), event->button(), screenPixel(event));
    showMeasurement(tool->placing());
    addMeasured(std::move(done));
}

void InteractiveScene::addMeasured(std::unique_ptr<Mark> mark)
{
    if (!mark)
        return;
    showMeasurement(mark.get());
    if (tool->kind() == MeasureKind::ScaleLine) {
        const double pixels = static_cast<LineMark*>(mark.get())->length();
        mark.reset();
        setMeasureTool(MeasureKind::None);
        emit scaleLineDrawn(pixels);
        return;
    }
    history.push(new AddMarkCommand(*this, std::move(mark)));
}

bool InteractiveScene::measureKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (tool->placing())
            tool->cancel();
        else
            setMeasureTool(MeasureKind::None);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (tool->kind() != MeasureKind::Polygon || !tool->placing())
            return false;
        addMeasured(tool->close());
        return true;
    default:
        return false;
    }
}

void InteractiveScene::showMeasurement(const Mark* mark)
{
    if (mark)
        emit measurementShown(mark->measurement());
}

void InteractiveScene::clearMarksAsStep(std::function<void()> afterClear, std::function<void()> afterRestore)
{
    if (pending) {
        clearMarks(); // only warns
        return;
    }
    tool->cancel();
    QList<Mark*> everything = markList;
    if (barcodeOverlay)
        everything << barcodeOverlay;
    if (dateTimeOverlay)
        everything << dateTimeOverlay;
    history.push(new RemoveMarksCommand(*this, everything, QStringLiteral("Clear"), std::move(afterClear),
                                        std::move(afterRestore)));
}

bool InteractiveScene::hasMarks() const
{
    return !markList.isEmpty() || barcodeOverlay || dateTimeOverlay;
}

// ---- what the history keeps -----------------------------------------------

void InteractiveScene::putMark(Mark* mark, int index)
{
    if (mark->scene() != this)
        addItem(mark);
    if (index < 0 || index > markList.size())
        index = markList.size();
    markList.insert(index, mark);
}

void InteractiveScene::holdMark(Mark* mark)
{
    editor->forget(mark);
    markList.removeOne(mark);
    if (grabbed == mark)
        grabbed = nullptr;
    if (barcodeOverlay == mark)
        barcodeOverlay = nullptr;
    if (dateTimeOverlay == mark)
        dateTimeOverlay = nullptr;
    mark->setSelected(false);
    removeItem(mark);
}

void InteractiveScene::discardMark(Mark* mark)
{
    emit markDeleted(mark);
    delete mark;
}

bool InteractiveScene::putOverlay(TextMark* overlay)
{
    TextMark*& place = overlay->itemType == ItemType::DateTime ? dateTimeOverlay : barcodeOverlay;
    if (place)
        return false;
    place = overlay;
    addItem(overlay);
    return true;
}

Mark* InteractiveScene::liveMark(const Mark* mark, quint64 serial) const
{
    for (Mark* each : markList) {
        if (each == mark && each->serial() == serial)
            return each;
    }
    return nullptr;
}

Mark* InteractiveScene::liveOverlay(const Mark* overlay, quint64 serial) const
{
    for (TextMark* each : {barcodeOverlay, dateTimeOverlay}) {
        if (each && each == overlay && each->serial() == serial)
            return each;
    }
    return nullptr;
}

// ---- units ----------------------------------------------------------------

void InteractiveScene::setMeasureUnits(const MeasureUnits& units)
{
    labelUnit = units.unit;
    scale = units.unitScale;
    pixelsToo = units.pixelsToo;
    marksFollowUnits();
}

void InteractiveScene::setZoom(double zoom)
{
    if (zoom == viewZoom)
        return;
    viewZoom = zoom;
    marksFollowUnits();
}

void InteractiveScene::marksFollowUnits()
{
    for (Mark* mark : qAsConst(markList))
        mark->labelsChanged();
    if (Mark* placing = tool->placing())
        placing->labelsChanged();
}
