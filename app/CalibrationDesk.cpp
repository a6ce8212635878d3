#include "CalibrationDesk.h"

#include "BoardDialog.h"
#include "CalibrateDialog.h"
#include "CalibrationLoader.h"
#include "CalibrationRun.h"
#include "CalibrationStore.h"
#include "CameraPicture.h"
#include "CoordinatesMark.h"
#include "CornerGuidance.h"
#include "CornerMarks.h"
#include "CornerOrder.h"
#include "IdentityBoard.h"
#include "InteractiveScene.h"
#include "ItemType.h"
#include "LivePictures.h"
#include "LiveView.h"
#include "Magnifier.h"
#include "MarkFile.h"
#include "Prompt.h"
#include "SeamMeasure.h"
#include "SettingKeys.h"
#include "Station.h"
#include "Stitching.h"
#include "TextMark.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QDebug>
#include <QMouseEvent>
#include <QSettings>

#include <algorithm>

namespace {

constexpr int markFileIndex = 0;

} // namespace

CalibrationDesk::CalibrationDesk(const Parts& parts, const Station& station, QObject* parent)
    : QObject(parent)
    , parts(parts)
    , station(station)
    , calibrateDialog(new CalibrateDialog(&parts.window))
    , boardDialog(new BoardDialog(&parts.window))
    , magnifier(new Magnifier(parts.view.viewport()))
    , viewport(parts.view.viewport())
{
    parts.view.viewport()->installEventFilter(this);
    connect(&parts.scene, &InteractiveScene::markDeleted, this, &CalibrationDesk::forgetCornerMark);
}

void CalibrationDesk::loadStored(const std::array<cv::Size, 4>& delivered)
{
    const int count = station.cameraCount;
    bool enabled = readSetting(parts.settings, Keys::calibrationEnabled);
    parts.stitching.configure(station.layoutMode, count, station.frame);
    LoadedCalibrations loaded =
        CalibrationLoader::load(count, cv::Size(station.frame.width(), station.frame.height()), delivered);
    for (int slot = 0; slot < count; ++slot) {
        if (!loaded.loaded[slot])
            continue;
        const SlotCalibration& stored = loaded.cameras[slot];
        lenses[slot] = stored.lens;
        for (const QPointF& point : stored.sourceCorners)
            cornerSrc[slot].append(CornerRecord{point, noCorner});
        parts.stitching.setSlot(slot, stored.map1, stored.map2, stored.destinationCorners);
    }
    if (!loaded.complete)
        enabled = false;
    QStringList problems = loaded.errors;
    const QString marksProblem = restoreMarks();
    if (!marksProblem.isEmpty())
        problems << marksProblem;
    if (!problems.isEmpty())
        emit status(problems.join(' '));
    parts.pictures.setCalibrated(enabled);
    parts.enableAction.setChecked(enabled);
    parts.enableAction.setEnabled(loaded.complete);
}

// The marks come back as they were left; corners stay out of view until marking.
QString CalibrationDesk::restoreMarks()
{
    const int read = parts.scene.restoreMarks(markFileIndex);
    CornerMarks::fileAllHidden(parts.scene, cornerSrc, cornerCells());
    const QString file = MarkFile::path(markFileIndex);
    if (read < 0)
        return tr("Could not read the marks from %1").arg(file);
    return parts.scene.loadedPartly() ? MarkFile::partlyLoadedText(file) : QString();
}

void CalibrationDesk::retranslate()
{
    calibrateDialog->retranslate();
    boardDialog->retranslate();
}

// ---- corners and overlays -------------------------------------------------

CameraCells CalibrationDesk::cornerCells() const
{
    return CameraCells(station.layoutMode, station.frame.width(), station.frame.height());
}

QPointF CalibrationDesk::pointerInScene() const
{
    return parts.view.mapToScene(parts.view.viewport()->mapFromGlobal(QCursor::pos()));
}

void CalibrationDesk::markPlaced(double x, double y, int itemType, Mark* mark)
{
    if (!parts.pictures.picture(0))
        return;
    if (itemType == ItemType::Barcode || itemType == ItemType::DateTime) {
        writeSetting(parts.settings, itemType == ItemType::Barcode ? Keys::barcodeMark : Keys::dateTimeMark,
                     mark->toLine());
        parts.settings.sync();
        return;
    }
    if (itemType != ItemType::Coordinates)
        return;
    const auto hit = CornerMarks::file(parts.scene, cornerSrc, cornerCells(), QPointF(x, y), mark);
    if (!hit)
        return;
    emit status(tr("#%1: %2 %3 Total:%4")
                    .arg(hit->camera)
                    .arg(hit->point.x())
                    .arg(hit->point.y())
                    .arg(cornerSrc[hit->camera].size()));
}

