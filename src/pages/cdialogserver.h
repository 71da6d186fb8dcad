#pragma once
// The Server page: how many data-centre servers the modem uses, the address and port of each of
// the five, and a DNS server per server row. Its main and backup server fields are mirrored on the
// Quick-setup page.
#include "pages/parampage.h"

namespace quillon {

class CDialogServer : public ParamPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 130;

    explicit CDialogServer(DeviceSettings& settings, QWidget* parent = nullptr);
};

}  // namespace quillon
