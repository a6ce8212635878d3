<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <location filename="../forms/AboutDialog.ui" line="+14"/>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Vistrel multiple cameras demo application.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Vistrel 多相机演示程序。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location filename="../../app/AboutDialog.cpp" line="+40"/>
        <source>demo images, %1 slots</source>
        <translation>演示图像，%1 个位置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1, %2 in use</source>
        <translation>%1，使用中 %2 个</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Built</source>
        <translation>构建日期</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Qt</source>
        <translation>Qt 版本</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OpenCV</source>
        <translation>OpenCV 版本</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Aravis</source>
        <translation>Aravis 版本</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>not built in</source>
        <translation>未编入</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cameras</source>
        <translation>相机</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>simulated</source>
        <translation>模拟相机</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>none</source>
        <translation>无</translation>
    </message>
</context>
<context>
    <name>BoardDialog</name>
    <message>
        <location filename="../forms/BoardDialog.ui" line="+14"/>
        <source>Chessboard</source>
        <translation>棋盘格</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Inner corners of the chessboard that every camera sees at least:</source>
        <translation>每台相机至少能看到的棋盘格内角点数：</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Across</source>
        <translation>横向</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Down</source>
        <translation>纵向</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>BoardPrint</name>
    <message>
        <source>Cannot write %1.</source>
        <translation>无法写入 %1。</translation>
    </message>
    <message>
        <source>Identity board %1 x %2 squares of %3 mm, markers %4 mm, %5</source>
        <translation>标识标定板 %1 x %2 格，每格 %3 毫米，标记 %4 毫米，%5</translation>
    </message>
    <message>
        <source>The board is written as .png or .pdf, not as %1.</source>
        <translation>标定板只能写为 .png 或 .pdf，不能写为 %1。</translation>
    </message>
    <message>
        <source>The resolution must be 50 to 2400 dpi, not %1.</source>
        <translation>分辨率必须为 50 到 2400 dpi，而不是 %1。</translation>
    </message>
</context>
<context>
    <name>CalibrateDialog</name>
    <message>
        <location filename="../forms/CalibrateDialog.ui" line="+14"/>
        <source>Calibrate</source>
        <translation>标定</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Set grid count.</source>
        <translation>请设置网格数。</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Camera 0</source>
        <translation>相机 0</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Camera 1</source>
        <translation>相机 1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Camera 2</source>
        <translation>相机 2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Camera 3</source>
        <translation>相机 3</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>X Grid Count</source>
        <translation>X 方向网格数</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Y Grid Count</source>
        <translation>Y 方向网格数</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../../calibration/CalibrateDialog.cpp" line="+106"/>
        <source>Camera %1: the %2 grid count must be a whole number, 1 or more.</source>
        <translation>相机 %1：%2 方向网格数必须是不小于 1 的整数。</translation>
    </message>
</context>
<context>
    <name>CalibrationDesk</name>
    <message>
        <source>Clear</source>
        <translation>清除标记</translation>
    </message>
    <message>
        <source>#%1: %2 %3 Total:%4</source>
        <translation>#%1：%2 %3 共:%4</translation>
    </message>
    <message>
        <source>Delete all marks and both overlays? Undo brings them back.</source>
        <translation>删除所有标记和两个叠加文字吗？可以撤销。</translation>
    </message>
    <message>
        <source>Override?</source>
        <translation>覆盖？</translation>
    </message>
    <message>
        <source>No marks in the canvas, do you still want to save?</source>
        <translation>画面中没有标记，仍要保存吗？</translation>
    </message>
    <message>
        <source>Could not save the marks to %1: %2</source>
        <translation>无法将标记保存到 %1：%2</translation>
    </message>
    <message>
        <source>Saved 1 mark to %1</source>
        <translation>已将 1 个标记保存到 %1</translation>
    </message>
    <message>
        <source>Saved %1 marks to %2</source>
        <translation>已将 %1 个标记保存到 %2</translation>
    </message>
    <message>
        <source>Could not read the marks from %1</source>
        <translation>无法从 %1 读取标记</translation>
    </message>
    <message>
        <source>Loaded 1 mark from %1</source>
        <translation>已从 %1 载入 1 个标记</translation>
    </message>
    <message>
        <source>Loaded %1 marks from %2</source>
        <translation>已从 %2 载入 %1 个标记</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Could not save the settings to %1.</source>
        <translation>无法将设置保存到 %1。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Calibrated, but not every seam is right:</source>
        <translation>已标定，但并非每条拼缝都正确：</translation>
    </message>
</context>
<context>
    <name>CalibrationFile</name>
    <message>
        <source>the lens&apos;s camera matrix (%1)</source>
        <translation>镜头的相机矩阵（%1）</translation>
    </message>
    <message>
        <source>the lens&apos;s distortion (%1)</source>
        <translation>镜头的畸变系数（%1）</translation>
    </message>
    <message>
        <source>%1 describes no lens: its focal lengths must be positive and its last row 0 0 1</source>
        <translation>%1 不描述任何镜头：其焦距必须为正，最后一行必须为 0 0 1</translation>
    </message>
    <message>
        <location filename="../../calibration/CalibrationFile.cpp" line="+127"/>
        <location line="+9"/>
        <source>Cannot write calibration file %1: %2</source>
        <translation>无法写入标定文件 %1：%2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Calibration file %1 is not usable (%2); calibration is off.</source>
        <translation>标定文件 %1 无法使用（%2）；标定已关闭。</translation>
    </message>
    <message>
        <source>the perspective matrix (%1)</source>
        <translation>透视矩阵（%1）</translation>
    </message>
    <message>
        <source>the marked corners (%1)</source>
        <translation>标记的角点（%1）</translation>
    </message>
    <message>
        <source>the destination corners (%1)</source>
        <translation>目标角点（%1）</translation>
    </message>
    <message>
        <source>%1 is not a table of %2 x %3 double-precision numbers</source>
        <translation>%1 不是 %2 x %3 的双精度数表</translation>
    </message>
    <message>
        <source>%1 is not a table of %2 x %3 single-precision numbers</source>
        <translation>%1 不是 %2 x %3 的单精度数表</translation>
    </message>
    <message>
        <source>%1 holds something that is not a number</source>
        <translation>%1 含有不是数字的内容</translation>
    </message>
    <message>
        <source>%1 holds a value that is not finite (NaN or infinity)</source>
        <translation>%1 含有非有限值（NaN 或无穷大）</translation>
    </message>
    <message>
        <source>it is not a calibration file</source>
        <translation>它不是标定文件</translation>
    </message>
    <message>
        <source>%1 is there twice</source>
        <translation>%1 出现了两次</translation>
    </message>
    <message>
        <source>it is damaged or cut off (line %1)</source>
        <translation>文件已损坏或不完整（第 %1 行）</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>缺少%1</translation>
    </message>
    <message>
        <source>%1 do not span a picture: they lie on one point or line, or cross</source>
        <translation>%1 围不成画面：它们落在一点或一条线上，或相互交叉</translation>
    </message>
    <message>
        <source>it is far larger than a calibration file</source>
        <translation>它远大于标定文件</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>它是空的</translation>
    </message>
