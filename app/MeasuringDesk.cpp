#include "MeasuringDesk.h"
#include "ui_MainWindow.h"

#include "InteractiveScene.h"
#include "MarkKinds.h"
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
    for (const MarkKind* kind = MarkKinds::begin(); kind != MarkKinds::end(); ++kind) {
        if (QAction* action = kind->action ? window.findChild<QAction*>(QLatin1String(kind->action)) : nullptr) {
            action->setData(int(kind->tool));
            measureTools->addAction(action);
        }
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
