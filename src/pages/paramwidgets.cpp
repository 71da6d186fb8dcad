/*
 * Picks the widget for a parameter kind, finds the row behind a control number and turns dialog
 * units into pixels.
 */
#include "pages/paramwidgets.h"

#include "pages/ipaddresscontrol.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace quillon {

QWidget* NewParamControl(ParamKind kind)
{
    switch (kind) {
    case ParamKind::Text:
        return new QLineEdit;
    case ParamKind::IpAddress:
        return new IpAddressControl;
    // The drop-down kinds are listed without a default, so a compiler can warn when a new kind is
    // not handled.
    case ParamKind::Choice:
    case ParamKind::MappedChoice:
    case ParamKind::NumberedChoice:
    case ParamKind::Switch:
    case ParamKind::IndexChoice:
    case ParamKind::NetworkMode:
        break;
    }
    return new QComboBox;
}

const ParamRow* RowOfControl(std::span<const ParamRow> rows, int control)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const ParamRow& row) { return row.control == control; });
    return found == rows.end() ? nullptr : &*found;
}

int DialogUnitsX(const QWidget* widget, int units)
{
    // Multiplying first keeps the fraction: 79 units at 7 pixels give 553 / 4 = 138, not 19 * 7 =
    // 133.
    return units * widget->fontMetrics().averageCharWidth() / 4;
}

int DialogUnitsY(const QWidget* widget, int units)
{
    return units * widget->fontMetrics().height() / 8;
}

}  // namespace quillon
