// Measuring in the main window as the operator does it: mouse events on the
// view's viewport place every kind of mark at several zooms, handles and
// drags edit them, the history takes them back, the labels keep their size
// on the screen, and the millimetre scale comes from a line of known length.
#include "InteractiveScene.h"
#include "Mark.h"
#include "MarkCaption.h"
#include "MarkFile.h"
#include "MarkLine.h"
#include "MeasureKind.h"
#include "WindowTestSupport.h"
#include "ZoomFit.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace windowtest;

namespace {

const QSize pictureSize(2000, 1500);
const QPointF pictureCentre(1000, 750);

enum class Kind { Line, HLine, VLine, Rectangle, Ellipse, Circle, Arc, Polygon };

const char* toolOf(Kind kind)
{
    switch (kind) {
    case Kind::Line: return "actionMeasure_Line";
    case Kind::HLine: return "actionMeasure_HLine";
    case Kind::VLine: return "actionMeasure_VLine";
    case Kind::Rectangle: return "actionMeasure_Rectangle";
    case Kind::Ellipse: return "actionMeasure_Ellipse";
    case Kind::Circle: return "actionMeasure_Circle";
    case Kind::Arc: return "actionMeasure_Arc";
    case Kind::Polygon: return "actionMeasure_Polygon";
    }
    return "";
}

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The coordinates of a mark's line: the numbers after its separator.
QList<QPointF> coordinatesOf(const QString& line)
{
    const QStringList numbers = line.section(" | ", 1).split(' ', Qt::SkipEmptyParts);
    QList<QPointF> points;
    for (int i = 0; i + 1 < numbers.size(); i += 2)
        points << QPointF(numbers[i].toDouble(), numbers[i + 1].toDouble());
    return points;
}

// The numbers a caption shows, in reading order.
QList<double> numbersOf(const QStringList& lines)
{
    QList<double> numbers;
    QRegularExpressionMatchIterator it = QRegularExpression("-?\\d+\\.\\d\\d").globalMatch(lines.join(' '));
    while (it.hasNext())
        numbers << it.next().captured(0).toDouble();
    return numbers;
}

double angleBetween(QPointF vertex, QPointF a, QPointF b)
{
    const double turn = std::atan2(a.y() - vertex.y(), a.x() - vertex.x())
                        - std::atan2(b.y() - vertex.y(), b.x() - vertex.x());
    double degrees = std::abs(turn) * 180 / M_PI;
    return degrees > 180 ? 360 - degrees : degrees;
}

double shoelace(const QList<QPointF>& points)
{
    double twice = 0;
    for (int i = 0; i < points.size(); ++i) {
        const QPointF a = points[i];
        const QPointF b = points[(i + 1) % points.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) / 2;
}

// The circle through three points, from the intersection of two chords' bisectors.
std::pair<QPointF, double> circleThrough(QPointF a, QPointF b, QPointF c)
{
    const double d = 2 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
    const double ux = ((a.x() * a.x() + a.y() * a.y()) * (b.y() - c.y()) + (b.x() * b.x() + b.y() * b.y()) * (c.y() - a.y())
                       + (c.x() * c.x() + c.y() * c.y()) * (a.y() - b.y())) / d;
    const double uy = ((a.x() * a.x() + a.y() * a.y()) * (c.x() - b.x()) + (b.x() * b.x() + b.y() * b.y()) * (a.x() - c.x())
                       + (c.x() * c.x() + c.y() * c.y()) * (b.x() - a.x())) / d;
    return {QPointF(ux, uy), std::hypot(a.x() - ux, a.y() - uy)};
}

// Where a mark's line holds the clicked points, and what its label reads.
struct Expected
{
    QList<QPointF> points;
    QList<double> numbers;
};

Expected expectedFor(Kind kind, const QList<QPointF>& p)
{
    switch (kind) {
    case Kind::Line: return {p, {std::hypot(p[1].x() - p[0].x(), p[1].y() - p[0].y())}};
    case Kind::HLine: return {p, {p[0].y()}};
    case Kind::VLine: return {p, {p[0].x()}};
    case Kind::Rectangle: {
        const QRectF box = QRectF(p[0], p[1]).normalized();
        return {{box.topLeft(), box.bottomRight()}, {box.width(), box.height(), box.left(), box.top()}};
    }
    case Kind::Ellipse: return {p, {std::abs(p[1].x() - p[0].x()), std::abs(p[1].y() - p[0].y())}};
    case Kind::Circle: {
        const auto [centre, radius] = circleThrough(p[0], p[1], p[2]);
        return {p, {centre.x(), centre.y(), radius}};
    }
    case Kind::Arc: return {{p[1], p[0], p[2]}, {angleBetween(p[1], p[0], p[2])}};
    case Kind::Polygon: return {p, {shoelace(p)}};
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class MeasuringTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void placingEveryKind_data();
    void placingEveryKind();
    void editingAndHistory_data();
    void editingAndHistory();
    void labelsKeepTheirScreenSize_data();
    void labelsKeepTheirScreenSize();
    void scaleFromAMeasuredLine_data();
    void scaleFromAMeasuredLine();
    void penWidthSurvivesSaveAndLoad_data();
    void penWidthSurvivesSaveAndLoad();
    void clearAsksAndIsUndone();
    void toolsGiveWayToOtherModes();
    void keysGoToTheToolFirst();

private:
    void startWindow();
    void setZoom(double zoom);
    QWidget* viewport() const { return view(*window)->viewport(); }
    InteractiveScene* markScene() const { return static_cast<InteractiveScene*>(scene(*window)); }
    QPoint onScreen(QPointF scenePoint) const { return view(*window)->mapFromScene(scenePoint); }
    QPointF inScene(QPoint viewPoint) const { return view(*window)->mapToScene(viewPoint); }
    void click(QPoint at) { QTest::mouseClick(viewport(), Qt::LeftButton, {}, at); }
    void moveTo(QPoint at, Qt::MouseButtons buttons);
    void drag(QPoint from, QPoint to);
    void loadMarks(const QByteArray& lines);
    QString lastLine() const;

    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    std::function<void(QDialog&)> dialogAnswer;
    std::unique_ptr<MainWindow> window;
};

// One window for every case (closing one waits for its capture thread);
// each case starts from a scene without marks, tools or history.
void MeasuringTest::initTestCase()
{
    QVERIFY(startCase(dir, prompts));
    Prompt::setAnswerer({[this](const Prompt::Request& request) {
                             prompts << request.text;
                             return answer;
                         },
                         {},
                         [this](QDialog& dialog) { dialogAnswer(dialog); }});
    startWindow();
}

void MeasuringTest::cleanupTestCase()
{
    window.reset();
    Prompt::clearAnswerer();
}

void MeasuringTest::init()
{
    markScene()->setMeasureTool(MeasureKind::None);
    markScene()->clearMarks();
    writeSettings({{"File/PixelsPerMM", 0}, {"File/LabelUnits", 2}});
    window->applyMeasureUnits();
    QFile::remove(MarkFile::path(0));
    prompts.clear();
    answer = QMessageBox::Ok;
    dialogAnswer = [](QDialog& dialog) { dialog.reject(); };
}

void MeasuringTest::startWindow()
{
    writeSettings({{"Camera/Demo", 1}, {"File/Lang", 1}, {"File/Width", pictureSize.width()},
                   {"File/Height", pictureSize.height()}});
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(200); // the start maximises the window
    feedFrame(*window, 0, pictureSize, 128);
    QCOMPARE(pictures(*window).size(), 1);
}

// The zoom reached by one step of Zoom In, the way the marks learn it.
void MeasuringTest::setZoom(double zoom)
{
    QGraphicsView* shown = view(*window);
    shown->setTransform(QTransform::fromScale(zoom / ZoomFit::zoomStep, zoom / ZoomFit::zoomStep));
    action(*window, "actionZoom_In")->trigger();
    shown->centerOn(pictureCentre);
    QCOMPARE(shown->transform().m11(), zoom);
    QCOMPARE(markScene()->zoom(), zoom);
}

void MeasuringTest::moveTo(QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, at, viewport()->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &move);
}

void MeasuringTest::drag(QPoint from, QPoint to)
{
    QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        moveTo(from + (to - from) * step / 4, Qt::LeftButton);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
}

void MeasuringTest::loadMarks(const QByteArray& lines)
{
    writeFile(MarkFile::path(0), lines);
    action(*window, "actionLoad_Corner")->trigger();
}

QString MeasuringTest::lastLine() const
{
    return markScene()->marks().isEmpty() ? QString() : markScene()->marks().last()->toLine();
}

void MeasuringTest::placingEveryKind_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QList<QPoint>>("clicks"); // from the viewport's centre
    QTest::addColumn<QString>("typeWord");
    struct Case
    {
        const char* name;
        Kind kind;
        QList<QPoint> clicks;
        const char* typeWord;
    };
    const Case cases[] = {
        {"line", Kind::Line, {{-150, -100}, {120, 90}}, "Line"},
        {"horizontal line", Kind::HLine, {{30, 40}}, "HLine"},
        {"vertical line", Kind::VLine, {{-40, 20}}, "VLine"},
        {"rectangle from its lower right", Kind::Rectangle, {{100, 80}, {-130, -60}}, "Rectangle"},
        {"ellipse", Kind::Ellipse, {{-120, -70}, {140, 90}}, "Ellipse"},
        {"circle", Kind::Circle, {{0, -120}, {110, 30}, {-90, 60}}, "Circle"},
        {"angle", Kind::Arc, {{150, 0}, {0, 0}, {100, -100}}, "Arc"},
        {"polygon", Kind::Polygon, {{-100, -100}, {100, -90}, {110, 100}, {-90, 100}}, "Polygon"},
    };
    // The last as fit zooms are: a scene pixel is no round number of screen pixels.
    for (const double zoom : {0.25, 1.0, 4.0, 0.1937}) {
        for (const Case& each : cases)
            QTest::addRow("%s at %g", each.name, zoom) << each.kind << zoom << each.clicks << each.typeWord;
    }
}

void MeasuringTest::placingEveryKind()
{
    QFETCH(Kind, kind);
    QFETCH(double, zoom);
    QFETCH(QList<QPoint>, clicks);
    QFETCH(QString, typeWord);
    setZoom(zoom);

    QAction* tool = action(*window, toolOf(kind));
    tool->trigger();
    QVERIFY(tool->isChecked());
    QCOMPARE(viewport()->cursor().shape(), Qt::CrossCursor);
    const QPoint centre = viewport()->rect().center();
    QList<QPointF> clicked;
    for (const QPoint& offset : clicks) {
        moveTo(centre + offset, Qt::NoButton);
        click(centre + offset);
        clicked << inScene(centre + offset);
    }
    if (kind == Kind::Polygon) {
        QVERIFY(markScene()->marks().isEmpty());
        QTest::keyClick(view(*window), Qt::Key_Return);
    }
    QCOMPARE(markScene()->marks().size(), 1);
    QVERIFY(!markScene()->measuringMark());
    QVERIFY(tool->isChecked()); // ready for the next mark

    action(*window, "actionSave_Corner")->trigger();
    QCOMPARE(statusText(*window), QString("Saved 1 mark to mark0.txt"));
    const QString line = QString::fromLatin1(fileContent("mark0.txt")).trimmed();
    QCOMPARE(MarkLine::parse(line).typeWord(), typeWord);

    // The clicked points, each within the screen pixel it fell in.
    const Expected expected = expectedFor(kind, clicked);
    const QList<QPointF> saved = coordinatesOf(line);
    QCOMPARE(saved.size(), expected.points.size());
    const double pixel = 1 / zoom;
    for (int i = 0; i < saved.size(); ++i) {
        QVERIFY2(std::abs(saved[i].x() - expected.points[i].x()) < pixel
                     && std::abs(saved[i].y() - expected.points[i].y()) < pixel,
                 qPrintable(QString("%1: point %2").arg(line).arg(i)));
    }

    // The label of a mark of that kind read from that line.
    Mark* placed = markScene()->marks().first();
    std::unique_ptr<Mark> read = MarkFile::markFromLine(line, markScene());
    QVERIFY(read);
    QCOMPARE(typeid(*placed), typeid(*read));
    QCOMPARE(placed->zValue(), read->zValue());
    QCOMPARE(placed->caption().lines, read->caption().lines);
    QVERIFY(placed->captionItem());
    QCOMPARE(placed->captionItem()->lines(), placed->caption().lines);
    // Its values, measured on the points as saved.
    const QList<QPointF> savedInClickOrder = kind == Kind::Arc ? QList<QPointF>{saved[1], saved[0], saved[2]} : saved;
    const QList<double> values = expectedFor(kind, savedInClickOrder).numbers;
    const QList<double> numbers = numbersOf(placed->caption().lines);
    QCOMPARE(numbers.size(), values.size());
    for (int i = 0; i < numbers.size(); ++i)
        QVERIFY2(std::abs(numbers[i] - values[i]) < 0.011,
                 qPrintable(placed->caption().lines.join(" | ") + QString(" value %1").arg(i)));
}

void MeasuringTest::editingAndHistory_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<double>("zoom");
    for (const double zoom : {0.5, 2.0}) {
        for (const char* operation : {"reshape", "move", "nudge", "delete"})
            QTest::addRow("%s at %g", operation, zoom) << operation << zoom;
    }
}

