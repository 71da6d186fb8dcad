#include "pages/cdialoggps.h"

#include "settings/gpsrows.h"

#include <QComboBox>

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
    : FormPage(settings, GpsRows(), kTexts, parent)
{
    PageForm& form = Form();
    const auto created = [this](int id, std::span<const char* const> items) {
        auto* list = qobject_cast<QComboBox*>(NewParam(id));
        for (const char* item : items)
            list->addItem(QString::fromUtf8(item));
        list->setCurrentIndex(-1);  // adding items selected the first; these lists start with none
        return list;
    };

    form.Group(NewGroup(1233));
    form.Row(NewLabel(1234), {created(1115, kCreatedChannels)});
    form.Row(NewLabel(1235), {created(1116, kCreatedProtocols)});
    form.Row(NewLabel(1236), {NewParam(1117)}, NewLabel(1246));
    form.Row(NewLabel(1237), {NewParam(1118)});
    form.Row(NewLabel(1238), {NewParam(1067)});
    form.Row(NewLabel(1239), {NewParam(1068)});
    for (int i = 0; i < int(std::size(kSentenceLists)); ++i)
        form.Row(NewLabel(1240 + i), {created(kSentenceLists[i], kCreatedSwitch)});
    form.End();
}

}  // namespace quillon
