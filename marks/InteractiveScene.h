// The one scene of the main window. Besides the camera pictures it holds the
// marks: it places calibration corners and the text overlays on a press,
// drags and nudges the grabbed corner, deletes the selected mark on Delete,
// collects a barcode typed on the keyboard, and reads and writes the mark file.
#pragma once

#include "MarkHost.h"

#include <QGraphicsScene>
#include <QList>
#include <QSizeF>
#include <QString>

class CoordinatesMark;
class Mark;
class TextMark;
class QIODevice;

class InteractiveScene : public QGraphicsScene, public MarkHost
{
    Q_OBJECT

public:
    // Delete removes the selected mark when the lowest bit of deleteEnabled is set.
    InteractiveScene(QObject* parent, int deleteEnabled);
    ~InteractiveScene() override;

    // Enters a creation mode: 7 places a corner mark, 10 the barcode overlay,
    // 11 the date-time overlay, with the next left press; 0 is idle.
    void setItemType(int type);
    int itemType() const { return mode; }

    // Deletes every mark and both overlays, unless a corner is being placed.
    void clearMarks();
    // Deletes that corner mark if it is one of the marks.
    void removeCoordinatesMark(CoordinatesMark* mark);
    // Drops the corner waiting for its press, if any, and goes idle.
    void cancelPendingCorner();

    // Writes the mark file "mark<index>.txt". True once the file holds the
    // marks; false when the scene holds nothing at all (the file is not
    // touched) or the file could not be written (the old one stays as it was).
    bool saveMarks(int index);
    // Replaces the marks with those of the mark file; a missing file adds none.
    void loadMarks(int index);
    // Adds the marks of every line of the device, as loading does after clearing.
    void addMarksFrom(QIODevice& device);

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

    // What the marks label and size themselves by.
    double unitScale() const override { return scale; }
    void setUnitScale(double unitScale) { scale = unitScale; }
    int unit() const override { return labelUnit; }
    void setUnit(int unit) { labelUnit = unit; }
    double zoom() const override { return viewZoom; }
    void setZoom(double zoom) { viewZoom = zoom; }
    QSizeF markArea() const override;
    void repaintMarks() override { update(); }

signals:
    void finished(double x, double y, int item_type, Mark* mark);
    void scanned(QString barcode);
    // Just before the scene deletes a mark, so that nothing keeps reaching it.
    void markDeleted(Mark* mark);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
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
    const int deleteEnabled;
    QList<Mark*> markList;
    // The scene's size depends on the marks' bounding rectangles, some of
    // which depend on the scene's size; while it is measured they get the last size.
    mutable bool measuring = false;
    mutable QSizeF lastArea;
};
