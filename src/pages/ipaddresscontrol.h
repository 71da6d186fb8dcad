#pragma once
// An IP address field: four numbers of 0 to 255 between dots. Set from a 32-bit address (first
// octet in the top byte); reads back as "a.b.c.d", a blank number counting as 0.
#include <QFrame>

#include <array>
#include <cstdint>

class QLineEdit;

namespace quillon {

class IpAddressControl : public QFrame {
    Q_OBJECT
public:
    explicit IpAddressControl(QWidget* parent = nullptr);

    void setAddress(std::uint32_t address);
    std::uint32_t address() const;
    QString text() const;
    // What a screen reader announces for the field and for each of its four numbers.
    void setFieldName(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLineEdit*, 4> octets{};
};

}  // namespace quillon
