#pragma once
// A small page on the framework: one or two rows of every kind of parameter, laid out plainly.
#include "pages/cdialogconfigex.h"
#include "pages/paramtable.h"

#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;

namespace quillon {

class IpAddressControl;
class ParamPage;
struct PageEntry;

namespace test {

inline constexpr int kServerCount = 1073;  // NumberedChoice, "Total Servers"
inline constexpr int kServerIp = 1074;     // Text, "Server's Ip"
inline constexpr int kServerPort = 1075;   // Text, "Server's Port"
inline constexpr int kDns = 1045;          // IpAddress, "Dns Server's Ip"
inline constexpr int kWorkMode = 1046;     // Choice, items are the commands
inline constexpr int kFrameFormat = 1047;  // Choice with a parallel command table
inline constexpr int kKeepMode = 1058;     // MappedChoice sending the listed value
inline constexpr int kSmsFormat = 1038;    // MappedChoice sending the index
inline constexpr int kLcpEcho = 1059;      // Switch
inline constexpr int kGroup = 1131;        // a static text
inline constexpr int kRowCount = 9;

class TestPage : public CDialogConfigEx {
    Q_OBJECT
public:
    explicit TestPage(DeviceSettings& settings, QWidget* parent = nullptr);

    QComboBox* combo(int id) const;
    QLineEdit* edit(int id) const;
    IpAddressControl* ip(int id) const;

protected:
    void FillFromBackup(QByteArrayView text) override;
    void FillFromDevice(QByteArrayView text) override;
    void ChangesToJobs(Job* jobs, int capacity, int* count) override;
    void RelabelControls() override;

private:
    ParamTable params;
};

// The jobs a page collects now, at most 32 as the window takes them.
std::vector<Job> CollectJobs(CDialogConfigEx& page);

// The window's page of `entry`, made as the window makes it; null when it is no page of rows.
std::unique_ptr<ParamPage> MakeParamPage(const PageEntry& entry, DeviceSettings& store);

}  // namespace test
}  // namespace quillon