</context>
<context>
    <name>CalibrationLoader</name>
    <message>
        <location filename="../../calibration/CalibrationLoader.cpp" line="+24"/>
        <source>There is not enough memory for the remap tables of calibration file %1 (%2 x %3 frames); calibration is off.</source>
        <translation>内存不足，无法为标定文件 %1 建立重映射表（%2 x %3 帧）；标定已关闭。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Calibration file %1 is not usable (no remap tables can be built from its matrix); calibration is off.</source>
        <translation>标定文件 %1 无法使用（无法从其矩阵生成映射表）；标定已关闭。</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>%1 Calibration is off.</source>
        <translation>%1 标定已关闭。</translation>
    </message>
</context>
<context>
    <name>CalibrationRun</name>
    <message>
        <location filename="../../calibration/CalibrationRun.cpp" line="+68"/>
        <source>The frame size %1 x %2 leaves nothing to calibrate.</source>
        <translation>图像尺寸 %1 x %2 无可标定的区域。</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>There is not enough memory for the remap tables of %1 x %2 frames.</source>
        <translation>内存不足，无法为 %1 x %2 的帧建立重映射表。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Camera %1: the marked corners enclose no area; please mark them again.</source>
        <translation>相机 %1：所标记的角点未围成区域，请重新标记。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Camera %1: the X grid count is %2; it must be 1 or more.</source>
        <translation>相机 %1：X 方向网格数为 %2，必须至少为 1。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Camera %1: the Y grid count is %2; it must be 1 or more.</source>
        <translation>相机 %1：Y 方向网格数为 %2，必须至少为 1。</translation>
    </message>
</context>
<context>
    <name>CameraRoster</name>
    <message>
        <location filename="../../camera/CameraRoster.cpp"/>
        <source>New camera</source>
        <translation>新相机</translation>
    </message>
    <message>
        <location filename="../../camera/CameraRoster.cpp"/>
        <source>Camera %1 (%2) is not connected, but camera %3, which belongs to no slot, is. Use %3 as camera %1 from now on?</source>
        <translation>相机%1（%2）未连接，但不属于任何位置的相机 %3 已连接。今后将 %3 用作相机%1吗？</translation>
    </message>
</context>
<context>
    <name>CapturePage</name>
    <message>
        <source>Open Directory</source>
        <translation>选择保存文件夹</translation>
    </message>
</context>
<context>
    <name>CaptureThread</name>
    <message>
        <location filename="../../camera/CaptureThread.cpp" line="+133"/>
        <location line="+3"/>
        <location line="+22"/>
        <source>Camera %1: %2</source>
        <translation>相机%1：%2</translation>
    </message>
</context>
<context>
    <name>CommandExecutor</name>
    <message>
        <location filename="../../remote/CommandExecutor.cpp"/>
        <source>Unknown serial command: %1</source>
        <translation>未知的串口命令：%1</translation>
    </message>
    <message>
        <source>%1 refused: the longest delay is %2 ms; the delay stays %3 ms.</source>
        <translation>%1 已拒绝：最长延时为 %2 毫秒；延时保持 %3 毫秒。</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../../app/CommandLine.cpp" line="+58"/>
        <source>See --help for what can be given.</source>
        <translation>可用的选项见 --help。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Show this help and quit.</source>
        <translation>显示本帮助并退出。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show the version and quit.</source>
        <translation>显示版本并退出。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Keep settings, calibrations, marks and snapshots in &lt;folder&gt;, which must exist (default: %1, made on first use).</source>
        <translation>将设置、标定、标记和快照保存在 &lt;文件夹&gt; 中，该文件夹必须已存在（默认：%1，首次使用时创建）。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Show &lt;count&gt; simulated cameras (1 to %1) instead of the attached ones.</source>
        <translation>显示 &lt;数量&gt; 台模拟相机（1 到 %1 台），代替已连接的相机。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>count</source>
        <translation>数量</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Use &lt;language&gt; (en or zh) for this start only; the stored choice stays as it is.</source>
        <translation>仅本次启动使用 &lt;语言&gt;（en 或 zh）；已保存的选择保持不变。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>language</source>
        <translation>语言</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Vistrel shows up to four inspection cameras live in one view, stitches them with a four-corner calibration and saves snapshots with their marks.</source>
        <translation>Vistrel 在一个视图中实时显示最多四台检测相机，用四角标定将画面拼接起来，并保存带标记的快照。</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>多余的参数“%1”。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--lang takes en or zh, not &apos;%1&apos;.</source>
        <translation>--lang 只接受 en 或 zh，不接受“%1”。</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>--simulated takes a number of cameras from 1 to %1, not &apos;%2&apos;.</source>
        <translation>--simulated 只接受 1 到 %1 的相机数量，不接受“%2”。</translation>
    </message>
    <message>
        <location line="-16"/>
        <source>--workdir needs a folder.</source>
        <translation>--workdir 需要一个文件夹。</translation>
    </message>
    <message>
        <location filename="../../app/CommandLine.cpp"/>
        <source>Show the working folder&apos;s demo images instead of cameras, for this start only.</source>
        <translation>显示工作文件夹中的演示图像代替相机，仅本次启动有效。</translation>
    </message>
