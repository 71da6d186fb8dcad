#include "control/framingtext.h"

#include "resources/loadtext.h"

#include <QStringList>

namespace quillon {

QString FramingPartName(FramingPart part)
{
    switch (part) {
    case FramingPart::DataBits:
        return LoadText(kDataBitsText);
    case FramingPart::Parity:
        return LoadText(kParityText);
    case FramingPart::StopBits:
        return LoadText(kStopBitsText);
    case FramingPart::Flow:
        return LoadText(kFlowControlText);
    }
    return {};
}

QString FramingRefusalText(const QString& where, const LineFraming& asked, const LineFraming& held)
{
    QStringList names;
    for (FramingPart part : FramingDifferences(asked, held))
        names << FramingPartName(part);
    return LoadText(1510).arg(where, asked.Text(), names.join(LoadText(1512)), held.Text());
}

}  // namespace quillon