void MeasuringTest::editingAndHistory()
{
    QFETCH(QString, operation);
    QFETCH(double, zoom);
    const QString original = "Rectangle #0000ff 1 1 0 | 900 700 1100 850";
    loadMarks(original.toLatin1() + "\r\nHLine #00ff00 1 1 | 0 1400\r\n");
    QCOMPARE(markScene()->marks().size(), 2);
    setZoom(zoom);
    Mark* rectangle = markScene()->marks().first();
    QAction* undo = action(*window, "actionUndo");
    QAction* redo = action(*window, "actionRedo");
    QVERIFY(!undo->isEnabled());

    // A press on the outline selects the mark and shows its handles.
    click(onScreen(QPointF(1000, 700)));
    QCOMPARE(markScene()->selectedMark(), rectangle);
    QVERIFY(rectangle->isSelected());
    QCOMPARE(rectangle->handles(), (QVector<QPointF>{QPointF(900, 700), QPointF(1100, 850)}));

    QString changed;
    if (operation == "reshape") {
        const QPoint from = onScreen(QPointF(1100, 850));
        const QPoint to = from + QPoint(40, 30);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
        moveTo(to, Qt::LeftButton);
        // The label follows while the handle moves, and the status bar reads it.
        const QString width = QString::number(200 + 40 / zoom, 'f', 2);
        QVERIFY2(rectangle->captionItem()->lines().first().startsWith("W:" + width), qPrintable(width));
        QVERIFY(statusText(*window).startsWith("W:" + width));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
        const QPointF corner = inScene(to);
        changed = QString("Rectangle #0000ff 1 1 0 | 900 700 %1 %2")
                      .arg(MarkLine::formatNumber(corner.x()), MarkLine::formatNumber(corner.y()));
    } else if (operation == "move") {
        drag(onScreen(QPointF(900, 780)), onScreen(QPointF(900, 780)) + QPoint(40, -20));
        const QPointF by(40 / zoom, -20 / zoom);
        changed = QString("Rectangle #0000ff 1 1 0 | %1 %2 %3 %4")
                      .arg(MarkLine::formatNumber(900 + by.x()), MarkLine::formatNumber(700 + by.y()),
                           MarkLine::formatNumber(1100 + by.x()), MarkLine::formatNumber(850 + by.y()));
    } else if (operation == "nudge") {
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(view(*window), Qt::Key_Left);
        QTest::keyClick(view(*window), Qt::Key_Down);
        changed = "Rectangle #0000ff 1 1 0 | 897 701 1097 851";
    } else {
        QTest::keyClick(view(*window), Qt::Key_Delete);
        QCOMPARE(markScene()->marks().size(), 1);
    }
    if (!changed.isEmpty())
        QCOMPARE(rectangle->toLine(), changed);

    // One step back gives the mark as it was, one step forward the change again.
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QCOMPARE(markScene()->marks().size(), 2);
    QCOMPARE(markScene()->marks().first()->toLine(), original);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    redo->trigger();
    if (changed.isEmpty())
        QCOMPARE(markScene()->marks().size(), 1);
    else
        QCOMPARE(markScene()->marks().first()->toLine(), changed);
}

