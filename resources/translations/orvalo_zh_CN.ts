<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <location filename="../forms/AboutDialog.ui" line="14"/>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <location filename="../forms/AboutDialog.ui" line="34"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Vistrel multiple cameras demo application.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Vistrel 多相机演示程序。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../forms/AboutDialog.ui" line="73"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>BoardDialog</name>
    <message>
        <location filename="../forms/BoardDialog.ui" line="14"/>
        <source>Chessboard</source>
        <translation>棋盘格</translation>
    </message>
    <message>
        <location filename="../forms/BoardDialog.ui" line="20"/>
        <source>Inner corners of the chessboard that every camera sees at least:</source>
        <translation>每台相机至少能看到的棋盘格内角点数：</translation>
    </message>
    <message>
        <location filename="../forms/BoardDialog.ui" line="32"/>
        <source>Across</source>
        <translation>横向</translation>
    </message>
    <message>
        <location filename="../forms/BoardDialog.ui" line="52"/>
        <source>Down</source>
        <translation>纵向</translation>
    </message>
    <message>
        <location filename="../forms/BoardDialog.ui" line="89"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location filename="../forms/BoardDialog.ui" line="99"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CalibrateDialog</name>
    <message>
        <location filename="../forms/CalibrateDialog.ui" line="14"/>
        <source>Calibrate</source>
        <translation>标定</translation>
    </message>
    <message>
        <location filename="../forms/CalibrateDialog.ui" line="20"/>
        <source>Set grid count.</source>
        <translation>请设置网格数。</translation>
    </message>
    <message>
        <location filename="../forms/CalibrateDialog.ui" line="29"/>
        <source>Camera 0</source>
        <translation>相机 0</translation>
    </message>
    <message>
        <location filename="../forms/CalibrateDialog.ui" line="36"/>
        <source>Camera 1</source>
        <translation>相机 1</translation>
    </message>
    <message>
        <location filename="../forms/CalibrateDialog.ui" line="43"/>
        <source>Camera 2</source>
        <translation>相机 2</translation>
    </message>
    <message>
        <location filename="../forms/CalibrateDialog.ui" line="50"/>
        <source>Camera 3</source>
        <translation>相机 3</translation>
    </message>
    <message>
        <location filename="../forms/CalibrateDialog.ui" line="57"/>
        <source>X Grid Count</source>
        <translation>X 方向网格数</translation>
    </message>
    <message>
        <location filename="../forms/CalibrateDialog.ui" line="76"/>
        <source>Y Grid Count</source>
        <translation>Y 方向网格数</translation>
    </message>
    <message>
        <location filename="../forms/CalibrateDialog.ui" line="115"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location filename="../forms/CalibrateDialog.ui" line="122"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Camera %1: the %2 grid count must be a whole number, 1 or more.</source>
        <translation>相机 %1：%2 方向网格数必须是不小于 1 的整数。</translation>
    </message>
</context>
<context>
    <name>CalibrationLoader</name>
    <message>
        <location filename="../../calibration/CalibrationLoader.cpp" line="24"/>
        <source>There is not enough memory for the remap tables of calibration file %1 (%2 x %3 frames); calibration is off.</source>
        <translation>内存不足，无法为标定文件 %1 建立重映射表（%2 x %3 帧）；标定已关闭。</translation>
    </message>
    <message>
        <location filename="../../calibration/CalibrationLoader.cpp" line="69"/>
        <source>%1 Calibration is off.</source>
        <translation>%1 标定已关闭。</translation>
    </message>
</context>
<context>
    <name>CalibrationRun</name>
    <message>
        <location filename="../../calibration/CalibrationRun.cpp" line="108"/>
        <source>There is not enough memory for the remap tables of %1 x %2 frames.</source>
        <translation>内存不足，无法为 %1 x %2 的帧建立重映射表。</translation>
    </message>
