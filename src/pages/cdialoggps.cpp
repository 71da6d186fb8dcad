#include "pages/cdialoggps.h"

#include "settings/gpsrows.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace quillon {

namespace {

// Each static text's control number is its string number + 432.
constexpr StaticText kTexts[] = {
    {1233, 801}, {1234, 802}, {1235, 803}, {1236, 804}, {1237, 805}, {1238, 806}, {1239, 807},
    {1240, 808}, {1241, 809}, {1242, 810}, {1243, 811}, {1244, 812}, {1245, 813}, {1246, 814},
};

// The items the lists are created with, in Chinese whatever the language, until a listing that
// names the parameter replaces them. Each item's index is the value it stands for.
constexpr const char* kCreatedChannels[] = {"禁用", "网络", "串口", "网络/串口"};
constexpr const char* kCreatedProtocols[] = {"TCP", "UDP"};
constexpr const char* kCreatedSwitch[] = {"禁用", "启用"};

constexpr int kSentenceLists[] = {1114, 1069, 1070, 1071, 1072, 1073};

}  // namespace

CDialogGps::CDialogGps(DeviceSettings& settings, QWidget* parent)
    : CDialogConfigEx(settings, parent), params(*this, GpsRows(), settings), form(Body())
{
    for (const ParamRow& row : GpsRows())
        AddControl(row.control, NewRowControl(row.kind));
    const auto create = [this](int id, std::span<const char* const> items) {
        auto* list = qobject_cast<QComboBox*>(control(id));
        for (const char* item : items)
            list->addItem(QString::fromUtf8(item));
        list->setCurrentIndex(-1);  // adding items selected the first; these lists start with none
    };
    create(1115, kCreatedChannels);
    create(1116, kCreatedProtocols);
    for (int id : kSentenceLists)
        create(id, kCreatedSwitch);
    const auto label = [this](int id) { return AddControl(id, new QLabel); };

    form.Group(AddControl(1233, new QGroupBox));
    form.Row(label(1234), {control(1115)});
    form.Row(label(1235), {control(1116)});
    form.Row(label(1236), {control(1117)}, label(1246));
    form.Row(label(1237), {control(1118)});
    form.Row(label(1238), {control(1067)});
    form.Row(label(1239), {control(1068)});
    for (int i = 0; i < int(std::size(kSentenceLists)); ++i)
        form.Row(label(1240 + i), {control(kSentenceLists[i])});
    form.End();
}

void CDialogGps::FillFromBackup(QByteArrayView text)
{
    params.Fill(text);
}

void CDialogGps::FillFromDevice(QByteArrayView text)
{
    params.FillAndRemember(text);
}

void CDialogGps::ChangesToJobs(Job* jobs, int capacity, int* count)
{
    params.Collect(jobs, capacity, count);
}

void CDialogGps::RelabelControls()
{
    SetControlTexts(kTexts);
    form.AlignColumns();
}

}  // namespace quillon
