#pragma once

#include <QObject>

class InteractiveScene;
class QAction;
class QActionGroup;
class QSettings;
class QWidget;
class ScaleDialog;

namespace Ui {
class MainWindow;
}

// The measuring tools of the form, the scale taken from a drawn line, the
// units of the labels, and Undo and Redo of the marks' history.
class MeasuringDesk : public QObject
{
    Q_OBJECT

public:
    MeasuringDesk(Ui::MainWindow& ui, QWidget& window, QSettings& settings, InteractiveScene& scene,
                  QObject* parent = nullptr);

    // The labels follow the stored scale and choice of units.
    void applyMeasureUnits();
    // The labels keep their size on the screen at the view's scale.
    void followViewZoom(double scale);
    void undo();
    void redo();
    void retranslate();

signals:
    void status(const QString& text);

private:
    void chooseMeasureTool(QAction* action);
    void showMeasureTool(int kind);
    void setScaleFromLine(double pixels);

    QSettings& settings;
    InteractiveScene& scene;
    ScaleDialog* scaleDialog = nullptr;
    QActionGroup* measureTools = nullptr;
};