</context>
<context>
    <name>CaptureThread</name>
    <message>
        <location filename="../../camera/CaptureThread.cpp" line="101"/>
        <source>Camera %1: %2</source>
        <translation>相机%1：%2</translation>
    </message>
</context>
<context>
    <name>FrameBounds</name>
    <message>
        <location filename="../../camera/FrameBounds.cpp" line="13"/>
        <source>Frames of %1 x %2 pixels are not supported (at most %3 pixels a side and %4 pixels in all).</source>
        <translation>不支持 %1 x %2 像素的帧（每边最多 %3 像素，总共最多 %4 像素）。</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>See --help for what can be given.</source>
        <translation>可用的选项见 --help。</translation>
    </message>
    <message>
        <source>Show this help and quit.</source>
        <translation>显示本帮助并退出。</translation>
    </message>
    <message>
        <source>Show the version and quit.</source>
        <translation>显示版本并退出。</translation>
    </message>
    <message>
        <source>Keep settings, calibrations, marks and snapshots in &lt;folder&gt;, which must exist (default: %1, made on first use).</source>
        <translation>将设置、标定、标记和快照保存在 &lt;文件夹&gt; 中，该文件夹必须已存在（默认：%1，首次使用时创建）。</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Show &lt;count&gt; simulated cameras (1 to %1) instead of the attached ones.</source>
        <translation>显示 &lt;数量&gt; 台模拟相机（1 到 %1 台），代替已连接的相机。</translation>
    </message>
    <message>
        <source>count</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Use &lt;language&gt; (en or zh) for this start only; the stored choice stays as it is.</source>
        <translation>仅本次启动使用 &lt;语言&gt;（en 或 zh）；已保存的选择保持不变。</translation>
    </message>
    <message>
        <source>language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Vistrel shows up to four inspection cameras live in one view, stitches them with a four-corner calibration and saves snapshots with their marks.</source>
        <translation>Vistrel 在一个视图中实时显示最多四台检测相机，用四角标定将画面拼接起来，并保存带标记的快照。</translation>
    </message>
    <message>
        <source>Unexpected argument '%1'.</source>
        <translation>多余的参数“%1”。</translation>
    </message>
    <message>
        <source>--lang takes en or zh, not '%1'.</source>
        <translation>--lang 只接受 en 或 zh，不接受“%1”。</translation>
    </message>
    <message>
        <source>--simulated takes a number of cameras from 1 to %1, not '%2'.</source>
        <translation>--simulated 只接受 1 到 %1 的相机数量，不接受“%2”。</translation>
    </message>
    <message>
        <source>--workdir needs a folder.</source>
        <translation>--workdir 需要一个文件夹。</translation>
    </message>
