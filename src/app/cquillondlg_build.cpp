// The main window's controls and where each working mode places them.
#include "app/cquillondlg.h"

#include "app/ctabsheet.h"
#include "app/focuschain.h"
#include "app/focusring.h"
#include "app/modecontrols.h"
#include "app/pagetable.h"
#include "app/portrow.h"
#include "pages/cdialogconfigex.h"
#include "settings/devicesettings.h"
#include "terminal/outputconsole.h"
#include "terminal/txrxlabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <vector>

namespace quillon {

namespace {
// The window's plain buttons, check boxes and edits; their texts come with the language.
constexpr int kButtons[] = {1017, 1018, 1019, 1264, 1265, 1037, 1036, 1016, 1020, 1021, 1028,
                            1102, 1027, 1024, 1025, 1023, 1026, 1015, 1110, 1111, 1128, 1540, 1544};
constexpr int kCheckBoxes[] = {1011, 1012, 1009, 1013, 1263, 1266, 1520};

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets) {
        if (widget)
            row->addWidget(widget);
        else
            row->addStretch(1);
    }
    return row;
}
}  // namespace

template <typename T> T* CQuillonDlg::add(int id, T* widget)
{
    widget->setObjectName(QString::number(id));
    controls.insert(id, widget);
    return widget;
}

QWidget* CQuillonDlg::control(int id) const
{
    if (QWidget* widget = controls.value(id))
        return widget;
    return portRow ? portRow->control(id) : nullptr;
}

// Sizes of the original dialog template are in dialog units: a quarter of the average character
// width and an eighth of the character height of the window's font.
int CQuillonDlg::DialogUnitsX(int units) const
{
    return units * fontMetrics().averageCharWidth() / 4;
}

int CQuillonDlg::DialogUnitsY(int units) const
{
    return units * fontMetrics().height() / 8;
}

void CQuillonDlg::BuildControls()
{
    for (int id : kButtons) {
        auto* button = add(id, new QPushButton(this));
        button->setAutoDefault(false);
    }
    for (int id : kCheckBoxes)
        add(id, new QCheckBox(this));
    portRow = new PortRow(this);
    BuildModeGroup();
    BuildParameterGroup();
    BuildOutputGroup();
    BuildBottomControls();
}

void CQuillonDlg::BuildModeGroup()
{
    modeGroup = add(1124, new QGroupBox(this));
    auto* row = new QHBoxLayout(modeGroup);
    for (int id : {1029, 1001, 1008})
        row->addWidget(add(id, new QRadioButton(modeGroup)));
    row->addStretch(1);
    for (int id : {1002, 1031}) {
        auto* button = add(id, new QPushButton(modeGroup));
        button->setAutoDefault(false);
        row->addWidget(button);
    }
}

void CQuillonDlg::BuildParameterGroup()
{
    parameterGroup = add(1092, new QGroupBox(this));
    tabs = add(1007, new CTabSheet(parameterGroup));
    tabs->setMinimumSize(DialogUnitsX(200), DialogUnitsY(250));
    for (const PageEntry& entry : ParameterPages()) {
        CDialogConfigEx* page = entry.create(modemControl->Settings());
        // The control itself, not the window's pointer to it, which is cleared before the worker stops.
        page->SetUiRunner([control = modemControl.get()](std::function<void()> action) {
            return control->RunOnUiThread(std::move(action));
        });
        if (tabs->AppendPage(QString(), page, entry.templateId)) {
            pages.push_back(page);
            pagesByTemplate.insert(entry.templateId, page);
        } else
            delete page;
    }
    auto* layout = new QVBoxLayout(parameterGroup);
    layout->addWidget(tabs);
}

void CQuillonDlg::BuildOutputGroup()
{
    outputGroup = add(1093, new QGroupBox(this));
    outputConsole = add(1094, new OutputConsole(outputGroup));
    outputConsole->setMinimumSize(DialogUnitsX(200), DialogUnitsY(140));
    new FocusRing(outputConsole);
    auto* layout = new QVBoxLayout(outputGroup);
    layout->addWidget(outputConsole);
}

