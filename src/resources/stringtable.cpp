// The two string tables side by side, one row per text number: translators correct them here.
#include "resources/stringtable.h"

namespace quillon {

namespace {
// Keep the ids rising from row to row: the header promises a sorted table, and nothing here checks
// it. The ids have gaps, so an id cannot be turned into an index by subtraction: 209 follows 204
// and sits at index 4.
constexpr StringEntry kStrings[] = {
    {201, "Serial port has not been opened for input.", "串口未打开写入!!"},
    {202, "Write error in the serial port.", "串口写入错误!!"},
    {203, "Event exception in the serial port.", "串口事件异常"},
    {204, "Serial port has been not be opened.", "串口未打开"},
    {209, ">", "正在进行"},
    {210, "...success", "...成功"},
    {211, "Initialization task", "初始化任务"},
    {212, "...Command error", "...命令操作错误"},
    {213, "Fail.", "失败!"},
    {214, "The configuration has been saved.", "配置已经保存!"},
    {215, "Save configuration...", "保存配置中..."},
    {220, "Autodetect has been done.", "设备自检结束!"},
    {221, "Start autodetect", "启动设备自检"},
    {242, "Start worker...", "工作线程启动..."},
    {244, "Worker failed to start", "工作线程启动失败"},
    {251, ">>> Open serial port error.", ">>> 无法正确打开串口"},
    {252, "Open serial port error!", "串口打开失败!"},
    {253, ">>> Open serial port", ">>> 打开串口"},
    {254, ">>> Close serial port", ">>> 关闭串口"},
};
}  // namespace

std::span<const StringEntry> StringTable()
{
    // The span refers to the static array without copying it, so it stays valid for the whole run.
    return kStrings;
}

}  // namespace quillon
