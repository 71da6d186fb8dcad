#include "pages/cdialogworking.h"

#include "settings/workingrows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace quillon {

namespace {

// In the order the texts are applied.
constexpr StaticText kTexts[] = {
    {1149, 401}, {1150, 402}, {1151, 403}, {1152, 404}, {1153, 405}, {1154, 406}, {1155, 407}, {1156, 408},
    {1157, 409}, {1158, 410}, {1159, 411}, {1160, 412}, {1161, 413}, {1182, 435}, {1162, 414}, {1163, 415},
    {1164, 416}, {1165, 417}, {1166, 418}, {1167, 419}, {1266, 433}, {1168, 420}, {1169, 421}, {1181, 434},
    {1170, 422}, {1171, 423}, {1172, 424}, {1173, 425}, {1174, 426}, {1175, 427}, {1176, 428}, {1177, 429},
    {1178, 430}, {1179, 431}, {1180, 432}, {1183, 422},
};

// The fields' least width, in dialog units.
constexpr int kFieldWidth = 59;

constexpr int kIdleTimeLabel = 1155;
constexpr int kIdleTime = 1081;
constexpr int kIdleTimeHint = 1173;
// The second keep server's edit stands right of the first's, on its line.
constexpr int kFirstKeepServer = 1057;
// This number in the last field of a Line means a second parameter, not a hint label.
constexpr int kSecondKeepServer = 1061;

constexpr FieldLine kNetworkLines[] = {
    {1150, 1045, 0},    {kIdleTimeLabel, kIdleTime, kIdleTimeHint}, {1151, 1048, 0},    {1152, 1052, 1170},
    {1153, 1049, 1171}, {1154, 1050, 1172},    {1156, 1053, 1174}, {1157, 1054, 1175}, {1158, 1047, 1176},
    {1159, 1055, 1177}, {1160, 1056, 1178},    {1182, 1062, 1183}, {1161, 1080, 0},
};
constexpr FieldLine kSerialLines[] = {{1163, 1044, 0}, {1164, 1046, 0}, {1165, 1082, 1179}};
constexpr FieldLine kKeepLines[] = {
    {1167, 1058, 0}, {1266, kFirstKeepServer, 0}, {1168, 1059, 0}, {1169, 1060, 1180}, {1181, 1051, 0},
};

}  // namespace

CDialogWorking::CDialogWorking(DeviceSettings& settings, QWidget* parent)
    : ParamPage(settings, WorkingRows(), kTexts, parent)
{
    auto group = [&](int id, std::span<const FieldLine> lines) {
        QGroupBox* box = NewGroup(id);
        auto* grid = new QGridLayout(box);
        int at = 0;
        for (const FieldLine& line : lines) {
            QLabel* label = AddFieldLine(grid, at, line, kFieldWidth);
            if (line.field == kFirstKeepServer) {
                QWidget* second = NewParam(kSecondKeepServer);
                Names().Part(label, second);
                grid->addWidget(second, at, 2);
            }
            ++at;
        }
        grid->setColumnStretch(3, 1);
        return box;
    };
    auto* layout = new QVBoxLayout(Body());
    layout->addWidget(group(1149, kNetworkLines));
    layout->addWidget(group(1162, kSerialLines));
    layout->addWidget(group(1166, kKeepLines));
    layout->addStretch(1);
    // The idle time is never shown: the user cannot change it, a restored backup still writes it.
    for (int id : {kIdleTimeLabel, kIdleTime, kIdleTimeHint})
        control(id)->hide();
}

}  // namespace quillon
