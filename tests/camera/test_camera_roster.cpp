// Slots whose camera was not there at start: the camera joins its own slot
// when plugged in, an empty slot takes a new camera and keeps its serial,
// and a camera of no slot is offered to a slot whose camera is missing.
#include "CameraRoster.h"
#include "Prompt.h"
#include "korvid2.h"
#include "korvid2/Backend.h"
#include "korvid2_test.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QString firstSerial = QStringLiteral("KS2560A0001");
const QString secondSerial = QStringLiteral("KS2560A0002");

bool logHas(const std::string& call)
{
    const auto log = korvid2test::callLog();
    return std::find(log.begin(), log.end(), call) != log.end();
}

} // namespace

class CameraRosterTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void cameraTurningUp_data();
    void cameraTurningUp();
    void servedSlotsLeaveTheRosterIdle();

private:
    void writePlugFile(const QByteArray& text);

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QSettings> store;
    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::No;
};

void CameraRosterTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(dir->path()));
    store = std::make_unique<QSettings>("setting.ini", QSettings::IniFormat);
    questions.clear();
    Prompt::setAnswerer({[this](const Prompt::Request& request) {
                             questions << request.text;
                             return request.kind == Prompt::Kind::Question ? answer : QMessageBox::Ok;
                         },
                         {}});
    qputenv("KORVID2_SIMULATED_UNPLUGGED", QFile::encodeName(dir->filePath("unplugged")));
    korvid2test::useSimulatedCameras(2);
}

void CameraRosterTest::cleanup()
{
    qunsetenv("KORVID2_SIMULATED_UNPLUGGED");
    Prompt::clearAnswerer();
    korvid2test::setCallLogging(false);
    store.reset();
}

void CameraRosterTest::cleanupTestCase() { korvid2::installBackend(nullptr); }

void CameraRosterTest::writePlugFile(const QByteArray& text)
{
    QFile file(dir->filePath("unplugged"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

void CameraRosterTest::cameraTurningUp_data()
{
    QTest::addColumn<QString>("slotSerial");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("joins");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("asked");
    QTest::newRow("its own slot") << secondSerial << int(QMessageBox::No) << true << secondSerial << 0;
    QTest::newRow("an empty slot takes it") << QString() << int(QMessageBox::No) << true << secondSerial << 0;
    QTest::newRow("offered and taken") << "KS-ELSEWHERE" << int(QMessageBox::Yes) << true << secondSerial << 1;
    QTest::newRow("offered and refused") << "KS-ELSEWHERE" << int(QMessageBox::No) << false << "KS-ELSEWHERE" << 1;
}

// Slot 1 waits while the camera at device 1 is unplugged, then it is plugged in.
void CameraRosterTest::cameraTurningUp()
{
    QFETCH(QString, slotSerial);
    QFETCH(int, answer);
    QFETCH(bool, joins);
    QFETCH(QString, stored);
    QFETCH(int, asked);
    this->answer = QMessageBox::StandardButton(answer);
    store->setValue("Camera/Cam0", firstSerial);
    store->setValue("Camera/Cam1", slotSerial);
    writePlugFile(secondSerial.toLatin1());
    CameraInit(0);
    CameraInit(1);
    CameraSetGain(0, 5);

    SlotAssignment::Outcome assignment{{0, -1}, {firstSerial, slotSerial}};
    CameraRoster roster(*store, assignment, nullptr);
    QSignalSpy joined(&roster, &CameraRoster::cameraJoined);
    roster.start({}, 2, 700);
    QVERIFY(roster.waiting());
    roster.look();
    QVERIFY(joined.isEmpty());

    writePlugFile("");
    korvid2test::clearCallLog();
    korvid2test::setCallLogging(true);
    roster.look();
    // The serving camera is never touched.
    QVERIFY(!logHas("CameraFree 0") && !logHas("CameraInit 0"));
    int gain = 0;
    QCOMPARE(CameraGetGain(0, &gain), KORVID2_OK);
    QCOMPARE(gain, 5);
    QCOMPARE(joined.size(), joins ? 1 : 0);
    QCOMPARE(roster.device(1), joins ? 1 : -1);
    QCOMPARE(roster.waiting(), !joins);
    QCOMPARE(questions.size(), asked);
    if (asked > 0)
        QVERIFY2(questions[0].contains(secondSerial) && questions[0].contains("KS-ELSEWHERE"), qPrintable(questions[0]));
    if (joins) {
        QCOMPARE(joined[0], (QVariantList{1, 1, secondSerial}));
        QCOMPARE(roster.serial(1), secondSerial);
        QCOMPARE(assignment.device(1), 1);
        // Opened as a reopened camera is: its time-out and its stored parameters.
        QVERIFY(logHas("CameraSetTimeout 1 700"));
        QVERIFY(logHas("CameraLoadParameter 1 0"));
        int size = 0;
        QCOMPARE(CameraGetImageBufferSize(1, &size, KORVID2_FORMAT_GREY8), KORVID2_OK);
    } else {
        // Left closed, and not asked about again.
        int size = 0;
        QVERIFY(CameraGetImageBufferSize(1, &size, KORVID2_FORMAT_GREY8) != KORVID2_OK);
        korvid2test::clearCallLog();
        roster.look();
        QCOMPARE(questions.size(), asked);
        QVERIFY(!logHas("CameraInit 1"));
    }
    QSettings file("setting.ini", QSettings::IniFormat);
    QCOMPARE(file.value("Camera/Cam1").toString(), stored);
    QCOMPARE(file.value("Camera/Cam0").toString(), firstSerial);
}

void CameraRosterTest::servedSlotsLeaveTheRosterIdle()
{
    store->setValue("Camera/Cam0", firstSerial);
    store->setValue("Camera/Cam1", secondSerial);
    CameraInit(0);
    CameraInit(1);
    SlotAssignment::Outcome assignment{{0, 1}, {firstSerial, secondSerial}};
    CameraRoster roster(*store, assignment, nullptr);
    roster.start({}, 2, 700);
    QVERIFY(!roster.waiting());
    korvid2test::clearCallLog();
    korvid2test::setCallLogging(true);
    roster.look();
    QVERIFY(korvid2test::callLog().empty());
}

QTEST_MAIN(CameraRosterTest)
#include "test_camera_roster.moc"
