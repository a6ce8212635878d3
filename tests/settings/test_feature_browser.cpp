#include "FeatureDialog.h"
#include "FeatureSetFile.h"
#include "FeatureTreeModel.h"
#include "Prompt.h"
#include "SettingHost.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// The cameras of the test: slot 0 served by device 1, slot 1 by device 0.
class FakeHost : public SettingHost
{
public:
    explicit FakeHost(const QString& iniFile) : store(iniFile, QSettings::IniFormat) {}

    int cameraCount() const override { return 2; }
    int demoCount() const override { return 0; }
    int slotDevice(int slot) const override { return slot == 0 ? 1 : 0; }
    QString cameraSerial(int slot) const override { return QStringLiteral("CAM%1").arg(slot); }
    SettingAccess settings() override { return SettingAccess(store); }
    void pauseVideo() override {}
    void streamVideo() override {}
    void setSceneDateTimeFormat(const QString&) override {}
    void applySerialPort() override {}
    void applyMeasureUnits() override {}

    QSettings store;
};

QString cameraValue(int device, const char* name)
{
    char buffer[256] = {};
    if (CameraGetFeatureValue(device, name, buffer, sizeof buffer) != KORVID2_OK)
        return QStringLiteral("<unreadable>");
    return QString::fromUtf8(buffer);
}

QModelIndex findRow(const QAbstractItemModel& model, const QString& name, const QModelIndex& parent = {})
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, FeatureTreeModel::Name, parent);
        if (index.data().toString() == name)
            return index;
        const QModelIndex below = findRow(model, name, index);
        if (below.isValid())
            return below;
    }
    return {};
}

QString cell(const QModelIndex& nameIndex, int column) { return nameIndex.siblingAtColumn(column).data().toString(); }

QStringList fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write(text);
}

} // namespace

class TestFeatureBrowser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void treeHoldsEachFeatureUnderItsCategory();
    void editingGoesThroughTheCamerasCheck_data();
    void editingGoesThroughTheCamerasCheck();
    void searchKeepsMatchesAndTheirCategories_data();
    void searchKeepsMatchesAndTheirCategories();
    void savedSetCarriesWritableFeaturesInTreeOrder();
    void loadedSetIsAppliedInTreeOrderAndSaysWhatFailed();
    void unreadableOrUnwritableFilesAreSaid();
    void unopenedCameraHasNoTree();
    void dialogSavesAndLoadsTheChosenCamera();

private:
    std::unique_ptr<QTemporaryDir> dir;
};

void TestFeatureBrowser::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    korvid2test::useSimulatedCameras(2);
    QCOMPARE(CameraInit(0), int(KORVID2_OK));
    QCOMPARE(CameraInit(1), int(KORVID2_OK));
}

void TestFeatureBrowser::cleanup()
{
    CameraFree(0);
    CameraFree(1);
    Prompt::clearAnswerer();
    dir.reset();
}

void TestFeatureBrowser::treeHoldsEachFeatureUnderItsCategory()
{
    FeatureTreeModel model;
    QVERIFY(model.load(0));
    QStringList top;
    for (int row = 0; row < model.rowCount(); ++row)
        top << model.index(row, FeatureTreeModel::Name).data().toString();
    QCOMPARE(top, QStringList({"DeviceControl", "AcquisitionControl", "AnalogControl", "DeviceReset"}));

    const QModelIndex rate = findRow(model, "AcquisitionFrameRate");
    QVERIFY(rate.isValid());
    QCOMPARE(rate.parent().data().toString(), QString("AcquisitionControl"));
    QCOMPARE(cell(rate, FeatureTreeModel::Value), QString("25"));
    QCOMPARE(cell(rate, FeatureTreeModel::Unit), QString("Hz"));
    QCOMPARE(cell(rate, FeatureTreeModel::Range), QString("1 … 120"));
    QCOMPARE(cell(rate, FeatureTreeModel::Access), QString("Read/write"));
    QVERIFY(model.flags(rate.siblingAtColumn(FeatureTreeModel::Value)) & Qt::ItemIsEditable);

    // Read-only values and commands are shown, not edited.
    char serial[64] = {};
    QCOMPARE(CameraReadSerialNumber(0, serial, sizeof serial), int(KORVID2_OK));
    const QModelIndex serialRow = findRow(model, "DeviceSerialNumber");
    QCOMPARE(cell(serialRow, FeatureTreeModel::Value), QString::fromUtf8(serial));
    QVERIFY(!(model.flags(serialRow.siblingAtColumn(FeatureTreeModel::Value)) & Qt::ItemIsEditable));
    const QModelIndex reset = findRow(model, "DeviceReset");
    QCOMPARE(cell(reset, FeatureTreeModel::Type), QString("Command"));
    QVERIFY(!(model.flags(reset.siblingAtColumn(FeatureTreeModel::Value)) & Qt::ItemIsEditable));
}

