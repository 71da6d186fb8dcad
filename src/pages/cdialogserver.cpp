/*
 * Builds the Server page from two tables: one row per server under a row for the server count, and
 * a second group with one DNS address per server row. The constructor only creates, names and
 * places the controls; filling them and collecting changes is left to the base class. The tables
 * carry the layout, so adding or moving a row means editing them and the matching texts.
 */
#include "pages/cdialogserver.h"

#include "pages/paramwidgets.h"
#include "settings/serverrows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillon {

namespace {

// In the order the texts are applied.
constexpr StaticText kTexts[] = {
    {1131, 301}, {1132, 302}, {1133, 303}, {1134, 304}, {1135, 305}, {1136, 306}, {1137, 307}, {1138, 308},
    {1139, 309}, {1140, 310}, {1141, 311}, {1142, 312}, {1143, 306}, {1144, 307}, {1145, 308}, {1146, 309},
    {1147, 310}, {1148, 311},
};

// A label and its two controls per row; the order here is the order on the page.
constexpr ServerLine kServerLines[] = {{1136, 1074, 1075}, {1137, 1076, 1077}, {1138, 1078, 1079},
                                       {1139, 1057, 1058}, {1140, 1061, 1062}, {1141, 1063, 1064}};

struct DnsLine {
    int label;
    int address;
};
// These labels reuse the server rows' strings: 1143 and 1136 both show 306, and so on to 1148 and
// 1141 with 311. Keep both tables in the same order.
constexpr DnsLine kDnsLines[] = {{1143, 1045}, {1144, 1065}, {1145, 1066}, {1146, 1067}, {1147, 1068}, {1148, 1069}};

}  // namespace

CDialogServer::CDialogServer(DeviceSettings& settings, QWidget* parent)
    : ParamPage(settings, ServerRows(), kTexts, parent)
{
    QGroupBox* servers = NewGroup(1131);
    auto* grid = new QGridLayout(servers);
    QLabel* countLabel = NewLabel(1132);
    grid->addWidget(countLabel, 0, 0);
    // The count keeps its own narrow width; the hint beside it (shown in Chinese only: the backup
    // row is not used with more than one server) takes what the address and port columns leave.
    auto* count = new QHBoxLayout;
    // Control numbers are looked up per page, so 1073 here is a different control from 1073 on the
    // Quick-setup page.
    QWidget* countList = NewParam(1073);
    Names().Label(countLabel, countList);
    count->addWidget(countList);
    count->addWidget(NewLabel(1133));
    count->addStretch(1);
    grid->addLayout(count, 0, 1, 1, 3);
    grid->addWidget(NewLabel(1134), 1, 1);
    grid->addWidget(NewLabel(1135), 1, 2);
    // Rows 0 and 1 hold the count and the column headings, so the six servers fill rows 2 to 7.
    int line = 2;
    for (const ServerLine& server : kServerLines)
        AddServerLine(grid, line++, server);
    grid->setColumnStretch(3, 1);

    QGroupBox* dns = NewGroup(1142);
    auto* dnsGrid = new QGridLayout(dns);
    line = 0;
    for (const DnsLine& server : kDnsLines) {
        QLabel* label = NewLabel(server.label);
        QWidget* address = NewParam(server.address);
        Names().Label(label, address);
        dnsGrid->addWidget(label, line, 0);
        dnsGrid->addWidget(address, line, 1);
        ++line;
    }
    dnsGrid->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(Body());
    layout->addWidget(servers);
    layout->addWidget(dns);
    layout->addStretch(1);
}

}  // namespace quillon