void CQuillonDlg::BuildBottomControls()
{
    sendField = add(1014, new QLineEdit(this));
    settingsPath = add(1010, new QLineEdit(this));
    firmwarePath = add(1039, new QLineEdit(this));
    auto* period = add(1022, new QLineEdit(this));
    period->setMaximumWidth(DialogUnitsX(45));
    // Each field carries its label's text as its accessible name.
    add(1034, new QLabel(this))->setBuddy(sendField);
    add(1033, new QLabel(this))->setBuddy(period);
    auto* pathLabel = add(1113, new QLabel(this));
    pathLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pathLabel->setBuddy(firmwarePath);
    add(1091, new QLabel(this))->setAlignment(Qt::AlignCenter);
    add(1112, new QProgressBar(this))->setValue(0);
    BuildFileSendControls();

    counterLabel = add(1123, new TxRxLabel(this));
    // The counts change often; a width of their own keeps the layout from following them.
    counterLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Tx: 0000000000, Rx: 0000000000")));
    displayTime = qobject_cast<QCheckBox*>(control(1263));
    // The log's size; it grows while the line is busy, so it has room of its own.
    auto* logSize = add(1521, new QLabel(this));
    logSize->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.0 MiB")));
}

// Sending a file: the delay after each line end (0: at line rate), the progress and Cancel.
void CQuillonDlg::BuildFileSendControls()
{
    auto* lineDelay = add(1542, new QSpinBox(this));
    lineDelay->setRange(0, 60000);
    add(1541, new QLabel(this))->setBuddy(lineDelay);
    add(1543, new QProgressBar(this))->setValue(0);
}

// The width of config mode's left column: the parameter group and the rows of buttons under it.
// Hidden controls take no room in a layout, so the widths come from the controls themselves.
int CQuillonDlg::ConfigColumnWidth(int spacing) const
{
    auto rowWidth = [&](std::initializer_list<QWidget*> widgets) {
        int width = -spacing;
        for (QWidget* widget : widgets)
            width += qMax(widget->sizeHint().width(), widget->minimumSizeHint().width()) + spacing;
        return width;
    };
    // The tab sheet is hidden while a mode's layout is built, so the group's own hint leaves it out.
    const QMargins frame = parameterGroup->contentsMargins() + parameterGroup->layout()->contentsMargins();
    const int pagesWidth = tabs->sizeHint().width() + frame.left() + frame.right();
    return std::max({parameterGroup->sizeHint().width(), pagesWidth, modeGroup->sizeHint().width(),
                 rowWidth({control(1017), control(1018), control(1019)}),
                 rowWidth({settingsPath, control(1016), control(1020), control(1021)})});
}

