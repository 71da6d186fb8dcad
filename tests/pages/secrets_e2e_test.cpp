// The six masked fields against the simulated modem: each new value reaches the device, while the
// console and the developer trace show the command with its value hidden.
#include "core/windowmessage.h"
#include "control/consolesink.h"
#include "control/modemcontrol.h"
#include "pages/cdialogothers.h"
#include "pages/cdialogsms.h"
#include "pages/simconfiguration.h"
#include "settings/devicesettings.h"
#include "sim/modem_simulator.h"

#include <QLineEdit>
#include <QLoggingCategory>
#include <QTest>
#include <gtest/gtest.h>

#include <mutex>

using namespace quillon;

namespace {

// Blocks are appended with nothing between them, so a text the worker delivers in several pieces
// is still found by a search of `shown`. The first argument is ignored.
class Console : public ConsoleSink {
public:
    void AppendToConsole(int, const QByteArray& block) override { shown += block; }
    QByteArray shown;
};

// Everything written to the trace category while it is switched on.
class TraceRecorder {
public:
    // The category is enabled before the handler goes in, and the destructor undoes both in
    // reverse order. The recorded text is static and is not cleared here, so a second recorder in
    // the same process would add to what the first one gathered.
    TraceRecorder()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("quillon.trace.debug=true"));
        // Qt takes a plain function pointer here, which is why Record and the text it fills are
        // static. The handler it returns is kept so that the destructor can put it back.
        previous = qInstallMessageHandler(&TraceRecorder::Record);
    }
    ~TraceRecorder()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    }
    // Returns a copy taken under the lock, so the caller can search it while the worker goes on
    // tracing.
    static QByteArray Text()
    {
        std::lock_guard guard(lock);
        return text;
    }

private:
    // The category is not looked at: each Qt message that arrives while the handler is installed
    // is kept, so the search for secrets covers more than the trace category.
    static void Record(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        std::lock_guard guard(lock);  // the worker traces too
        text += message.toUtf8() + '\n';
    }
    static inline std::mutex lock;
    static inline QByteArray text;
    QtMessageHandler previous = nullptr;
};

// Ties a page's control id to the parameter name the modem stores it under and the value typed
// into it.
struct Secret {
    int control;
    const char* parameter;
    const char* value;
};

// Values that appear nowhere else in what the tool or the modem say.
constexpr Secret kAdvancedSecrets[] = {
    {1084, "PASSWORD", "pw-Kq81"},  {1046, "SMSDPSWD", "sd-Zr42"}, {1047, "DONPSWD", "on-Xv63"},
    {1048, "DOFFPSWD", "off-Wm27"}, {1056, "ZSPASSWORD", "zs-Tn95"},
};
constexpr Secret kSmsSecret = {1054, "SMSCPW", "cp-Hy70"};

TEST(MaskedFields, ValuesReachTheModemAndNeverTheConsoleOrTheTrace)
{
    Console console;
    TraceRecorder trace;
    test::SimConfiguration simulated;
    ASSERT_TRUE(simulated.Enter(console, [&] { return console.shown.contains("MGSM INIT"); }));
    sim::ModemSimulator& modem = simulated.modem;
    ModemControl& control = simulated.control;
    DeviceSettings& store = simulated.store;

    CDialogOthers advanced(store);
    CDialogSms sms(store);
    const QByteArray listing = QByteArray::fromStdString(modem.listing());
    advanced.ShowDeviceConfig(listing);
    sms.ShowDeviceConfig(listing);
    // The id must belong to a QLineEdit: qobject_cast gives null for other widgets, and the
    // callers below use the result at once.
    const auto edit = [](CDialogConfigEx& page, int id) { return qobject_cast<QLineEdit*>(page.control(id)); };
    for (const Secret& secret : kAdvancedSecrets)
        edit(advanced, secret.control)->setText(secret.value);
    edit(sms, kSmsSecret.control)->setText(kSmsSecret.value);

    // As the handshake does, the modem is told not to echo; then a save.
    control.AddJob(110, {}, {});
    for (CDialogConfigEx* page : {static_cast<CDialogConfigEx*>(&advanced), static_cast<CDialogConfigEx*>(&sms)}) {
        // The array's size and the capacity passed to CollectChanges must stay equal. Only the
        // first `count` entries are queued.
        Job jobs[32];
        int count = 0;
        page->CollectChanges(jobs, 32, &count);
        for (int i = 0; i < count; ++i)
            control.AddJob(jobs[i].type, jobs[i].command, jobs[i].label);
    }
    control.AddJob(0, {}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return console.shown.contains("The configuration has been saved."); }, 10000));

    std::vector<Secret> secrets(std::begin(kAdvancedSecrets), std::end(kAdvancedSecrets));
    secrets.push_back(kSmsSecret);
    // Five advanced fields and one SMS field make six masks. The exact count also catches a field
    // that is sent twice or shown without its mask.
    EXPECT_EQ(console.shown.count("=******"), 6);
    // Without this an empty recording would pass the checks below, since it holds no secret
    // either.
    EXPECT_TRUE(TraceRecorder::Text().contains("sersend")) << "the trace was recorded";
    for (const Secret& secret : secrets) {
        // The stored value proves that the real text was sent, not the mask, and that the two
        // absence checks are not met merely because nothing went out.
        EXPECT_EQ(modem.value(secret.parameter), secret.value);
        EXPECT_FALSE(console.shown.contains(secret.value)) << secret.parameter;
        EXPECT_FALSE(TraceRecorder::Text().contains(secret.value)) << secret.parameter;
    }
}

}  // namespace