void CalibrationDesk::forgetCornerMark(Mark* mark) { CornerOrder::detachCorner(cornerSrc, CornerMarks::idOf(mark)); }

// Clear is one step of the history: Undo brings the marks, the overlays and
// the overlays' stored lines back.
void CalibrationDesk::clear()
{
    if (!confirmClear())
        return;
    parts.scene.clearMarksAsStep([this] { removeOverlayLines(); }, [this] { storeOverlayLines(); });
    found.reset();
    parts.pictures.setFlags(QGraphicsItem::ItemIsMovable);
    removeOverlayLines();
}

bool CalibrationDesk::confirmClear()
{
    if (!parts.scene.hasMarks() || parts.scene.pendingMark())
        return true;
    return Prompt::question(&parts.window, tr("Clear"), tr("Delete all marks and both overlays? Undo brings them back."),
                            QMessageBox::Ok | QMessageBox::Cancel)
           == QMessageBox::Ok;
}

void CalibrationDesk::storeOverlayLines()
{
    if (const TextMark* barcode = parts.scene.barcodeMark())
        writeSetting(parts.settings, Keys::barcodeMark, barcode->toLine());
    if (const TextMark* dateTime = parts.scene.dateTimeMark())
        writeSetting(parts.settings, Keys::dateTimeMark, dateTime->toLine());
    parts.settings.sync();
}

void CalibrationDesk::removeOverlayLines()
{
    removeSetting(parts.settings, Keys::dateTimeMark);
    removeSetting(parts.settings, Keys::barcodeMark);
    parts.settings.sync();
}

void CalibrationDesk::saveCorners()
{
    InteractiveScene& scene = parts.scene;
    if (scene.marks().isEmpty()
        && Prompt::question(&parts.window, tr("Override?"), tr("No marks in the canvas, do you still want to save?"),
                            QMessageBox::Save | QMessageBox::Cancel)
               != QMessageBox::Save)
        return;
    const QString file = MarkFile::path(markFileIndex);
    QString error;
    if (!scene.saveMarks(markFileIndex, &error)) {
        emit status(tr("Could not save the marks to %1: %2").arg(file, error));
        return;
    }
    const auto saved = std::count_if(scene.marks().cbegin(), scene.marks().cend(),
                                     [](const Mark* mark) { return mark->isEnabled(); });
    emit status(saved == 1 ? tr("Saved 1 mark to %1").arg(file) : tr("Saved %1 marks to %2").arg(saved).arg(file));
}

// Loading replaces the marks the way Clear does, but as no step of the history.
void CalibrationDesk::loadCorners()
{
    parts.scene.clearMarks();
    found.reset();
    parts.pictures.setFlags(QGraphicsItem::ItemIsMovable);
    removeOverlayLines();
    for (QList<CornerRecord>& corners : cornerSrc)
        corners.clear();
    const int loaded = parts.scene.loadMarks(markFileIndex);
    // Corners belong to the cells they are filed by.
    if (std::any_of(cornerSrc.begin(), cornerSrc.end(), [](const QList<CornerRecord>& c) { return !c.isEmpty(); }))
        beginMarking();
    const QString file = MarkFile::path(markFileIndex);
    if (loaded < 0)
        emit status(tr("Could not read the marks from %1").arg(file));
    else if (parts.scene.loadedPartly())
        emit status(MarkFile::partlyLoadedText(file));
    else
        emit status(loaded == 1 ? tr("Loaded 1 mark from %1").arg(file)
                                : tr("Loaded %1 marks from %2").arg(loaded).arg(file));
}

void CalibrationDesk::placeBarcode()
{
    parts.scene.setItemType(ItemType::Barcode);
    parts.pictures.setFlags({});
}

void CalibrationDesk::placeDateTime()
{
    parts.scene.setItemType(ItemType::DateTime);
    parts.pictures.setFlags({});
}

// ---- marking --------------------------------------------------------------

// Corners are marked on the frames as they come, each picture in the cell
// that its corners are filed by, whatever layout the pictures had before.
void CalibrationDesk::beginMarking()
{
    const bool starting = !marking.isActive();
    if (starting) {
        MarkingLayout::Before before;
        for (int slot = 0; slot < station.cameraCount; ++slot) {
            const CameraPicture* picture = parts.pictures.picture(slot);
            before.positions << (picture ? picture->pos() : QPointF());
        }
        marking.begin(before);
    }
    parts.enableAction.setChecked(false);
    parts.pictures.setCalibrated(false);
    CornerMarks::setShown(parts.scene, true);
    if (!starting)
        return;
    const CameraCells cells = cornerCells();
    for (int slot = 0; slot < station.cameraCount; ++slot) {
        if (CameraPicture* picture = parts.pictures.picture(slot))
            picture->setPos(cells.offset(slot));
    }
    emit fitRequested();
}