void MeasuringTest::labelsKeepTheirScreenSize_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("line") << "Line #ff0000 3 1 | 700 600 1300 900";
    QTest::newRow("horizontal line") << "HLine #00ff00 1 1 | 1000 900";
    QTest::newRow("rectangle") << "Rectangle #0000ff 1 1 0 | 800 600 1200 900";
    QTest::newRow("circle") << "Circle #ffff00 1 1 | 900 750 1000 650 1100 750";
    QTest::newRow("angle") << "Arc #ff0000 1 1 | 1000 750 1200 850 1200 650";
    QTest::newRow("polygon") << "Polygon #00ff00 3 1 4 | 800 600 1200 620 1150 900 820 880 ";
}

void MeasuringTest::labelsKeepTheirScreenSize()
{
    QFETCH(QString, line);
    loadMarks(line.toLatin1() + "\r\n");
    const Mark* mark = markScene()->marks().value(0);
    QVERIFY(mark && mark->captionItem());
    const MarkCaption* caption = mark->captionItem();

    QList<QRect> shown;
    for (const double zoom : {0.2, 2.0}) {
        setZoom(zoom);
        view(*window)->centerOn(caption->scenePos());
        const QRect box = caption->deviceTransform(view(*window)->viewportTransform())
                              .mapRect(caption->boundingRect())
                              .toAlignedRect();
        QVERIFY(viewport()->rect().contains(box));
        shown << box;

        // Drawn whole: text of the mark's colour over the box's last quarter too.
        const QImage image = viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int inked = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left() + box.width() * 3 / 4; x < box.right() - 3; ++x) {
                const QColor c = image.pixelColor(x, y);
                const QColor ink = mark->color;
                inked += std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green())
                             + std::abs(c.blue() - ink.blue())
                         < 120;
            }
        QVERIFY2(inked > 3, qPrintable(QString("zoom %1: %2 pixels of text").arg(zoom).arg(inked)));
    }
    QCOMPARE(shown[0].size(), shown[1].size());
    QVERIFY(shown[0].height() >= 14);
}

