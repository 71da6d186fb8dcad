#pragma once
class QString;
class QWidget;

namespace quillon {

// Sets the text a label, group box or button shows; other widgets are left alone.
void SetControlText(QWidget* widget, const QString& text);

}  // namespace quillon
