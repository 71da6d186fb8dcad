#pragma once
// Widgets for parameter rows and the template's measures, shared by the pages that lay out rows.
#include "settings/paramrow.h"

#include <span>

class QWidget;

namespace quillon {

// An edit, an IP address control or a drop-down list (not editable, unsorted), as the kind wants.
QWidget* NewParamControl(ParamKind kind);

// The row of `rows` shown by `control`; null when none is.
const ParamRow* RowOfControl(std::span<const ParamRow> rows, int control);

// Lengths in dialog units of the widget's font: a quarter of the average character width across,
// an eighth of the character height down.
int DialogUnitsX(const QWidget* widget, int units);
int DialogUnitsY(const QWidget* widget, int units);

}  // namespace quillon