void MeasuringTest::scaleFromAMeasuredLine_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<double>("millimetres");
    QTest::newRow("12.5 mm") << true << 12.5;
    QTest::newRow("cancelled") << false << 12.5;
}

void MeasuringTest::scaleFromAMeasuredLine()
{
    QFETCH(bool, accept);
    QFETCH(double, millimetres);
    setZoom(1);
    QString shownPixels;
    dialogAnswer = [&](QDialog& dialog) {
        shownPixels = dialog.findChild<QLabel*>("lblPixels")->text();
        dialog.findChild<QDoubleSpinBox*>("dsbMillimetres")->setValue(millimetres);
        dialog.findChild<QPushButton*>(accept ? "btnOK" : "btnCancel")->click();
    };
    QAction* scaleTool = action(*window, "actionScale_From_Line");
    scaleTool->trigger();
    const QPoint start = onScreen(QPointF(700, 700));
    drag(start, start + QPoint(300, 400));
    QCOMPARE(shownPixels, QString("500.00"));
    QVERIFY(!scaleTool->isChecked());
    QVERIFY(markScene()->marks().isEmpty()); // the scale line is no mark

    const double stored = storedSetting("File/PixelsPerMM").toDouble();
    QCOMPARE(stored, accept ? 40.0 : 0.0);

    // A line as long reads the typed length back, beside its pixels.
    action(*window, "actionMeasure_Line")->trigger();
    drag(onScreen(QPointF(800, 800)), onScreen(QPointF(800, 800)) + QPoint(400, 300));
    QCOMPARE(markScene()->marks().size(), 1);
    const QStringList expected = accept ? QStringList{"12.50[mm]", "500.00[pix]"} : QStringList{"500.00[pix]"};
    QCOMPARE(markScene()->marks().first()->caption().lines, expected);

    // Millimetres alone, as the settings dialog chooses them.
    writeSettings({{"File/LabelUnits", 1}});
    window->applyMeasureUnits();
    QCOMPARE(markScene()->marks().first()->captionItem()->lines(),
             accept ? QStringList{"12.50[mm]"} : QStringList{"500.00[pix]"});
}