</context>
<context>
    <name>CornerFinder</name>
    <message>
        <source>Lenses not estimated (%1): ideal lenses kept.</source>
        <translation>未估计镜头（%1）：保持理想镜头。</translation>
    </message>
    <message>
        <source>the camera shows no identity board</source>
        <translation>该相机未拍到标识标定板</translation>
    </message>
    <message>
        <location filename="../../calibration/CornerFinder.cpp" line="+40"/>
        <source>No chessboard found on camera %1: mark its corners by hand.</source>
        <translation>相机 %1 上未找到棋盘格：请手动标记其角点。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Corners found on every camera: move any that are off, then Execute.</source>
        <translation>已在每台相机上找到角点：如有偏差请移动，然后执行。</translation>
    </message>
    <message>
        <source>Corners found on every camera by the board&apos;s identity: Execute.</source>
        <translation>已按标定板标识在每个相机上找到角点：请执行。</translation>
    </message>
    <message>
        <source>A plain chessboard&apos;s corners carry no identity, so the seams will stay unchecked: check them by eye, or print the identity board.</source>
        <translation>普通棋盘格的角点没有标识，拼缝将无法检查：请目视检查，或打印标识标定板。</translation>
    </message>
</context>
<context>
    <name>CornerGuidance</name>
    <message>
        <location filename="../../calibration/CornerGuidance.cpp" line="+27"/>
        <source>Camera %1: corner %2 of 4</source>
        <translation>相机 %1：第 %2 个角点（共 4 个）</translation>
    </message>
</context>
<context>
    <name>CornerOrder</name>
    <message>
        <location filename="../../calibration/CornerOrder.cpp" line="+58"/>
        <source>Please mark 4 corners for each camera first.</source>
        <translation>请先为每个相机标记 4 个角点。</translation>
    </message>
</context>
<context>
    <name>DisplayCheck</name>
    <message>
        <location filename="../../app/DisplayCheck.cpp"/>
        <source>vistrel: no display to show the window on (DISPLAY is not set). Start Vistrel in a desktop session, or on a virtual display: xvfb-run -a vistrel</source>
        <translation>vistrel：没有可显示窗口的显示器（未设置 DISPLAY）。请在桌面会话中启动 Vistrel，或在虚拟显示器上启动：xvfb-run -a vistrel</translation>
    </message>
    <message>
        <location filename="../../app/DisplayCheck.cpp"/>
        <source>vistrel: the display %1 does not answer. Start Vistrel in a desktop session, or on a virtual display: xvfb-run -a vistrel</source>
        <translation>vistrel：显示器 %1 没有响应。请在桌面会话中启动 Vistrel，或在虚拟显示器上启动：xvfb-run -a vistrel</translation>
    </message>
</context>
<context>
    <name>FrameBounds</name>
    <message>
        <location filename="../../camera/FrameBounds.cpp" line="+13"/>
        <source>Frames of %1 x %2 pixels are not supported (at most %3 pixels a side and %4 pixels in all).</source>
        <translation>不支持 %1 x %2 像素的帧（每边最多 %3 像素，总共最多 %4 像素）。</translation>
    </message>
</context>
<context>
    <name>FrameRate</name>
    <message>
        <location filename="../../view/FrameRate.cpp" line="+15"/>
        <location line="+6"/>
        <source>Camera fps: %1</source>
        <translation>相机帧率：%1</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>no device</source>
        <translation>无设备</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Cam%1 %2</source>
        <translation>相机%1 %2</translation>
    </message>
</context>
<context>
    <name>IdentityBoard</name>
    <message>
        <source>The identity board must have 3 to 200 squares across and down, not %1 x %2.</source>
        <translation>标识标定板横向和纵向必须有 3 到 200 格，而不是 %1 x %2。</translation>
    </message>
    <message>
        <source>The identity board&apos;s markers (%1 mm) must be smaller than its squares (%2 mm).</source>
        <translation>标识标定板的标记（%1 毫米）必须小于方格（%2 毫米）。</translation>
    </message>
    <message>
        <source>The identity board&apos;s marker dictionary %1 is unknown.</source>
        <translation>标识标定板的标记字典 %1 未知。</translation>
    </message>
    <message>
        <source>The marker dictionary %1 holds too few markers for %2 x %3 squares.</source>
        <translation>标记字典 %1 的标记数量不足以用于 %2 x %3 格。</translation>
    </message>
</context>
<context>
    <name>IdentityProposer</name>
    <message>
        <source>The cameras are in the wrong slots: from left to right the board shows cameras %1.</source>
        <translation>相机位置错误：标定板从左到右显示的相机依次为 %1。</translation>
    </message>
    <message>
        <source>camera %1 sees the board left of camera %2</source>
        <translation>相机 %1 看到的标定板位于相机 %2 的左侧</translation>
    </message>
    <message>
        <source>camera %1 sees the board above camera %2</source>
        <translation>相机 %1 看到的标定板位于相机 %2 的上方</translation>
    </message>
    <message>
        <source>The cameras are in the wrong slots: %1.</source>
        <translation>相机位置错误：%1。</translation>
    </message>
    <message>
        <source>Cameras %1 and %2 see no board %3 in common: let neighbouring cameras overlap by a few squares.</source>
        <translation>相机 %1 与 %2 没有共同看到的标定板%3：请让相邻相机重叠几格。</translation>
    </message>
    <message>
        <source>column</source>
        <translation>列</translation>
    </message>
    <message>
        <source>row</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Camera %1 shows too little of the identity board.</source>
        <translation>相机 %1 看到的标识标定板太少。</translation>
    </message>
    <message>
        <source>Camera %1 sees the identity board turned: its columns must run left to right and its rows down in every camera.</source>
        <translation>相机 %1 看到的标识标定板是转动的：在每个相机中，其列必须从左到右、其行必须从上到下。</translation>
    </message>
    <message>
        <source>Camera %1 sees too little of the board its neighbours see: let neighbouring cameras overlap by a few squares.</source>
        <translation>相机 %1 与相邻相机共同看到的标定板太少：请让相邻相机重叠几格。</translation>
    </message>
