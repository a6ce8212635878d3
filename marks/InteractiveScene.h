// The one scene of the main window. Besides the camera pictures it holds the
// marks: it places calibration corners and the text overlays on a press,
// drags and nudges the grabbed corner, deletes the selected mark on Delete,
// collects a barcode typed on the keyboard, and reads and writes the mark file.
// With a measuring tool chosen the mouse places measurement marks; without
// one it selects, moves and reshapes them. Adding, moving, reshaping and
// deleting measurement marks are steps of its history.
#pragma once

#include "MarkHost.h"
#include "MeasureKind.h"
#include "MeasureUnits.h"

#include <QDateTime>
#include <QGraphicsScene>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>

class CoordinatesMark;
class Mark;
class MarkEditor;
class MeasureTool;
class TextMark;
class QIODevice;

class InteractiveScene : public QGraphicsScene, public MarkHost
{
    Q_OBJECT

public:
    // Whether the Delete key removes the selected mark.
    enum class DeleteKey { RemovesSelected, Ignored };

    InteractiveScene(QObject* parent, DeleteKey deleteKey);
    ~InteractiveScene() override;

    // Enters a creation mode: 7 places a corner mark, 10 the barcode overlay,
    // 11 the date-time overlay, with the next left press; 0 is idle. Any
    // mode but idle puts the measuring tool away.
    void setItemType(int type);
    int itemType() const { return mode; }

    // Chooses the measuring tool; None puts it away. Choosing one drops a
    // corner being placed.
    void setMeasureTool(MeasureKind kind);
    MeasureKind measureTool() const;
    // The measurement mark being placed; null between marks.
    Mark* measuringMark() const;
    // The measurement mark selected for editing.
    Mark* selectedMark() const;

    QUndoStack* undoStack() { return &history; }

    // Deletes every mark and both overlays, unless a corner is being placed;
    // the history ends with them.
    void clearMarks();
    // The same as one step of the history, unless a corner is being placed
    // (then only the warning): `afterClear` and `afterRestore` run whenever
    // the step is done and undone.
    void clearMarksAsStep(std::function<void()> afterClear, std::function<void()> afterRestore);
    // Any mark or overlay to clear.
    bool hasMarks() const;
    // Deletes that corner mark if it is one of the marks.
    void removeCoordinatesMark(CoordinatesMark* mark);
    // Drops the corner waiting for its press, if any, and goes idle.
    void cancelPendingCorner();

    // Writes the mark file "mark<index>.txt". True once the file holds the
    // marks; false when the scene holds nothing at all (the file is not
    // touched) or the file could not be written (the old one stays as it
    // was, and `error`, when given, says why). The lines of the file that
    // its last load left unread stay after the marks.
    bool saveMarks(int index, QString* error = nullptr);
    // Replaces the marks with those of the mark file; a missing file adds
    // none. The number of marks read, -1 when the file could not be read
    // (or the scene holds nothing to load into).
    int loadMarks(int index);
    // The marks of the mark file in a scene that holds nothing yet, as a
    // start finds them: 0 when there is no file, -1 when it cannot be read.
    int restoreMarks(int index);
    // Whether the last load of a mark file stopped at MarkFile::maxMarks
    // with more lines to come.
    bool loadedPartly() const { return unread.has_value(); }

    struct MarksAdded
    {
        int count = 0;
        // Where the lines not read begin; -1 when every line was read.
        qint64 unreadFrom = -1;
    };
    // Adds the marks of the device's lines, as loading does after clearing,
    // up to MarkFile::maxMarks of them.
    MarksAdded addMarksFrom(QIODevice& device);
    // The corner marks among the marks.
    int cornerCount() const;

    // Recreate the overlays from their stored lines, if they do not exist yet.
    void restoreBarcodeMark(const QString& line);
    void restoreDateTimeMark(const QString& line);

    void setDateTimeFormat(const QString& format) { timeFormat = format; }
    QString dateTimeFormat() const { return timeFormat; }

