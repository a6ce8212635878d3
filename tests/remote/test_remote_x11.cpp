// The global hotkey and the "QX CAMERA" message on a real X server (Xvfb).

#include "CameraMessageFilter.h"
#include "GlobalHotkey.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QX11Info>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

constexpr uint16_t lockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

int runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int xdotool(const QStringList& arguments)
{
    return runTool(QStringLiteral("xdotool"), arguments);
}

int sendCameraMessage(const QStringList& arguments)
{
    return runTool(QStringLiteral(QXCAMERA_SEND), arguments);
}

// Another X client, as a second running copy of the program would be.
class OtherClient
{
public:
    OtherClient() : connection(xcb_connect(nullptr, nullptr))
    {
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }
    ~OtherClient()
    {
        xcb_disconnect(connection);
    }

    bool isConnected() const { return !xcb_connection_has_error(connection); }

    bool grabCtrlW(uint16_t lockVariant)
    {
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(connection, 0, root, XCB_MOD_MASK_CONTROL | lockVariant, keycodeOfW(),
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(connection, cookie);
        std::free(error);
        return !error;
    }

    // The modifiers and locks in effect now.
    uint16_t modifierState()
    {
        xcb_query_pointer_reply_t* pointer =
            xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
        const uint16_t state = pointer ? pointer->mask : 0;
        std::free(pointer);
        return state;
    }

    // Returns once the server has done it: requests of two clients are not
    // ordered, so a flush alone lets the other client's grab arrive first.
    void ungrabAll()
    {
        const xcb_void_cookie_t done = xcb_ungrab_key_checked(connection, XCB_GRAB_ANY, root, XCB_MOD_MASK_ANY);
        free(xcb_request_check(connection, done));
    }

private:
    xcb_keycode_t keycodeOfW()
    {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
        xcb_keycode_t keycode = 0;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int key = 0; key < count && keycode == 0; ++key) {
            if (keysyms[key * mapping->keysyms_per_keycode] == 'w')
                keycode = static_cast<xcb_keycode_t>(setup->min_keycode + key);
        }
        std::free(mapping);
        return keycode;
    }

    xcb_connection_t* connection;
    xcb_window_t root = 0;
};

} // namespace

class TestRemoteX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hotkeyFiresWhileAnotherWindowHasFocus_data();
    void hotkeyFiresWhileAnotherWindowHasFocus();
    void secondGrabFails();
    void unregisterReleasesEveryVariant();
    void cameraMessagesCounted();
    void messagesForOtherWindowsIgnored();
};

void TestRemoteX11::initTestCase()
{
    QVERIFY2(QX11Info::isPlatformX11(), "needs an X11 display");
}

void TestRemoteX11::hotkeyFiresWhileAnotherWindowHasFocus_data()
{
    QTest::addColumn<QString>("lockKey");
    QTest::addColumn<int>("lockMask");
    QTest::newRow("no lock") << QString() << 0;
    QTest::newRow("caps lock") << QStringLiteral("Caps_Lock") << int(XCB_MOD_MASK_LOCK);
    QTest::newRow("num lock") << QStringLiteral("Num_Lock") << int(XCB_MOD_MASK_2);
}

void TestRemoteX11::hotkeyFiresWhileAnotherWindowHasFocus()
{
    QFETCH(QString, lockKey);
    QFETCH(int, lockMask);

    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("main"));
    mainWindow.resize(200, 100);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    QLineEdit other;
    other.setWindowTitle(QStringLiteral("other"));
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    GlobalHotkey hotkey;
    QCOMPARE(hotkey.registerHotkey(), GlobalHotkey::Registration::Registered);
    QSignalSpy activations(&hotkey, &GlobalHotkey::activated);

    OtherClient observer;
    if (!lockKey.isEmpty())
        QCOMPARE(xdotool({QStringLiteral("key"), lockKey}), 0);
    QCOMPARE(observer.modifierState() & (XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2), lockMask);
    QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+w")}), 0);
    QTRY_COMPARE(activations.count(), 1);
    // Plain w is no hotkey and reaches the focused window.
    QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("w")}), 0);
    if (!lockKey.isEmpty())
        QCOMPARE(xdotool({QStringLiteral("key"), lockKey}), 0);
    QTRY_VERIFY(!other.text().isEmpty());
    QCOMPARE(observer.modifierState() & (XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2), 0);
    QCOMPARE(activations.count(), 1);
    QCOMPARE(other.text().toLower(), QStringLiteral("w"));
    QCOMPARE(QApplication::activeWindow(), &other);
}

