/*
 * Puts a text where the kind of widget shows it: on a label or button, or as a group box's title.
 */
#include "pages/controltext.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

namespace quillon {

// A null widget or one of another kind is left untouched, since the casts then yield null.
void SetControlText(QWidget* widget, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
}

}  // namespace quillon
