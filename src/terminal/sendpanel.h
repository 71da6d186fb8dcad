#pragma once
// The send line of communication mode: the field, Send, hex send, the line end and timed send.
// Every send is echoed in the console as a caption and a hex dump of the exact bytes. Up and Down in
// the field recall the sends of this run.
#include "core/sendhistory.h"

#include <QObject>
#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;

namespace quillon {

class ConsoleSink;
class ModemControl;

class SendPanel : public QObject {
    Q_OBJECT
public:
    // At most this many data bytes go out per Send; the line end comes on top.
    static constexpr int kMaxSendBytes = 1024;
    // A shorter timed-send period (0, or a field without digits) would keep the line busy.
    static constexpr int kShortestPeriodMs = 10;

    struct Controls {
        QLineEdit* field;       // 1014
        QCheckBox* hexSend;     // 1012
        QCheckBox* lineEnd;     // 1011
        QCheckBox* timedSend;   // 1009
        QLineEdit* period;      // 1022
    };
    using BoxShower = std::function<void(const QString& text)>;

    SendPanel(ModemControl& modem, ConsoleSink& console, Controls controls, BoxShower showBox, QObject* parent = nullptr);

    // Button 1015.
    void Send();
    // Check boxes 1012 and 1009, after their click.
    void OnHexSwitch(bool checked);
    void OnTimedSwitch(bool checked);

protected:
    // Up and Down in the field.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The bytes the field stands for, at most kMaxSendBytes; false (after the box) when hex send is
    // on and the field is not hexadecimal.
    bool FieldBytes(QByteArray* bytes);
    void Echo(const QByteArray& bytes);
    void Recall(const std::optional<SentLine>& line);

    ModemControl& modem;
    ConsoleSink& console;
    Controls controls;
    BoxShower showBox;
    SendHistory history;
};

}  // namespace quillon
