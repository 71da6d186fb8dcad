/*
 * Builds a page as a vertical stack of group boxes, each with a grid of three columns for label,
 * controls and hint. Group has to be called before Row or Line, because both write into the grid
 * it made last. Row also records in the FieldNames which label names which field, and End closes
 * the stack and aligns the columns across the groups.
 */
#include "pages/pageform.h"

#include "pages/fieldnames.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quillon {

namespace {
constexpr int kFieldChars = 16;
}  // namespace

PageForm::PageForm(QWidget* body, FieldNames& fieldNames) : stack(new QVBoxLayout(body)), names(fieldNames) {}

void PageForm::Group(QGroupBox* group)
{
    grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    grids.push_back(grid);
    // Each group has a grid of its own, so its rows count from 0 again.
    nextRow = 0;
    stack->addWidget(group);
}

void PageForm::Row(QLabel* label, std::initializer_list<QWidget*> fields, QLabel* hint)
{
    const int row = nextRow++;
    grid->addWidget(label, row, 0);
    auto* line = new QHBoxLayout;
    for (QWidget* field : fields) {
        if (field == *fields.begin())
            names.Label(label, field);
        else
            names.Part(label, field);
        // Wide enough for a phone number or an address whatever the labels and hints leave; a
        // field of a fixed width keeps it.
        if (field->sizePolicy().horizontalPolicy() != QSizePolicy::Fixed)
            field->setMinimumWidth(field->fontMetrics().averageCharWidth() * kFieldChars);
        line->addWidget(field, 1);
    }
    grid->addLayout(line, row, 1);
    if (hint)
        grid->addWidget(hint, row, 2);
}

void PageForm::Line(QLabel* text)
{
    grid->addWidget(text, nextRow++, 0, 1, 3);
}

void PageForm::End()
{
    stack->addStretch(1);
    AlignColumns();
}

void PageForm::AlignColumns()
{
    for (const int column : {0, 2}) {
        int width = 0;
        for (QGridLayout* each : grids) {
            for (int i = 0; i < each->count(); ++i) {
                int row = 0, at = 0, rows = 0, columns = 0;
                each->getItemPosition(i, &row, &at, &rows, &columns);
                // A text added by Line starts in column 0 but spans three, so it must not widen
                // the label column. With labels 60 wide in one group and 90 in another, both get
                // 90.
                if (at == column && columns == 1)
                    width = std::max(width, each->itemAt(i)->sizeHint().width());
            }
        }
        for (QGridLayout* each : grids)
            each->setColumnMinimumWidth(column, width);
    }
}

}  // namespace quillon