void MeasuringTest::penWidthSurvivesSaveAndLoad_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("zoom");
    QTest::newRow("line of 3 at 0.25") << "Line #ff0000 3 1 | 700 600 1300 900" << 0.25;
    QTest::newRow("line of 3 at 1") << "Line #ff0000 3 1 | 700 600 1300 900" << 1.0;
    QTest::newRow("polygon of 3 at 0.25") << "Polygon #00ff00 3 1 3 | 800 600 1200 620 1150 900 " << 0.25;
    QTest::newRow("rectangle of 1 at 0.25") << "Rectangle #0000ff 1 1 0 | 800 600 1200 900" << 0.25;
}

void MeasuringTest::penWidthSurvivesSaveAndLoad()
{
    QFETCH(QString, line);
    QFETCH(double, zoom);
    loadMarks(line.toLatin1() + "\r\n");
    QCOMPARE(statusText(*window), QString("Loaded 1 mark from mark0.txt"));
    setZoom(zoom);
    viewport()->grab(); // painted at this zoom
    action(*window, "actionSave_Corner")->trigger();
    QCOMPARE(fileContent("mark0.txt"), line.toLatin1() + "\r\n");

    action(*window, "actionLoad_Corner")->trigger();
    QCOMPARE(lastLine(), line);
}