</context>
<context>
    <name>HistogramDock</name>
    <message>
        <location filename="../../app/HistogramDock.cpp" line="+1"/>
        <source>Histogram</source>
        <translation>直方图</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Logarithmic scale</source>
        <translation>对数刻度</translation>
    </message>
</context>
<context>
    <name>HistogramPlot</name>
    <message>
        <location filename="../../view/HistogramPlot.cpp" line="+1"/>
        <source>Camera %1: no picture</source>
        <translation>相机 %1：无画面</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Camera %1  at 255: %2 %  at 0: %3 %</source>
        <translation>相机 %1  255：%2 %  0：%3 %</translation>
    </message>
</context>
<context>
    <name>InstrumentsDesk</name>
    <message>
        <location filename="../../app/InstrumentsDesk.cpp" line="+1"/>
        <source>Highlight Clipping</source>
        <translation>高亮过曝</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Full scale in red, 0 in blue, on the screen only</source>
        <translation>满量程显示为红色，0 显示为蓝色，仅在屏幕上</translation>
    </message>
</context>
<context>
    <name>InteractiveScene</name>
    <message>
        <location filename="../../marks/InteractiveScene.cpp" line="+160"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please finish the current action first.</source>
        <translation>请先完成当前操作。</translation>
    </message>
</context>
<context>
    <name>KeyboardHelp</name>
    <message>
        <location filename="../../app/KeyboardHelp.cpp" line="+1"/>
        <source>Zoom about the pointer</source>
        <translation>以指针为中心缩放</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ctrl + mouse wheel</source>
        <translation>Ctrl + 鼠标滚轮</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move a picture</source>
        <translation>移动画面</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Drag it with the left button</source>
        <translation>用左键拖动</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Full screen, Save Single, Trigger</source>
        <translation>全屏、单独保存、触发</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Right-click a picture</source>
        <translation>右键单击画面</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move the selected marks or the grabbed corner by a pixel</source>
        <translation>将选中的标记或抓住的角点移动一个像素</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Arrow keys or W, A, S, D</source>
        <translation>方向键或 W、A、S、D</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete the selected marks</source>
        <translation>删除选中的标记</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel the mark being drawn</source>
        <translation>取消正在绘制的标记</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Take a snapshot from any program on the desktop</source>
        <translation>在桌面上任何程序中抓拍</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ctrl+W</source>
        <translation>Ctrl+W</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Keyboard Shortcuts</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Key or gesture</source>
        <translation>按键或手势</translation>
    </message>
</context>
<context>
    <name>LastSnapshotButton</name>
    <message>
        <location filename="../../app/LastSnapshotButton.cpp" line="+1"/>
        <source>Last snapshot: %1. Click to view it.</source>
        <translation>最近的快照：%1。单击查看。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>dropped</source>
        <translation>已丢弃</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The last snapshot, %1, was dropped.</source>
        <translation>最近的快照 %1 已被丢弃。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The last snapshot, %1, could not be written.</source>
        <translation>最近的快照 %1 无法写入。</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Camera Features…</source>
        <translation>相机特性…</translation>
    </message>
    <message>
        <location filename="../forms/MainWindow.ui" line="+14"/>
        <source>Vistrel</source>
        <translation>Vistrel</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>&amp;Tools</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Calibrate</source>
        <translation>标定</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>&amp;Language</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>toolBar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>&amp;Play</source>
        <translation>播放(&amp;P)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Pa&amp;use</source>
        <translation>暂停(&amp;U)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ctrl+=</source>
        <translation>Ctrl+=</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ctrl+-</source>
        <translation>Ctrl+-</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ctrl+0</source>
        <translation>Ctrl+0</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;Setting</source>
        <translation>设置(&amp;S)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>English&lt;-&gt;Chinese</source>
        <translation>English&lt;-&gt;中文</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>About </source>
        <translation>关于</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>IO Control</source>
        <translation>IO 控制</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+3"/>
        <source>Zoom Fit</source>
        <translation>适应窗口</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Rearrange</source>
        <translation>重新排列</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>LOGO</source>
        <translation>标志</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Trigger</source>
        <translation>触发</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Save Single</source>
        <translation>单张保存</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Tilt</source>
        <translation>标记角点</translation>
    </message>
    <message>
        <location line="+9"/>
        <location filename="../../app/MainWindow.cpp" line="+939"/>
        <source>Clear</source>
        <translation>清除标记</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Execute</source>
        <translation>执行标定</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Enable</source>
        <translation>启用标定</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Save Corner</source>
        <translation>保存角点</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Load Corner</source>
        <translation>加载角点</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Barcode</source>
        <translation>条码</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+3"/>
        <source>Date Time</source>
        <translation>日期时间</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>F4</source>
        <translation>F4</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Exit full screen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Freeze</source>
        <translation>冻结画面</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Find Corners</source>
        <translation>查找角点</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Find the chessboard&apos;s corners in every camera</source>
        <translation>在每台相机的画面中查找棋盘格角点</translation>
    </message>
    <message>
        <location line="-357"/>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;Measure</source>
        <translation>测量(&amp;M)</translation>
    </message>
    <message>
        <location line="+362"/>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Measure a length: click both ends, or drag from one to the other</source>
        <translation>测量长度：单击两个端点，或从一端拖动到另一端</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Horizontal Line</source>
        <translation>水平线</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Mark a height: click where the horizontal line goes</source>
        <translation>标记高度：单击水平线所在的位置</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Vertical Line</source>
        <translation>垂直线</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Mark an abscissa: click where the vertical line goes</source>
        <translation>标记横坐标：单击垂直线所在的位置</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Measure a rectangle: click two opposite corners, or drag from one to the other</source>
        <translation>测量矩形：单击两个对角，或从一角拖动到对角</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Measure an ellipse: click two opposite corners of its box, or drag</source>
        <translation>测量椭圆：单击其外框的两个对角，或拖动</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Circle</source>
        <translation>圆</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Measure a circle: click three points on it</source>
        <translation>测量圆：单击圆上的三个点</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Measure an angle: click the end of one arm, the vertex, then the end of the other arm</source>
        <translation>测量角度：依次单击一条边的端点、顶点和另一条边的端点</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Polygon</source>
        <translation>多边形</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Measure an area: click the corners, double-click or press Enter to close, Esc to cancel</source>
        <translation>测量面积：单击各个顶点，双击或按 Enter 闭合，按 Esc 取消</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Scale from a Line...</source>
        <translation>由直线定比例...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Set the millimetre scale: draw a line of known length, then type its length</source>
        <translation>设置毫米比例：画一条已知长度的直线，然后输入它的长度</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Undo the last change of the marks</source>
        <translation>撤销对标记的上一次更改</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Redo the change of the marks undone last</source>
        <translation>重做最近一次撤销的标记更改</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ctrl+Shift+Z</source>
        <translation>Ctrl+Shift+Z</translation>
    </message>
    <message>
        <location filename="../../app/MainWindow.cpp" line="-747"/>
        <location line="+21"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location line="-21"/>
        <source>Register hotkey save img failed</source>
        <translation>注册保存图像的热键失败</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 WM_USERDEFMSG received.</source>
        <translation>已收到 %1 条 WM_USERDEFMSG 消息。</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>The demo image %1 cannot be read.</source>
        <translation>演示图像 %1 无法读取。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The demo image %1 is missing.</source>
        <translation>演示图像 %1 缺失。</translation>
    </message>
    <message>
        <location line="+115"/>
        <source>Serial port %1 open failed.</source>
        <translation>串口 %1 打开失败。</translation>
    </message>
