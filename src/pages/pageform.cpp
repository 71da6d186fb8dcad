#include "pages/pageform.h"

#include "pages/ipaddresscontrol.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quillon {

QWidget* NewRowControl(ParamKind kind)
{
    switch (kind) {
    case ParamKind::Text:
        return new QLineEdit;
    case ParamKind::IpAddress:
        return new IpAddressControl;
    default:
        return new QComboBox;
    }
}

PageForm::PageForm(QWidget* body) : stack(new QVBoxLayout(body)) {}

void PageForm::Group(QGroupBox* group)
{
    grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    nextRow = 0;
    stack->addWidget(group);
}

void PageForm::Row(QLabel* label, std::initializer_list<QWidget*> fields, QLabel* hint)
{
    const int row = nextRow++;
    grid->addWidget(label, row, 0);
    if (fields.size() > 0)
        label->setBuddy(*fields.begin());  // the label's text is the control's accessible name
    auto* line = new QHBoxLayout;
    for (QWidget* field : fields)
        line->addWidget(field, 1);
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
}

}  // namespace quillon
