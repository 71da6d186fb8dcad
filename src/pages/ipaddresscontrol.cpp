/*
 * Joins four line edits in one frame into a single address field. The edits' texts are the only
 * place the value is kept: setAddress spreads a 32-bit number over them, address() puts it
 * together again, and text() formats that result. The constructor installs the frame as event
 * filter on each edit, which is how eventFilter gets to see a typed dot first.
 */
#include "pages/ipaddresscontrol.h"

#include "settings/ipvalue.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace quillon {

IpAddressControl::IpAddressControl(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(0);
    // Only what can still be an octet gets typed: 256 or 300 never appear.
    auto* validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("25[0-5]|2[0-4][0-9]|1[0-9]{2}|[1-9]?[0-9]|")), this);
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("0000"));
    for (std::size_t i = 0; i < octets.size(); ++i) {
        if (i > 0)
            layout->addWidget(new QLabel(QStringLiteral("."), this));
        QLineEdit* octet = octets[i] = new QLineEdit(QStringLiteral("0"), this);
        octet->setFrame(false);
        octet->setAlignment(Qt::AlignCenter);
        octet->setMaxLength(3);
        // The pattern's empty last alternative lets a number be cleared while it is being edited.
        octet->setValidator(validator);
        octet->setFixedWidth(width);
        octet->installEventFilter(this);
        layout->addWidget(octet);
    }
    layout->addStretch();
    // Focus given to the frame, for instance through a label whose buddy it is, lands in the first
    // number.
    setFocusProxy(octets[0]);
}

void IpAddressControl::setAddress(std::uint32_t address)
{
    // The shifts are 24, 16, 8 and 0, so 0xC0A80101 shows as 192, 168, 1, 1.
    for (std::size_t i = 0; i < octets.size(); ++i)
        octets[i]->setText(QString::number((address >> (8 * (3 - i))) & 0xFF));
}

std::uint32_t IpAddressControl::address() const
{
    std::uint32_t address = 0;
    // toUInt gives 0 for a blank text, and the mask keeps each number inside its own byte.
    for (std::size_t i = 0; i < octets.size(); ++i)
        address |= (octets[i]->text().toUInt() & 0xFF) << (8 * (3 - i));
    return address;
}

QString IpAddressControl::text() const
{
    return QString::fromStdString(FormatIpAddress(address()));
}

void IpAddressControl::setFieldName(const QString& name)
{
    setAccessibleName(name);
    for (QLineEdit* octet : octets)
        octet->setAccessibleName(name);
}

bool IpAddressControl::eventFilter(QObject* watched, QEvent* event)
{
    // A typed dot moves on to the next number, as people type addresses.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Period) {
        // The loop stops before the last edit, which has no next one: a dot there goes on to the
        // base class. Elsewhere the dot is consumed, and selecting the next number lets the first
        // digit typed replace it.
        for (std::size_t i = 0; i + 1 < octets.size(); ++i) {
            if (watched == octets[i]) {
                octets[i + 1]->setFocus(Qt::TabFocusReason);
                octets[i + 1]->selectAll();
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace quillon