</context>
<context>
    <name>LiveView</name>
    <message>
        <location filename="../../view/LiveView.cpp" line="58"/>
        <source>No signal</source>
        <translation>无信号</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../forms/MainWindow.ui" line="14"/>
        <source>Vistrel</source>
        <translation>Vistrel</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="74"/>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="84"/>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="96"/>
        <source>&amp;Tools</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="104"/>
        <source>Calibrate</source>
        <translation>标定</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="115"/>
        <source>&amp;Language</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="121"/>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="134"/>
        <source>toolBar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="170"/>
        <source>&amp;Play</source>
        <translation>播放(&amp;P)</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="179"/>
        <source>Pa&amp;use</source>
        <translation>暂停(&amp;U)</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="188"/>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="193"/>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="202"/>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="211"/>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="220"/>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="229"/>
        <source>&amp;Setting</source>
        <translation>设置(&amp;S)</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="234"/>
        <source>English&lt;-&gt;Chinese</source>
        <translation>English&lt;-&gt;中文</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="239"/>
        <source>About </source>
        <translation>关于</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="244"/>
        <source>IO Control</source>
        <translation>IO 控制</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="253"/>
        <location filename="../forms/MainWindow.ui" line="256"/>
        <source>Zoom Fit</source>
        <translation>适应窗口</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="265"/>
        <source>Rearrange</source>
        <translation>重新排列</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="274"/>
        <source>LOGO</source>
        <translation>标志</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="283"/>
        <source>Trigger</source>
        <translation>触发</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="292"/>
        <source>Save Single</source>
        <translation>单张保存</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="301"/>
        <source>Tilt</source>
        <translation>标记角点</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="310"/>
        <source>Clear</source>
        <translation>清除标记</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="319"/>
        <source>Execute</source>
        <translation>执行标定</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="331"/>
        <source>Enable</source>
        <translation>启用标定</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="340"/>
        <source>Save Corner</source>
        <translation>保存角点</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="349"/>
        <source>Load Corner</source>
        <translation>加载角点</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="358"/>
        <source>Barcode</source>
        <translation>条码</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="367"/>
        <location filename="../forms/MainWindow.ui" line="370"/>
        <source>Date Time</source>
        <translation>日期时间</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="375"/>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="378"/>
        <source>F4</source>
        <translation>F4</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="383"/>
        <source>Exit full screen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="386"/>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="398"/>
        <source>Freeze</source>
        <translation>冻结画面</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="409"/>
        <source>Find Corners</source>
        <translation>查找角点</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="412"/>
        <source>Find the chessboard&apos;s corners in every camera</source>
        <translation>在每台相机的画面中查找棋盘格角点</translation>
    </message>
</context>
<context>
    <name>SettingDialog</name>
    <message>
        <location filename="../forms/SettingDialog.ui" line="14"/>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="39"/>
        <source>Sensor</source>
        <translation>传感器</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="45"/>
        <source>Select Camera</source>
        <translation>选择相机</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="60"/>
        <source>Image Enhancement</source>
        <translation>图像增强</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="66"/>
        <source>Gamma</source>
        <translation>伽马</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="105"/>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="144"/>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="183"/>
        <source>Black Level</source>
        <translation>黑电平</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="219"/>
        <source>Exposure</source>
        <translation>曝光</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="225"/>
        <source>Advanced Gain</source>
        <translation>高级增益</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="267"/>
        <source>Auto Gain</source>
        <translation>自动增益</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="312"/>
        <source>Auto Exposure</source>
        <translation>自动曝光</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="357"/>
        <source>Exposure Scale</source>
        <translation>曝光倍率</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="402"/>
        <source>Timeout  </source>
        <translation>超时  </translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="441"/>
        <source>AE Target</source>
        <translation>自动曝光目标</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="474"/>
        <source>Flicker Avoidence</source>
        <translation>抗频闪</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="487"/>
        <source>Frame Control</source>
        <translation>帧控制</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="495"/>
        <source>Mirror X</source>
        <translation>水平镜像</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="502"/>
        <source>Mirror Y</source>
        <translation>垂直镜像</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="513"/>
        <source>HighSpeed</source>
        <translation>高速模式</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="520"/>
        <source>Delay</source>
        <translation>帧延时</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="564"/>
        <source>Enter trigger mode</source>
        <translation>进入触发模式</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="574"/>
        <source>Parameter</source>
        <translation>相机参数</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="580"/>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="587"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="611"/>
        <source>Capture</source>
        <translation>抓拍</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="617"/>
        <source>Save Path</source>
        <translation>保存路径</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="628"/>
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="639"/>
        <source>Quality</source>
        <translation>质量</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="682"/>
        <source>Delay </source>
        <translation>延时 </translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="696"/>
        <source>ms to save</source>
        <translation>毫秒后保存</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="708"/>
        <source>File Format</source>
        <translation>文件格式</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="714"/>
        <source>BMP</source>
        <translation>BMP</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="724"/>
        <source>JPG</source>
        <translation>JPG</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="731"/>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="741"/>
        <source>COM</source>
        <translation>串口</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="747"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="767"/>
        <source>Overlay</source>
        <translation>叠加信息</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="773"/>
        <source>Date time format</source>
        <translation>日期时间格式</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="793"/>
        <source>Save the captured image</source>
        <translation>保存抓拍图像</translation>
    </message>
    <message>
        <location filename="../../settings/SettingDialog.cpp" line="459"/>
        <source>Open Directory</source>
        <translation>选择保存文件夹</translation>
    </message>