void TestFeatureBrowser::editingGoesThroughTheCamerasCheck_data()
{
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("held");

    QTest::newRow("float in range") << "AcquisitionFrameRate" << "30.5" << true << "30.5";
    QTest::newRow("float above range") << "AcquisitionFrameRate" << "500" << false << "25";
    QTest::newRow("integer not a number") << "BlackLevelRaw" << "12abc" << false << "0";
    QTest::newRow("integer at its maximum") << "BlackLevelRaw" << "255" << true << "255";
    QTest::newRow("enumeration entry") << "TriggerMode" << "On" << true << "On";
    QTest::newRow("no such entry") << "TriggerMode" << "Maybe" << false << "Off";
    QTest::newRow("boolean") << "ReverseX" << "true" << true << "true";
    QTest::newRow("string too long") << "DeviceUserID" << QString(40, 'x') << false << "";
}

void TestFeatureBrowser::editingGoesThroughTheCamerasCheck()
{
    QFETCH(QString, feature);
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(QString, held);

    FeatureTreeModel model;
    QVERIFY(model.load(0));
    QSignalSpy refusals(&model, &FeatureTreeModel::refused);
    const QModelIndex value = findRow(model, feature).siblingAtColumn(FeatureTreeModel::Value);
    QCOMPARE(model.setData(value, typed), taken);
    QCOMPARE(cameraValue(0, feature.toUtf8().constData()), held);
    QCOMPARE(value.data().toString(), held);
    QCOMPARE(refusals.count(), taken ? 0 : 1);
    if (!taken) {
        QCOMPARE(refusals.first().at(0).toString(), feature);
        QVERIFY(!refusals.first().at(1).toString().isEmpty());
    }
}

void TestFeatureBrowser::searchKeepsMatchesAndTheirCategories_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown"); // top rows, then each one's children joined

    QTest::newRow("part of a name, case-blind") << "frameRATE" << QStringList{"AcquisitionControl:AcquisitionFrameRate"};
    QTest::newRow("a category and a feature at the top")
        << "Device" << QStringList{"DeviceControl:DeviceSerialNumber,DeviceUserID", "DeviceReset:"};
    QTest::newRow("only the matching one of a category's features") << "reverse" << QStringList{"AnalogControl:ReverseX"};
    QTest::newRow("nothing matches") << "shutter" << QStringList{};
}

void TestFeatureBrowser::searchKeepsMatchesAndTheirCategories()
{
    QFETCH(QString, search);
    QFETCH(QStringList, shown);

    FeatureTreeModel model;
    QVERIFY(model.load(0));
    QSortFilterProxyModel filter;
    FeatureTreeModel::configureFilter(filter);
    filter.setSourceModel(&model);
    filter.setFilterFixedString(search);
    QStringList seen;
    for (int row = 0; row < filter.rowCount(); ++row) {
        const QModelIndex top = filter.index(row, 0);
        QStringList children;
        for (int child = 0; child < filter.rowCount(top); ++child)
            children << filter.index(child, 0, top).data().toString();
        seen << top.data().toString() + ":" + children.join(',');
    }
    QCOMPARE(seen, shown);
}

void TestFeatureBrowser::savedSetCarriesWritableFeaturesInTreeOrder()
{
    const QString path = dir->filePath("set.txt");
    QCOMPARE(CameraSetFeatureValue(0, "TriggerMode", "On", nullptr, 0), int(KORVID2_OK));
    QCOMPARE(CameraSetFeatureValue(0, "BlackLevelRaw", "17", nullptr, 0), int(KORVID2_OK));
    QCOMPARE(CameraSetFeatureValue(0, "DeviceUserID", "left = top", nullptr, 0), int(KORVID2_OK));
    QCOMPARE(FeatureSetFile::save(0, "Cam1", path), QString());

    const QStringList entries = fileLines(path).filter(QRegularExpression("^[^#]"));
    QCOMPARE(entries, QStringList({"DeviceUserID=left = top", "TriggerMode=On", "AcquisitionFrameRate=25",
                                   "BlackLevelRaw=17", "ReverseX=false"}));

    const FeatureSetFile::LoadResult result = FeatureSetFile::load(1, path);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.refusals, QStringList());
    QCOMPARE(result.applied, 5);
    for (const char* name : {"DeviceUserID", "TriggerMode", "AcquisitionFrameRate", "BlackLevelRaw", "ReverseX"})
        QCOMPARE(cameraValue(1, name), cameraValue(0, name));
}

