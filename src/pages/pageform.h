#pragma once
// How a parameter page is laid out: group boxes stacked top to bottom, in each a row per parameter
// with its label at the left, its control at the right and an optional hint after it.
#include <initializer_list>
#include <vector>

class QGridLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace quillon {

class FieldNames;

class PageForm {
public:
    // `names` learns which label names which field.
    PageForm(QWidget* body, FieldNames& names);

    // The rows that follow go into `group`, placed under the groups before it.
    void Group(QGroupBox* group);
    // `label` names the first of `fields`; the others share its line and are named by its text too.
    // `hint` follows them.
    void Row(QLabel* label, std::initializer_list<QWidget*> fields, QLabel* hint = nullptr);
    // A text across the whole group.
    void Line(QLabel* text);
    // Keeps the groups at the top when the page is taller than they are.
    void End();
    // Gives the label and hint columns of every group the width of the widest, so that the
    // controls of all groups stand in one column. Again after the texts changed.
    void AlignColumns();

private:
    QVBoxLayout* stack;
    FieldNames& names;
    QGridLayout* grid = nullptr;
    std::vector<QGridLayout*> grids;
    int nextRow = 0;
};

}  // namespace quillon
