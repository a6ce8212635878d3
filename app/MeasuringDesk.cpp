#include "MeasuringDesk.h"
#include "ui_MainWindow.h"

#include "InteractiveScene.h"
#include "MeasureKind.h"
#include "MeasureUnits.h"
#include "ScaleDialog.h"
#include "SettingKeys.h"

#include <QActionGroup>
#include <QSettings>
#include <QUndoStack>

MeasuringDesk::MeasuringDesk(Ui::MainWindow& ui, QWidget& window, QSettings& settings, InteractiveScene& scene,
                             QObject* parent)
    : QObject(parent)
    , settings(settings)
    , scene(scene)
    , scaleDialog(new ScaleDialog(&window))
    , measureTools(new QActionGroup(this))
{
    measureTools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const std::pair<QAction*, MeasureKind> tools[] = {
        {ui.actionMeasure_Line, MeasureKind::Line},
        {ui.actionMeasure_HLine, MeasureKind::HorizontalLine},
        {ui.actionMeasure_VLine, MeasureKind::VerticalLine},
        {ui.actionMeasure_Rectangle, MeasureKind::Rectangle},
        {ui.actionMeasure_Ellipse, MeasureKind::Ellipse},
        {ui.actionMeasure_Circle, MeasureKind::Circle},
        {ui.actionMeasure_Arc, MeasureKind::Arc},
        {ui.actionMeasure_Polygon, MeasureKind::Polygon},
        {ui.actionScale_From_Line, MeasureKind::ScaleLine},
    };
    for (const auto& [action, kind] : tools) {
        action->setData(int(kind));
        measureTools->addAction(action);
    }
    connect(measureTools, &QActionGroup::triggered, this, &MeasuringDesk::chooseMeasureTool);
    connect(&scene, &InteractiveScene::measureToolChanged, this, &MeasuringDesk::showMeasureTool);
    connect(&scene, &InteractiveScene::measurementShown, this, &MeasuringDesk::status);
    connect(&scene, &InteractiveScene::scaleLineDrawn, this, &MeasuringDesk::setScaleFromLine);

    QUndoStack* history = scene.undoStack();
    ui.actionUndo->setEnabled(history->canUndo());
    ui.actionRedo->setEnabled(history->canRedo());
    connect(history, &QUndoStack::canUndoChanged, ui.actionUndo, &QAction::setEnabled);
    connect(history, &QUndoStack::canRedoChanged, ui.actionRedo, &QAction::setEnabled);
    applyMeasureUnits();
}

void MeasuringDesk::chooseMeasureTool(QAction* action)
{
    scene.setMeasureTool(action->isChecked() ? MeasureKind(action->data().toInt()) : MeasureKind::None);
}

void MeasuringDesk::showMeasureTool(int kind)
{
    for (QAction* action : measureTools->actions())
        action->setChecked(kind != int(MeasureKind::None) && action->data().toInt() == kind);
}

void MeasuringDesk::setScaleFromLine(double pixels)
{
    const std::optional<double> millimetres = scaleDialog->askMillimetres(pixels);
    if (!millimetres)
        return;
    const std::optional<double> scale = MeasureUnits::pixelsPerMm(pixels, *millimetres);
    if (!scale) {
        emit status(tr("A line of no length gives no scale."));
        return;
    }
    writeSetting(settings, Keys::pixelsPerMm, *scale);
    settings.sync();
    applyMeasureUnits();
    emit status(tr("Scale: %1 pixels per mm").arg(*scale, 0, 'f', 4));
}

void MeasuringDesk::applyMeasureUnits()
{
    scene.setMeasureUnits(
        MeasureUnits::from(readSetting(settings, Keys::pixelsPerMm), readSetting(settings, Keys::labelUnits)));
}

void MeasuringDesk::followViewZoom(double scale) { scene.setZoom(scale); }

void MeasuringDesk::undo() { scene.undoStack()->undo(); }

void MeasuringDesk::redo() { scene.undoStack()->redo(); }

void MeasuringDesk::retranslate() { scaleDialog->retranslate(); }