</context>
<context>
    <name>MeasuringDesk</name>
    <message>
        <source>A line of no length gives no scale.</source>
        <translation>长度为零的直线无法确定比例。</translation>
    </message>
    <message>
        <source>Scale: %1 pixels per mm</source>
        <translation>比例：每毫米 %1 像素</translation>
    </message>
</context>
<context>
    <name>PixelReadout</name>
    <message>
        <location filename="../../view/PixelReadout.cpp" line="+1"/>
        <source>R %1 G %2 B %3</source>
        <translation>红 %1 绿 %2 蓝 %3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Camera %1  x %2 y %3  value %4</source>
        <translation>相机 %1  x %2 y %3  值 %4</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  (%1 mm, %2 mm)</source>
        <translation>  (%1 毫米, %2 毫米)</translation>
    </message>
</context>
<context>
    <name>NoCameraPanel</name>
    <message>
        <location filename="../../app/NoCameraPanel.cpp"/>
        <source>No camera found. Connect a camera and start Vistrel again, or try it without one:</source>
        <translation>未找到相机。请连接相机后重新启动 Vistrel，或先不用相机试用：</translation>
    </message>
    <message>
        <location filename="../../app/NoCameraPanel.cpp"/>
        <source>Simulated cameras</source>
        <translation>模拟相机</translation>
    </message>
    <message>
        <location filename="../../app/NoCameraPanel.cpp"/>
        <source>Demo images</source>
        <translation>演示图像</translation>
    </message>
    <message>
        <location filename="../../app/NoCameraPanel.cpp"/>
        <source>Vistrel could not be started again.</source>
        <translation>无法重新启动 Vistrel。</translation>
    </message>
</context>
<context>
    <name>ScaleDialog</name>
    <message>
        <location filename="../forms/ScaleDialog.ui" line="+14"/>
        <source>Scale from a Line</source>
        <translation>由直线定比例</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Drawn length (pixels)</source>
        <translation>所画长度（像素）</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Real length (mm)</source>
        <translation>实际长度（毫米）</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>LensEstimate</name>
    <message>
        <source>a plain chessboard is not used to measure lenses</source>
        <translation>普通棋盘格不用于测量镜头</translation>
    </message>
    <message>
        <source>no frame</source>
        <translation>没有画面</translation>
    </message>
    <message>
        <source>%1 board corners seen, at least %2 needed</source>
        <translation>只看到 %1 个标定板角点，至少需要 %2 个</translation>
    </message>
    <message>
        <source>the board covers %1 % of the frame, at least %2 % needed</source>
        <translation>标定板只覆盖画面的 %1 %，至少需要 %2 %</translation>
    </message>
    <message>
        <source>the corners do not lie on a flat board</source>
        <translation>角点不在一个平面标定板上</translation>
    </message>
    <message>
        <source>the fit did not settle</source>
        <translation>拟合未收敛</translation>
    </message>
    <message>
        <source>the corners do not follow one lens</source>
        <translation>角点不符合同一个镜头</translation>
    </message>
    <message>
        <source>the corners lie %1 px off any lens</source>
        <translation>角点偏离任何镜头模型 %1 像素</translation>
    </message>
    <message>
        <source>the bending found would fold the frame&apos;s corners</source>
        <translation>求得的畸变会使画面角落折叠</translation>
    </message>
    <message>
        <source>the bending found, %1 % at the corners, is beyond any lens</source>
        <translation>求得的畸变在角落处为 %1 %，超出任何镜头</translation>
    </message>
    <message>
        <source>Camera %1: lens %2 % at the corners, corrected</source>
        <translation>相机 %1：镜头在角落处畸变 %2 %，已校正</translation>
    </message>
    <message>
        <source>Camera %1: lens straight, ideal lens kept</source>
        <translation>相机 %1：镜头无明显畸变，保持理想镜头</translation>
    </message>
    <message>
        <source>Camera %1: lens not estimated (%2), ideal lens kept</source>
        <translation>相机 %1：未估计镜头（%2），保持理想镜头</translation>
    </message>