void TestFeatureBrowser::loadedSetIsAppliedInTreeOrderAndSaysWhatFailed()
{
    const QString path = dir->filePath("hand.txt");
    writeFile(path, "# by hand\n"
                    "ReverseX=true\n"
                    "BlackLevelRaw=999\n"
                    "TriggerMode=On\n"
                    "\n"
                    "just words\n"
                    "DeviceSerialNumber=X\n"
                    "Shutter=3\n");
    korvid2test::setCallLogging(true);
    korvid2test::clearCallLog();
    const FeatureSetFile::LoadResult result = FeatureSetFile::load(0, path);
    const QStringList sets = [] {
        QStringList lines;
        for (const std::string& line : korvid2test::callLog()) {
            if (line.rfind("CameraSetFeatureValue", 0) == 0)
                lines << QString::fromStdString(line);
        }
        return lines;
    }();
    korvid2test::setCallLogging(false);

    QCOMPARE(sets, QStringList({"CameraSetFeatureValue 0 TriggerMode On", "CameraSetFeatureValue 0 BlackLevelRaw 999",
                                "CameraSetFeatureValue 0 ReverseX true"}));
    QCOMPARE(result.applied, 2);
    QCOMPARE(result.refusals.size(), 4);
    QVERIFY(result.refusals.at(0).startsWith("Line 6"));
    QVERIFY(result.refusals.at(1).startsWith("BlackLevelRaw: "));
    QVERIFY(result.refusals.at(2).startsWith("DeviceSerialNumber: "));
    QVERIFY(result.refusals.at(3).startsWith("Shutter: "));
    QCOMPARE(cameraValue(0, "TriggerMode"), QString("On"));
    QCOMPARE(cameraValue(0, "BlackLevelRaw"), QString("0"));
    QCOMPARE(cameraValue(0, "DeviceSerialNumber").isEmpty(), false);
    QVERIFY(cameraValue(0, "DeviceSerialNumber") != "X");
}

void TestFeatureBrowser::unreadableOrUnwritableFilesAreSaid()
{
    const FeatureSetFile::LoadResult missing = FeatureSetFile::load(0, dir->filePath("none.txt"));
    QVERIFY(!missing.error.isEmpty());
    QCOMPARE(missing.applied, 0);

    const QString inMissingFolder = dir->filePath("no/such/folder/set.txt");
    QVERIFY(!FeatureSetFile::save(0, "Cam1", inMissingFolder).isEmpty());
    QVERIFY(!QFile::exists(inMissingFolder));
}

void TestFeatureBrowser::unopenedCameraHasNoTree()
{
    CameraFree(1);
    FeatureTreeModel model;
    QVERIFY(!model.load(1));
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.load(7));
}

// Slot 0 is device 1: the dialog's first camera is that one.
void TestFeatureBrowser::dialogSavesAndLoadsTheChosenCamera()
{
    FakeHost host(dir->filePath("setting.ini"));
    const QString path = dir->filePath("dialog.txt");
    QCOMPARE(CameraSetFeatureValue(1, "BlackLevelRaw", "42", nullptr, 0), int(KORVID2_OK));
    QStringList warnings;
    Prompt::Answerer answerer;
    answerer.button = [&](const Prompt::Request& request) {
        warnings << request.text;
        return QMessageBox::Ok;
    };
    answerer.chosenFile = [&](const Prompt::Request&) { return path; };
    answerer.dialog = [&](QDialog& dialog) {
        auto* cameras = dialog.findChild<QComboBox*>("cbFeatureCamera");
        QCOMPARE(cameras->count(), 2);
        QCOMPARE(cameras->currentText(), QString("Cam1 CAM0"));
        auto* tree = dialog.findChild<QTreeView*>("tvFeatures");
        QVERIFY(findRow(*tree->model(), "BlackLevelRaw").isValid());
        dialog.findChild<QPushButton*>("btnSaveFeatures")->click();

        cameras->setCurrentIndex(1);
        dialog.findChild<QPushButton*>("btnLoadFeatures")->click();
        QCOMPARE(cameraValue(0, "BlackLevelRaw"), QString("42"));

        // A refused edit is said beside the tree.
        const QModelIndex value = findRow(*tree->model(), "BlackLevelRaw").siblingAtColumn(FeatureTreeModel::Value);
        QVERIFY(!tree->model()->setData(value, "-1"));
        QVERIFY(dialog.findChild<QLabel*>("lblFeatureMessage")->text().contains("BlackLevelRaw"));
        dialog.reject();
    };
    Prompt::setAnswerer(answerer);
    FeatureDialog::run(nullptr, host);
    QCOMPARE(warnings, QStringList());
    QVERIFY(fileLines(path).contains("BlackLevelRaw=42"));
}

QTEST_MAIN(TestFeatureBrowser)
#include "test_feature_browser.moc"