// Back to the layout before marking, with the calibration shown: the
// corners, which belong to the cells, leave the view.
void CalibrationDesk::cancelMarking()
{
    const std::optional<MarkingLayout::Before> before = marking.end();
    if (!before)
        return;
    parts.scene.cancelPendingCorner();
    magnifier->hide();
    for (int slot = 0; slot < station.cameraCount && slot < before->positions.size(); ++slot) {
        if (CameraPicture* picture = parts.pictures.picture(slot))
            picture->setPos(before->positions[slot]);
    }
    CornerMarks::setShown(parts.scene, false);
    emit fitRequested();
}

// A run went through: the pictures join as the calibrated Rearrange puts
// them, and the corners, kept in their records and the mark file, leave the view.
void CalibrationDesk::finishMarking()
{
    marking.end();
    found.reset();
    parts.scene.cancelPendingCorner();
    magnifier->hide();
    CornerMarks::setShown(parts.scene, false);
    emit rearrangeRequested();
}

bool CalibrationDesk::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport) {
        if (event->type() == QEvent::MouseMove)
            followPointer(*static_cast<QMouseEvent*>(event));
        else if (event->type() == QEvent::Leave)
            magnifier->hide();
    }
    return QObject::eventFilter(watched, event);
}

// While a corner is being placed or dragged: which corner it will be, and
// the frame's pixels under it.
void CalibrationDesk::followPointer(const QMouseEvent& event)
{
    InteractiveScene& scene = parts.scene;
    const bool dragging = dynamic_cast<CoordinatesMark*>(scene.grabbedMark()) && (event.buttons() & Qt::LeftButton);
    if (!scene.pendingMark() && !dragging) {
        magnifier->hide();
        return;
    }
    const QPointF point = parts.view.mapToScene(event.pos());
    if (scene.pendingMark())
        emit status(CornerGuidance::text(cornerSrc, cornerCells(), point, station.cameraCount));
    const CameraPicture* picture = parts.pictures.pictureAt(point);
    if (!picture || picture->pictureSize() != picture->source().size()) {
        magnifier->hide();
        return;
    }
    magnifier->showAround(picture->source(), picture->mapFromScene(point), event.pos(), parts.view.transform().m11());
}

void CalibrationDesk::tilt()
{
    beginMarking();
    parts.scene.setItemType(ItemType::Coordinates);
    parts.pictures.setFlags({});
    emit status(CornerGuidance::text(cornerSrc, cornerCells(), pointerInScene(), station.cameraCount));
}

// ---- finding corners ------------------------------------------------------

std::optional<QSize> CalibrationDesk::boardCorners(bool ask)
{
    QSettings& settings = parts.settings;
    const QSize stored(readSetting(settings, Keys::boardCornersAcross), readSetting(settings, Keys::boardCornersDown));
    if (stored.width() >= 2 && stored.height() >= 2)
        return stored;
    if (!ask)
        return std::nullopt;
    const std::optional<QSize> asked = boardDialog->askCorners(CornerFinder::defaultBoard());
    if (asked) {
        writeSetting(settings, Keys::boardCornersAcross, asked->width());
        writeSetting(settings, Keys::boardCornersDown, asked->height());
        settings.sync();
    }
    return asked;
}

std::array<QImage, 4> CalibrationDesk::currentFrames() const
{
    std::array<QImage, 4> frames;
    for (int slot = 0; slot < station.cameraCount; ++slot) {
        if (const CameraPicture* picture = parts.pictures.picture(slot))
            frames[slot] = picture->source();
    }
    return frames;
}

// The identity board first; a plain chessboard, whose counts are asked the
// first time, when no camera shows it.
void CalibrationDesk::findCorners()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    found = CornerFinder::findIdentity(currentFrames(), station.cameraCount, IdentityBoard::fromSettings(parts.settings),
                                       station.layoutMode);
    QApplication::restoreOverrideCursor();
    const std::optional<QSize> board = found ? std::nullopt : boardCorners(true);
    if (!found && !board)
        return;
    parts.scene.cancelPendingCorner();
    beginMarking();
    parts.pictures.setFlags({});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!found)
        found = CornerFinder::find(currentFrames(), station.cameraCount, *board);
    QApplication::restoreOverrideCursor();
    placeFoundCorners(*found);
    emit status(CornerFinder::summary(*found, station.cameraCount));
}