</context>
<context>
    <name>SeamMeasure</name>
    <message>
        <location filename="../../calibration/SeamMeasure.cpp" line="+281"/>
        <source>Seams: none</source>
        <translation>拼缝：无</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 %2 px</source>
        <translation>%1 %2 像素</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Seams: %1</source>
        <translation>拼缝：%1</translation>
    </message>
    <message>
        <source>the board&apos;s corners carry no identity</source>
        <translation>标定板的角点没有标识</translation>
    </message>
    <message>
        <source>no board corner seen by both cameras at the seam</source>
        <translation>拼缝处没有两个相机都看到的标定板角点</translation>
    </message>
    <message>
        <source>%1 unchecked (%2)</source>
        <translation>%1 未检查（%2）</translation>
    </message>
    <message>
        <source>%1 %2 px (poor)</source>
        <translation>%1 %2 像素（差）</translation>
    </message>
    <message>
        <source>The seam between cameras %1 and %2 is %3 px off: check their corners.</source>
        <translation>相机 %1 与 %2 之间的拼缝偏差 %3 像素：请检查它们的角点。</translation>
    </message>
    <message>
        <source>The seam between cameras %1 and %2 is unchecked (%3): check it by eye.</source>
        <translation>相机 %1 与 %2 之间的拼缝未检查（%3）：请目视检查。</translation>
    </message>
    <message>
        <source>The seams are unchecked (%1): check them by eye, or print the identity board and find its corners.</source>
        <translation>拼缝未检查（%1）：请目视检查，或打印标识标定板并查找其角点。</translation>
    </message>
</context>
<context>
    <name>SensorPage</name>
    <message>
        <location filename="../../settings/SensorPage.cpp" line="+144"/>
        <source>Cam%1</source>
        <translation>相机%1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Cam%1 %2</source>
        <translation>相机%1 %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>50Hz</source>
        <translation>50Hz</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Rising edge</source>
        <translation>上升沿</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Falling edge</source>
        <translation>下降沿</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>60Hz</source>
        <translation>60Hz</translation>
    </message>
</context>
<context>
    <name>SerialRemote</name>
    <message>
        <location filename="../../remote/SerialRemote.cpp" line="+45"/>
        <source>Serial command longer than %1 bytes dropped.</source>
        <translation>串口命令超过 %1 字节，已丢弃。</translation>
    </message>
</context>
<context>
    <name>UsbMemory</name>
    <message>
        <source>USB buffer memory is %1 MB, the USB3 cameras need %2 MB: frames will be lost. Raise it with &quot;echo %2 | sudo tee %3&quot;, and for good with usbcore.usbfs_memory_mb=%2 on the kernel command line.</source>
        <translation>USB 缓冲内存为 %1 MB，USB3 相机需要 %2 MB：将会丢帧。请用“echo %2 | sudo tee %3”提高它，并在内核命令行加上 usbcore.usbfs_memory_mb=%2 使其长期有效。</translation>
    </message>
</context>
<context>
    <name>LinkShareControls</name>
    <message>
        <source>This camera&apos;s link has no bandwidth control</source>
        <translation>此相机的链路不能控制带宽</translation>
    </message>
    <message>
        <source>USB3 Vision: device link throughput limit</source>
        <translation>USB3 Vision：设备链路吞吐量限制</translation>
    </message>
    <message>
        <source>GigE Vision: delay between packets</source>
        <translation>GigE Vision：数据包间隔</translation>
    </message>
</context>
<context>
    <name>SerialLineControls</name>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>偶校验</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>奇校验</translation>
    </message>
</context>
<context>
    <name>SettingDialog</name>
    <message>
        <source>Link share</source>
        <translation>链路份额</translation>
    </message>
    <message>
        <source>No limit</source>
        <translation>不限</translation>
    </message>
    <message>
        <source>Share evenly</source>
        <translation>平均分配</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>波特率</translation>
    </message>
    <message>
        <source>Data bits</source>
        <translation>数据位</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>校验位</translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation>停止位</translation>
    </message>
    <message>
        <source>Choose a port or type its device path</source>
        <translation>选择端口或输入其设备路径</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="+14"/>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Sensor</source>
        <translation>传感器</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Select Camera</source>
        <translation>选择相机</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Image Enhancement</source>
        <translation>图像增强</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Gamma</source>
        <translation>伽马</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>Black Level</source>
        <translation>黑电平</translation>
    </message>
    <message>
        <location line="+42"/>
        <location line="+134"/>
        <location line="+241"/>
        <source> / 255</source>
        <translation> / 255</translation>
    </message>
    <message>
        <location line="-362"/>
        <source>Exposure</source>
        <translation>曝光</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Advanced Gain</source>
        <translation>高级增益</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>Auto Gain</source>
        <translation>自动增益</translation>
    </message>
    <message>
        <location line="+67"/>
        <source>Auto Exposure</source>
        <translation>自动曝光</translation>
    </message>
    <message>
        <location line="+57"/>
        <source> µs</source>
        <translation> 微秒</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Exposure Scale</source>
        <translation>曝光倍率</translation>
    </message>
    <message>
        <location line="+54"/>
        <source> µs/step</source>
        <translation> 微秒/格</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Timeout  </source>
        <translation>超时  </translation>
    </message>
    <message>
        <location line="+48"/>
        <source> ms</source>
        <translation> 毫秒</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>AE Target</source>
        <translation>自动曝光目标</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Flicker Avoidence</source>
        <translation>抗频闪</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Frame Control</source>
        <translation>帧控制</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Mirror X</source>
        <translation>水平镜像</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Mirror Y</source>
        <translation>垂直镜像</translation>
    </message>
    <message>
        <source>Colour (at the next start)</source>
        <translation>彩色（下次启动生效）</translation>
    </message>
    <message>
        <source>Colour or grey frames from every camera; the cameras take the choice at the next start.</source>
        <translation>所有相机输出彩色或灰度图像；相机在下次启动时采用此选择。</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>HighSpeed</source>
        <translation>高速模式</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Delay</source>
        <translation>帧延时</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Enter trigger mode</source>
        <translation>进入触发模式</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Trigger source</source>
        <translation>触发源</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Activation</source>
        <translation>触发沿</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Parameter</source>
        <translation>相机参数</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Capture</source>
        <translation>抓拍</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save Path</source>
        <translation>保存路径</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Quality</source>
        <translation>质量</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Delay </source>
        <translation>延时 </translation>
    </message>
    <message>
        <location line="+14"/>
        <source>ms to save</source>
        <translation>毫秒后保存</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>File Format</source>
        <translation>文件格式</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>BMP</source>
        <translation>BMP</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>JPG</source>
        <translation>JPG</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>COM</source>
        <translation>串口</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Overlay</source>
        <translation>叠加信息</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Date time format</source>
        <translation>日期时间格式</translation>
    </message>
    <message>
        <location line="+75"/>
        <source>Save the captured image</source>
        <translation>保存抓拍图像</translation>
    </message>
    <message>
        <location filename="../forms/SettingDialog.ui" line="-55"/>
        <source>Measurement</source>
        <translation>测量</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Pixels per millimetre</source>
        <translation>每毫米像素数</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Not set</source>
        <translation>未设置</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Labels show</source>
        <translation>标签显示</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Pixels</source>
        <translation>像素</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Millimetres</source>
        <translation>毫米</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Millimetres and pixels</source>
        <translation>毫米和像素</translation>
    </message>