    const QList<Mark*>& marks() const { return markList; }
    TextMark* barcodeMark() const { return barcodeOverlay; }
    TextMark* dateTimeMark() const { return dateTimeOverlay; }
    CoordinatesMark* pendingMark() const { return pending; }
    Mark* grabbedMark() const { return grabbed; }
    QString barcodeBuffer() const { return typedBarcode; }

    // What the marks label and size themselves by; the marks follow each change.
    double unitScale() const override { return scale; }
    int unit() const override { return labelUnit; }
    bool showsPixelsToo() const override { return pixelsToo; }
    void setMeasureUnits(const MeasureUnits& units);
    double zoom() const override { return viewZoom; }
    void setZoom(double zoom);
    QSizeF markArea() const override;
    void repaintMarks() override { update(); }

    // For the steps of the history, which keep marks while they are out of the scene.
    // Puts a mark into the scene and its marks, at `index` (the end when out of range).
    void putMark(Mark* mark, int index = -1);
    // Takes a mark or an overlay out of the scene without deleting it.
    void holdMark(Mark* mark);
    // Deletes a mark held out of the scene.
    void discardMark(Mark* mark);
    // Puts an overlay back in its place; false when another holds it now.
    bool putOverlay(TextMark* overlay);
    // The mark, if it is still among the marks as that mark (not one made later at its address).
    Mark* liveMark(const Mark* mark, quint64 serial) const;
    Mark* liveOverlay(const Mark* overlay, quint64 serial) const;
    // Shows the mark's measurement to whoever listens.
    void showMeasurement(const Mark* mark);

signals:
    void finished(double x, double y, int item_type, Mark* mark);
    void scanned(QString barcode);
    // Just before the scene deletes a mark, so that nothing keeps reaching it.
    void markDeleted(Mark* mark);
    // The measuring tool was chosen or put away (a MeasureKind).
    void measureToolChanged(int kind);
    // The measurement of the mark being placed or edited.
    void measurementShown(const QString& text);
    // A scale line has been drawn, this many scene pixels long.
    void scaleLineDrawn(double pixels);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void marksFollowUnits();
    // One screen pixel of the view the event came from, in scene units.
    double screenPixel(const QGraphicsSceneMouseEvent* event) const;
    Mark* markWithCaptionAt(const QGraphicsSceneMouseEvent* event) const;
    void measurePress(QGraphicsSceneMouseEvent* event);
    void addMeasured(std::unique_ptr<Mark> mark);
    // Esc drops the mark being placed, or puts the tool away; Enter closes a polygon.
    bool measureKey(QKeyEvent* event);
    void showCrossHair(bool show);
    void nudgeSelected(int key);
    TextMark* newOverlay();
    void deleteMark(Mark* mark);
    void grabCornersNear(QPointF at);
    void placePendingCorner(QGraphicsSceneMouseEvent* event);
    void placeOverlay(TextMark* overlay, QGraphicsSceneMouseEvent* event);
    void deleteSelectedMark();
    void nudgeGrabbedMark(int key);
    void typeBarcode(QKeyEvent* event);

    int mode = 0;
    CoordinatesMark* pending = nullptr;
    Mark* grabbed = nullptr;
    TextMark* barcodeOverlay = nullptr;
    TextMark* dateTimeOverlay = nullptr;
    QString typedBarcode;
    QString timeFormat;
    double scale = 1.0;
    int labelUnit = 0;
    double viewZoom = 1.0;
    bool pixelsToo = false;
    const DeleteKey deleteKey;
    QList<Mark*> markList;
    QUndoStack history;
    std::unique_ptr<MeasureTool> tool;
    std::unique_ptr<MarkEditor> editor;
    // The scene's size depends on the marks' bounding rectangles, some of
    // which depend on the scene's size; while it is measured they get the last size.
    mutable bool measuring = false;
    mutable QSizeF lastArea;

    // The part of a mark file that its last load did not read, and the file
    // as it was then: saving keeps that part only while the file is unchanged.
    struct UnreadLines
    {
        int index;
        qint64 from;
        qint64 size;
        QDateTime modified;
    };
    int readMarkFile(int index);
    // The unread lines of the file, when they are still those of its last load.
    QByteArray unreadLinesOf(int index) const;
    std::optional<UnreadLines> unread;
};
