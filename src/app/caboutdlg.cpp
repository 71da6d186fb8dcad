#include "app/caboutdlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The resources live in a static library: the linker keeps them only when they are asked for.
static void InitResources()
{
    Q_INIT_RESOURCE(quillon);
}

namespace quillon {

QIcon ApplicationIcon()
{
    static const bool ready = (InitResources(), true);
    Q_UNUSED(ready);
    return QIcon(QStringLiteral(":/quillon/quillon.png"));
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Quillon"));
    auto* icon = new QLabel(this);
    icon->setPixmap(ApplicationIcon().pixmap(48, 48));
    auto* name = new QLabel(QStringLiteral("Quillon"), this);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    // A plain button: the About box's texts stay as they are in every language.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    row->addWidget(name, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace quillon