</context>
<context>
    <name>SlotAssignment</name>
    <message>
        <location filename="../../camera/SlotAssignment.cpp" line="+95"/>
        <source>Set sn correctly first. Camera/Cam&lt;i&gt;</source>
        <translation>请先正确设置序列号。Camera/Cam&lt;i&gt;</translation>
    </message>
</context>
<context>
    <name>SlotBadge</name>
    <message>
        <location filename="../../view/SlotBadge.cpp" line="+29"/>
        <source>Cam%1</source>
        <translation>相机%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cam%1 %2</source>
        <translation>相机%1 %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 fps</source>
        <translation>%1 帧/秒</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>No signal</source>
        <translation>无信号</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Paused</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Frozen</source>
        <translation>已冻结</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Waiting for trigger</source>
        <translation>等待触发</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Demo</source>
        <translation>演示</translation>
    </message>
</context>
<context>
    <name>SnapshotDesk</name>
    <message>
        <source>The snapshot does not hold the trigger&apos;s frame of camera(s) %1: it shows their last frame.</source>
        <translation>快照缺少相机 %1 在本次触发时的图像：显示的是其上一帧。</translation>
    </message>
    <message>
        <source>No image</source>
        <translation>没有图像</translation>
    </message>
    <message>
        <source>notice</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Please select valid path!</source>
        <translation>请选择有效的路径！</translation>
    </message>
    <message>
        <source>The snapshot folder %1 does not exist.</source>
        <translation>抓拍文件夹 %1 不存在。</translation>
    </message>
    <message>
        <source>No file manager could open %1.</source>
        <translation>没有文件管理器能打开 %1。</translation>
    </message>
</context>
<context>
    <name>NewFile</name>
    <message>
        <location filename="../../capture/NewFile.cpp" line="+45"/>
        <source>every name like %1 is taken</source>
        <translation>所有类似 %1 的文件名都已被占用</translation>
    </message>
</context>
<context>
    <name>RowEncoder</name>
    <message>
        <location filename="../../capture/RowEncoder.h" line="+38"/>
        <source>more rows than the image has</source>
        <translation>行数超过图像的行数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the image ended before its last row</source>
        <translation>图像在最后一行之前结束</translation>
    </message>
    <message>
        <location filename="../../capture/JpegRowEncoder.cpp" line="+168"/>
        <source>JPEG encoding failed</source>
        <translation>JPEG 编码失败</translation>
    </message>
    <message>
        <location filename="../../capture/PngRowEncoder.cpp" line="+57"/>
        <source>not enough memory to encode the image</source>
        <translation>内存不足，无法编码图像</translation>
    </message>
</context>
<context>
    <name>SnapshotViewer</name>
    <message>
        <location filename="../../app/SnapshotViewer.cpp" line="+1"/>
        <source>Cannot read %1</source>
        <translation>无法读取 %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1  %2 x %3</source>
        <translation>%1  %2 x %3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Snapshot</source>
        <translation>快照</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Previous</source>
        <translation>上一张</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next</source>
        <translation>下一张</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fit</source>
        <translation>适应窗口</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
</context>
<context>
    <name>SnapshotWriter</name>
    <message>
        <location filename="../../capture/SnapshotWriter.cpp" line="+41"/>
        <source>unknown image type</source>
        <translation>未知的图像类型</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>nothing to save: the scene is empty or too large</source>
        <translation>无可保存内容：画面为空或过大</translation>
    </message>
    <message>
        <location line="+264"/>
        <source>Saved image </source>
        <translation>已保存图像 </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Failed to save image %1: %2</source>
        <translation>保存图像 %1 失败：%2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Snapshot dropped: %1 pending snapshots are still being written</source>
        <translation>快照已丢弃：仍有 %1 张快照正在写入</translation>
    </message>
</context>
<context>
    <name>StationStatusDesk</name>
    <message>
        <location filename="../../app/StationStatusDesk.cpp" line="+1"/>
        <source>Station Status</source>
        <translation>工作站状态</translation>
    </message>