</context>
<context>
    <name>WorkFolder</name>
    <message>
        <source>Cannot make the working folder %1.</source>
        <translation>无法创建工作文件夹 %1。</translation>
    </message>
    <message>
        <source>Cannot copy %1 into %2: %3</source>
        <translation>无法将 %1 复制到 %2：%3</translation>
    </message>
    <message>
        <source>The working folder %1 does not exist.</source>
        <translation>工作文件夹 %1 不存在。</translation>
    </message>
    <message>
        <source>%1 is not a folder.</source>
        <translation>%1 不是文件夹。</translation>
    </message>
    <message>
        <source>The working folder %1 cannot be written.</source>
        <translation>工作文件夹 %1 无法写入。</translation>
    </message>
    <message>
        <source>Cannot enter the working folder %1.</source>
        <translation>无法进入工作文件夹 %1。</translation>
    </message>
</context>
<context>
    <name>SensorPage</name>
    <message>
        <location filename="../../settings/SensorPage.cpp" line="123"/>
        <location filename="../../settings/SensorPage.cpp" line="211"/>
        <source>Cam%1</source>
        <translation>相机%1</translation>
    </message>
    <message>
        <location filename="../../settings/SensorPage.cpp" line="129"/>
        <source>50Hz</source>
        <translation>50Hz</translation>
    </message>
    <message>
        <location filename="../../settings/SensorPage.cpp" line="129"/>
        <source>60Hz</source>
        <translation>60Hz</translation>
    </message>
</context>
<context>
    <name>SnapshotWriter</name>
    <message>
        <source>unknown image type</source>
        <translation>未知的图像类型</translation>
    </message>
    <message>
        <source>nothing to save: the scene is empty or too large</source>
        <translation>无可保存内容：画面为空或过大</translation>
    </message>
    <message>
        <source>Saved image </source>
        <translation>已保存图像 </translation>
    </message>
    <message>
        <source>Failed to save image %1: %2</source>
        <translation>保存图像 %1 失败：%2</translation>
    </message>
    <message>
        <source>Snapshot dropped: %1 pending snapshots are still being written</source>
        <translation>快照已丢弃：仍有 %1 张快照正在写入</translation>
    </message>
</context>
<context>
    <name>CornerGuidance</name>
    <message>
        <source>Camera %1: corner %2 of 4</source>
        <translation>相机 %1：第 %2 个角点（共 4 个）</translation>
    </message>
</context>
<context>
    <name>CornerFinder</name>
    <message>
        <source>No chessboard found on camera %1: mark its corners by hand.</source>
        <translation>相机 %1 上未找到棋盘格：请手动标记其角点。</translation>
    </message>
    <message>
        <source>Camera %1 shows no targets: its corners are the largest rectangle it sees; check them against its neighbours.</source>
        <translation>相机 %1 上没有标靶：其角点取自它所见的最大矩形，请对照相邻相机检查。</translation>
    </message>
    <message>
        <source>Corners found on every camera: move any that are off, then Execute.</source>
        <translation>已在每台相机上找到角点：如有偏差请移动，然后执行。</translation>
    </message>
</context>
<context>
    <name>SeamMeasure</name>
    <message>
        <source>Seams: none</source>
        <translation>拼缝：无</translation>
    </message>
    <message>
        <source>%1 %2 px</source>
        <translation>%1 %2 像素</translation>
    </message>
    <message>
        <source>%1 not measured</source>
        <translation>%1 未测得</translation>
    </message>
    <message>
        <source>Seams: %1</source>
        <translation>拼缝：%1</translation>
    </message>
</context>
</TS>