void MeasuringTest::clearAsksAndIsUndone()
{
    loadMarks("Line #ff0000 3 1 | 700 600 1300 900\r\nCoordinates #0000ff 1 1 | 500 400\r\n");
    action(*window, "actionDate_Time")->trigger();
    click(onScreen(QPointF(100, 1400)));
    const QString dateTimeLine = storedSetting("File/DTMark").toString();
    QVERIFY(!dateTimeLine.isEmpty());
    const QStringList before{markScene()->marks()[0]->toLine(), markScene()->marks()[1]->toLine()};

    answer = QMessageBox::Cancel;
    action(*window, "actionClear")->trigger();
    QCOMPARE(prompts, QStringList{"Delete all marks and both overlays? Undo brings them back."});
    QCOMPARE(markScene()->marks().size(), 2);
    QVERIFY(markScene()->dateTimeMark());

    answer = QMessageBox::Ok;
    action(*window, "actionClear")->trigger();
    QVERIFY(markScene()->marks().isEmpty());
    QVERIFY(!markScene()->dateTimeMark());
    QVERIFY(!storedSetting("File/DTMark").isValid());

    action(*window, "actionUndo")->trigger();
    QStringList after;
    for (const Mark* mark : markScene()->marks())
        after << mark->toLine();
    QCOMPARE(after, before);
    QVERIFY(markScene()->dateTimeMark());
    QCOMPARE(storedSetting("File/DTMark").toString(), dateTimeLine);

    action(*window, "actionRedo")->trigger();
    QVERIFY(markScene()->marks().isEmpty());
    QVERIFY(!storedSetting("File/DTMark").isValid());

    // Loading ends the history: nothing cleared before comes back over the file's marks.
    loadMarks("HLine #00ff00 1 1 | 0 300\r\n");
    QVERIFY(!action(*window, "actionUndo")->isEnabled());
    QCOMPARE(markScene()->marks().size(), 1);
}

void MeasuringTest::toolsGiveWayToOtherModes()
{
    QAction* line = action(*window, "actionMeasure_Line");
    QAction* polygon = action(*window, "actionMeasure_Polygon");
    line->trigger();
    polygon->trigger();
    QVERIFY(!line->isChecked());
    QCOMPARE(markScene()->measureTool(), MeasureKind::Polygon);

    // Tilt puts the tool away; a tool chosen drops the pending corner.
    action(*window, "actionTilt")->trigger();
    QVERIFY(!polygon->isChecked());
    QCOMPARE(markScene()->measureTool(), MeasureKind::None);
    QVERIFY(viewport()->cursor().shape() != Qt::CrossCursor);
    QVERIFY(markScene()->pendingMark());
    line->trigger();
    QVERIFY(!markScene()->pendingMark());
    QCOMPARE(markScene()->itemType(), 0);

    // Unchecking the tool puts it away.
    line->trigger();
    QVERIFY(!line->isChecked());
    QCOMPARE(markScene()->measureTool(), MeasureKind::None);
}

void MeasuringTest::keysGoToTheToolFirst()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    view(*window)->setFocus();
    QSignalSpy leftFullScreen(action(*window, "actionExit_full_screen"), &QAction::triggered);

    QAction* polygon = action(*window, "actionMeasure_Polygon");
    polygon->trigger();
    click(onScreen(QPointF(800, 600)));
    click(onScreen(QPointF(1000, 600)));
    QVERIFY(markScene()->measuringMark());
    // Esc drops the polygon being placed, a second one puts the tool away.
    QTest::keyClick(view(*window), Qt::Key_Escape);
    QVERIFY(!markScene()->measuringMark());
    QVERIFY(polygon->isChecked());
    QTest::keyClick(view(*window), Qt::Key_Escape);
    QVERIFY(!polygon->isChecked());
    QCOMPARE(leftFullScreen.count(), 0);
    // Without a tool Esc is the window's again.
    QTest::keyClick(view(*window), Qt::Key_Escape);
    QCOMPARE(leftFullScreen.count(), 1);

    // The history's shortcuts.
    action(*window, "actionMeasure_HLine")->trigger();
    click(onScreen(QPointF(800, 600)));
    QCOMPARE(markScene()->marks().size(), 1);
    QTest::keyClick(view(*window), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(markScene()->marks().isEmpty());
    QTest::keyClick(view(*window), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(markScene()->marks().size(), 1);
}

QTEST_MAIN(MeasuringTest)
#include "test_measuring.moc"