// The proposal becomes ordinary corner marks, placed and filed as marks read
// from the mark file are; a camera without one keeps what it had.
void CalibrationDesk::placeFoundCorners(const FoundCorners& proposal)
{
    const CameraCells cells = cornerCells();
    QStringList lines;
    for (int slot = 0; slot < station.cameraCount; ++slot) {
        if (!proposal.proposals[slot])
            continue;
        CornerMarks::removeAll(parts.scene, cornerSrc[slot]);
        for (const QPointF& corner : proposal.proposals[slot]->corners)
            lines << CornerMarks::lineFor(parts.scene, cells.offset(slot) + corner);
    }
    QByteArray text = lines.join(QLatin1Char('\n')).toUtf8();
    QBuffer buffer(&text);
    if (buffer.open(QIODevice::ReadOnly))
        parts.scene.addMarksFrom(buffer);
}

// ---- calibrating ----------------------------------------------------------

void CalibrationDesk::execute()
{
    const int count = station.cameraCount;
    if (!CornerOrder::cornersComplete(parts.scene.cornerCount(), cornerSrc, count)) {
        Prompt::information(&parts.window, tr("Info"), CornerOrder::incompleteMessage());
        return;
    }
    parts.pictures.setFlags(QGraphicsItem::ItemIsMovable);
    QString xList = readSetting(parts.settings, Keys::gridCountsX);
    QString yList = readSetting(parts.settings, Keys::gridCountsY);
    if (found) {
        xList = found->countList(xList, count, true);
        yList = found->countList(yList, count, false);
    }
    const std::optional<GridCounts> counts = calibrateDialog->askCounts(xList, yList, count);
    if (!counts)
        return;
    const IdentityBoard board = IdentityBoard::fromSettings(parts.settings);
    // Square cells of a known size only when the identity board placed every camera's corners.
    const bool identity = found && found->identity && found->missing(count).isEmpty();
    const std::array<LensModel, 4> runLenses = found ? found->lensModels() : lenses;
    const QStringList lensLines = found ? found->lensLines(count) : QStringList();
    const CalibrationOutcome outcome = CalibrationRun::compute(cornerSrc, *counts, count, cornerCells(),
                                                               CornerMarks::placesIn(parts.scene), identity, runLenses);
    if (!outcome.accepted()) {
        Prompt::information(&parts.window, tr("Info"), outcome.refusal);
        return;
    }
    cornerSrc = outcome.orderedCorners;
    lenses = runLenses;
    for (int slot = 0; slot < count; ++slot) {
        const SlotCalibration& result = outcome.cameras[slot];
        parts.stitching.setSlot(slot, result.map1, result.map2, result.destinationCorners);
    }
    const CalibrationStore::Written written = CalibrationStore::keep(
        parts.settings, outcome, *counts, count, station.layoutMode, station.frame,
        identity ? std::optional(double(outcome.cell.width) / board.squareMm) : std::nullopt);
    QStringList failures = written.unwrittenFiles;
    if (!written.settingsWritten)
        failures << tr("Could not save the settings to %1.").arg(parts.settings.fileName());
    QString markError;
    if (!parts.scene.saveMarks(markFileIndex, &markError) && !markError.isEmpty())
        failures << tr("Could not save the marks to %1: %2").arg(MarkFile::path(markFileIndex), markError);
    parts.pictures.setCalibrated(true);
    parts.enableAction.setEnabled(true);
    parts.enableAction.setChecked(true);
    finishMarking();
    reportSeams(CornerFinder::measureSeams(currentFrames(), board, outcome.cameras, station.layoutMode, count,
                                           station.frame),
                lensLines, failures);
}

// However the corners were placed, the seams are measured on the board the
// cameras show now; one that is unchecked or poor is said in a box.
void CalibrationDesk::reportSeams(const QList<SeamFigure>& seams, const QStringList& lensLines,
                                  const QStringList& failures)
{
    lastSeams = seams;
    const QString line = SeamMeasure::text(seams);
    for (const QString& lens : lensLines)
        qInfo().noquote() << lens;
    qInfo().noquote() << line;
    emit seamsMeasured(seams);
    // Two blanks between the record's parts, as elsewhere on the status line.
    emit status((QStringList{line} + lensLines + failures).join(QStringLiteral("  ")));
    const QStringList doubts = SeamMeasure::doubts(seams);
    if (!doubts.isEmpty())
        Prompt::warning(&parts.window, tr("Warning"),
                        (QStringList{tr("Calibrated, but not every seam is right:")} + doubts).join('\n'));
}

void CalibrationDesk::enable(bool checked)
{
    parts.pictures.setCalibrated(checked);
    // Showing the calibration ends a marking that has not been run.
    if (checked)
        cancelMarking();
    writeSetting(parts.settings, Keys::calibrationEnabled, checked ? 1 : 0);
    parts.settings.sync();
}