void TestRemoteX11::secondGrabFails()
{
    OtherClient first;
    QVERIFY(first.isConnected());
    QVERIFY(first.grabCtrlW(XCB_MOD_MASK_2));

    GlobalHotkey hotkey;
    QTest::ignoreMessage(QtWarningMsg, "global hotkey Ctrl+W not grabbed");
    QCOMPARE(hotkey.registerHotkey(), GlobalHotkey::Registration::Failed);
    QVERIFY(!hotkey.isRegistered());
    // The variants it did get are given back, not kept half-registered.
    QVERIFY(first.grabCtrlW(0));
    first.ungrabAll();

    QCOMPARE(hotkey.registerHotkey(), GlobalHotkey::Registration::Registered);
    OtherClient second;
    QVERIFY(!second.grabCtrlW(0));
}

void TestRemoteX11::unregisterReleasesEveryVariant()
{
    GlobalHotkey hotkey;
    QCOMPARE(hotkey.registerHotkey(), GlobalHotkey::Registration::Registered);
    hotkey.unregisterHotkey();
    QVERIFY(!hotkey.isRegistered());

    OtherClient other;
    for (const uint16_t variant : lockVariants)
        QVERIFY(other.grabCtrlW(variant));
}

void TestRemoteX11::cameraMessagesCounted()
{
    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Vistrel under test"));
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    CameraMessageFilter messages(&mainWindow);
    QVERIFY(messages.isActive());
    int userMessageCount = 0;
    QString status;
    connect(&messages, &CameraMessageFilter::received, this,
            [&] { status = QStringLiteral("%1 WM_USERDEFMSG received.").arg(userMessageCount++); });

    // By id, by title, and by the WM_CLASS that Qt derives from the program's name.
    const QList<QStringList> addressings{
        {QStringLiteral("--window"), QString::number(mainWindow.winId())},
        {QStringLiteral("--title"), mainWindow.windowTitle()},
        {QStringLiteral("--class"), QFileInfo(QCoreApplication::applicationFilePath()).fileName()},
    };
    for (int i = 0; i < addressings.size(); ++i) {
        QCOMPARE(sendCameraMessage(addressings.at(i)), 0);
        QTRY_COMPARE(status, QStringLiteral("%1 WM_USERDEFMSG received.").arg(i));
    }
}

void TestRemoteX11::messagesForOtherWindowsIgnored()
{
    QWidget mainWindow;
    mainWindow.show();
    QWidget otherWindow;
    otherWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QVERIFY(QTest::qWaitForWindowExposed(&otherWindow));

    CameraMessageFilter messages(&mainWindow);
    QSignalSpy received(&messages, &CameraMessageFilter::received);
    // Qt's own note on a message that no filter took.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Unhandled client message:.*QX CAMERA")));
    QCOMPARE(sendCameraMessage({QStringLiteral("--window"), QString::number(otherWindow.winId())}), 0);
    QCOMPARE(sendCameraMessage({QStringLiteral("--title"), QStringLiteral("no such window")}), 1);
    QCOMPARE(sendCameraMessage({QStringLiteral("--window"), QStringLiteral("0x7fffffff")}), 2);
    QCOMPARE(sendCameraMessage({QStringLiteral("--window"), QStringLiteral("main")}), 2);
    QTest::qWait(200);
    QCOMPARE(received.count(), 0);

    QCOMPARE(sendCameraMessage({QStringLiteral("--window"), QString::number(mainWindow.winId())}), 0);
    QTRY_COMPARE(received.count(), 1);
}

QTEST_MAIN(TestRemoteX11)
#include "test_remote_x11.moc"