</context>
<context>
    <name>StationStatusDialog</name>
    <message>
        <location filename="../../app/StationStatusDialog.cpp" line="+1"/>
        <source>Station Status</source>
        <translation>工作站状态</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy as Text</source>
        <translation>复制为文本</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>StationStatusTable</name>
    <message>
        <location filename="../../app/StationStatusTable.cpp" line="+1"/>
        <source>Camera</source>
        <translation>相机</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Frames delivered</source>
        <translation>已送达帧数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dropped: too old</source>
        <translation>丢弃：过旧</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dropped: display behind</source>
        <translation>丢弃：显示滞后</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Failed queries</source>
        <translation>失败的查询</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Times lost</source>
        <translation>丢失次数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Times reopened</source>
        <translation>重新打开次数</translation>
    </message>
</context>
<context>
    <name>StatusIndicators</name>
    <message>
        <location filename="../../app/StatusIndicators.cpp" line="+41"/>
        <source>Snapshot folder</source>
        <translation>抓拍文件夹</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open the snapshot folder in the file manager</source>
        <translation>在文件管理器中打开抓拍文件夹</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Zoom %1%</source>
        <translation>缩放 %1%</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Serial port: none</source>
        <translation>串口：无</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Serial port %1: open</source>
        <translation>串口 %1：已打开</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Serial port %1: closed</source>
        <translation>串口 %1：已关闭</translation>
    </message>
    <message>
        <source>Seams: %1 poor</source>
        <translation>拼缝：%1 条差</translation>
    </message>
    <message>
        <source>Seams: %1 unchecked</source>
        <translation>拼缝：%1 条未检查</translation>
    </message>
    <message>
        <source>Seams within %1 px</source>
        <translation>拼缝均在 %1 像素以内</translation>
    </message>
</context>
<context>
    <name>ViewDesk</name>
    <message>
        <source>Restart</source>
        <translation>重新启动</translation>
    </message>
    <message>
        <source>Restart to continue.</source>
        <translation>请重新启动程序以继续。</translation>
    </message>
    <message>
        <source>The stored position of camera %1 is out of reach; its picture starts beside the others.</source>
        <translation>相机 %1 保存的位置超出范围；其画面从其他画面旁边开始。</translation>
    </message>
</context>
<context>
    <name>WorkFolder</name>
    <message>
        <location filename="../../app/WorkFolder.cpp" line="+16"/>
        <source>Cannot make the working folder %1.</source>
        <translation>无法创建工作文件夹 %1。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Cannot copy %1 into %2: %3</source>
        <translation>无法将 %1 复制到 %2：%3</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The working folder %1 does not exist.</source>
        <translation>工作文件夹 %1 不存在。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is not a folder.</source>
        <translation>%1 不是文件夹。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cannot enter the working folder %1.</source>
        <translation>无法进入工作文件夹 %1。</translation>
    </message>
    <message>
        <source>The working folder %1 cannot be written: changed settings, calibrations, marks and snapshots saved there will not be kept.</source>
        <translation>工作文件夹 %1 无法写入：更改的设置、标定、标记以及保存在那里的抓拍都不会被保留。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>MarkFile</name>
    <message>
        <source>%1 holds more than %2 marks: the first %2 are shown, the rest stay in the file.</source>
        <translation>%1 中的标记超过 %2 个：只显示前 %2 个，其余的保留在文件中。</translation>
    </message>
</context>
<context>
    <name>FeatureTreeModel</name>
    <message>
        <source>Category</source>
        <translation>类别</translation>
    </message>
    <message>
        <source>Integer</source>
        <translation>整数</translation>
    </message>
    <message>
        <source>Float</source>
        <translation>浮点数</translation>
    </message>
    <message>
        <source>Boolean</source>
        <translation>布尔值</translation>
    </message>
    <message>
        <source>Enumeration</source>
        <translation>枚举</translation>
    </message>
    <message>
        <source>String</source>
        <translation>字符串</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Read only</source>
        <translation>只读</translation>
    </message>
    <message>
        <source>Write only</source>
        <translation>只写</translation>
    </message>
    <message>
        <source>Read/write</source>
        <translation>读写</translation>
    </message>
    <message>
        <source>Not available</source>
        <translation>不可用</translation>
    </message>
    <message>
        <source>Feature</source>
        <translation>特性</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>访问</translation>
    </message>
    <message>
        <source>The camera did not take %1.</source>
        <translation>相机未接受 %1。</translation>
    </message>
</context>
<context>
    <name>FeatureSetFile</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>Line %1: not a feature and its value</source>
        <translation>第 %1 行：不是特性及其值</translation>
    </message>
    <message>
        <source>%1: this camera has no such writable feature</source>
        <translation>%1：此相机没有这个可写特性</translation>
    </message>
</context>
<context>
    <name>FeatureDialog</name>
    <message>
        <source>Camera Features</source>
        <translation>相机特性</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>相机</translation>
    </message>
    <message>
        <source>Search features</source>
        <translation>搜索特性</translation>
    </message>
    <message>
        <source>Save Feature Set…</source>
        <translation>保存特性集…</translation>
    </message>
    <message>
        <source>Load Feature Set…</source>
        <translation>加载特性集…</translation>
    </message>
    <message>
        <source>Feature sets (*.txt);;All files (*)</source>
        <translation>特性集 (*.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Cam%1 %2</source>
        <translation>相机%1 %2</translation>
    </message>
    <message>
        <source>No camera is in use.</source>
        <translation>没有正在使用的相机。</translation>
    </message>
    <message>
        <source>The camera does not answer.</source>
        <translation>相机没有响应。</translation>
    </message>
    <message>
        <source>%1 was not changed: %2</source>
        <translation>%1 未更改：%2</translation>
    </message>
    <message>
        <source>Save Feature Set</source>
        <translation>保存特性集</translation>
    </message>
    <message>
        <source>Load Feature Set</source>
        <translation>加载特性集</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>已保存到 %1</translation>
    </message>
    <message>
        <source>Features set: %1</source>
        <translation>已设置的特性：%1</translation>
    </message>
    <message>
        <source>Some features were not set:
%1</source>
        <translation>部分特性未设置：
%1</translation>
    </message>
</context>
</TS>