// Builds the window's layout for `mode`. Every control sits in the window itself, so a new layout
// only changes where they are; the controls of other modes are hidden and take no place.
void CQuillonDlg::PlaceControls(WorkingMode mode)
{
    delete layout();
    auto* grid = new QGridLayout(this);
    grid->addWidget(modeGroup, 0, 0);
    grid->addWidget(portRow, 0, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    // The top row keeps its place in every mode: the left column is as wide as in config mode.
    grid->setColumnMinimumWidth(0, ConfigColumnWidth(grid->horizontalSpacing()));
    counterLabel->setAlignment((mode == WorkingMode::Communication ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    switch (mode) {
    case WorkingMode::Config:
        PlaceConfigControls(grid);
        break;
    case WorkingMode::Communication:
        PlaceCommunicationControls(grid);
        break;
    case WorkingMode::Upgrade:
        PlaceUpgradeControls(grid);
        break;
    }
}

// The parameter group on the left, the output on the right; each side's buttons under it.
void CQuillonDlg::PlaceConfigControls(QGridLayout* grid)
{
    grid->addWidget(parameterGroup, 1, 0);
    grid->addWidget(outputGroup, 1, 1);
    grid->addLayout(Row({control(1017), control(1018), control(1019), nullptr}), 2, 0);
    grid->addLayout(Row({nullptr, control(1026), control(1025)}), 2, 1);
    auto* fileRow = Row({settingsPath, control(1016), control(1020), control(1021)});
    fileRow->setStretch(0, 1);
    grid->addLayout(fileRow, 3, 0);
    grid->addLayout(Row({nullptr, control(1028), control(1102), control(1027), control(1024), control(1023)}), 3, 1);
    grid->addLayout(Row({control(1128), nullptr, control(1091), nullptr, counterLabel}), 4, 0, 1, 2);
}

// The console takes the width; under it the send panel: buttons on the left, the display and
// timed-send switches, and the send line with its Send button.
void CQuillonDlg::PlaceCommunicationControls(QGridLayout* grid)
{
    grid->addWidget(outputGroup, 1, 0, 1, 2);
    auto* panel = new QGridLayout;
    panel->addWidget(control(1037), 0, 0);
    panel->addWidget(control(1036), 0, 1);
    panel->addWidget(control(1264), 1, 0);
    panel->addWidget(control(1265), 1, 1);
    panel->addWidget(control(1520), 1, 2);
    panel->addWidget(control(1521), 1, 3);
    panel->addWidget(control(1128), 2, 0);
    panel->addWidget(control(1263), 0, 2);
    panel->addWidget(control(1266), 0, 3);
    panel->addLayout(Row({control(1009), control(1022), control(1033)}), 0, 4);
    panel->addWidget(control(1034), 1, 4);
    panel->addWidget(control(1011), 1, 6);
    panel->addWidget(control(1012), 0, 7);
    panel->addWidget(control(1013), 1, 7);
    panel->addWidget(counterLabel, 2, 1, 1, 3);
    panel->addWidget(sendField, 2, 4, 1, 3);
    panel->addWidget(control(1015), 2, 7);
    auto* fileRow = Row({control(1540), control(1541), control(1542), control(1543), control(1544)});
    fileRow->setStretch(3, 1);
    panel->addLayout(fileRow, 3, 4, 1, 4);
    panel->setColumnStretch(5, 1);
    grid->addLayout(panel, 2, 0, 1, 2);
}

// The console takes the width; under it the progress, the firmware path and its buttons.
void CQuillonDlg::PlaceUpgradeControls(QGridLayout* grid)
{
    grid->addWidget(outputGroup, 1, 0, 1, 2);
    auto* panel = new QGridLayout;
    panel->addWidget(control(1112), 0, 1);
    panel->addWidget(control(1026), 0, 2);
    panel->addWidget(control(1025), 0, 3);
    panel->addWidget(control(1113), 1, 0);
    panel->addWidget(firmwarePath, 1, 1);
    panel->addWidget(control(1110), 1, 2);
    panel->addWidget(control(1111), 1, 3);
    panel->addWidget(control(1128), 2, 0);
    panel->addLayout(Row({nullptr, counterLabel}), 2, 1, 1, 3);
    panel->setColumnStretch(1, 1);
    grid->addLayout(panel, 2, 0, 1, 2);
}

// Tab visits the controls of `mode` in reading order and enters the mode radios at `checkedRadio`,
// the mode in use: Qt itself moves the radios' one Tab stop only along with the focus.
void CQuillonDlg::OrderFocus(WorkingMode mode, int checkedRadio)
{
    std::vector<QWidget*> order;
    for (int id : FocusOrder(mode))
        order.push_back(control(id));
    SetFocusChain(order);
    for (int id : {1029, 1001, 1008}) {
        control(id)->setFocusPolicy(id == checkedRadio ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

}  // namespace quillon
