#pragma once
// The base of the parameter pages. The rest of the program talks to every page through the same
// five operations, without knowing which page it is.
//
// The operations touch widgets, so they run on the page's (UI) thread only. A caller on another
// thread (the worker filling the pages from a listing) goes through OnPageThread, which carries
// the call over and returns once it has finished.
#include <QByteArrayView>
#include <QHash>
#include <QWidget>

#include <functional>
#include <span>

namespace quillon {

class DeviceSettings;
struct Job;

// A static text of a page: the control and the string it shows.
struct StaticText {
    int control;
    int text;
};

class CDialogConfigEx : public QWidget {
    Q_OBJECT
public:
    // Runs an action on the UI thread and returns once it ran; false when it never will
    // (ModemControl::RunOnUiThread, whose owner lets waiters go when it shuts down).
    using UiRunner = std::function<bool(std::function<void()>)>;

    explicit CDialogConfigEx(DeviceSettings& settings, QWidget* parent = nullptr);

    // Fills the controls from a backup's listing text; the store is not touched.
    virtual void LoadConfigText(QByteArrayView text);
    // Fills the controls from the device's listing and remembers them as the device's values.
    virtual void ShowDeviceConfig(QByteArrayView text);
    // Fills one record of `jobs` per changed parameter, at most `capacity`, and sets `count`.
    // Null `jobs` or `count`: nothing is touched. The base leaves `count` as it was.
    virtual void CollectChanges(Job* jobs, int capacity, int* count);
    // Sets the page's static texts in the current language.
    virtual void ApplyLanguage();
    // Called after the window enabled or disabled every control of the page.
    virtual void OnControlsEnabled(bool enabled);

    // The widget of a control number; null when the page has none.
    QWidget* control(int id) const { return controls.value(id); }

    // Set once by the owner, before any other thread calls OnPageThread.
    void SetUiRunner(UiRunner runner) { uiRunner = std::move(runner); }
    // Runs `operation` on the page's thread: at once when called there, else through the runner,
    // waiting until it has finished. False when it did not run (no runner, or the owner shut down).
    bool OnPageThread(const std::function<void()>& operation);

protected:
    DeviceSettings& Settings() const { return settings; }
    // Where the page lays out its controls; it scrolls when taller than the page.
    QWidget* Body() const { return body; }
    template <typename T>
    T* AddControl(int id, T* widget)
    {
        controls.insert(id, widget);
        return widget;
    }
    void SetControlTexts(std::span<const StaticText> texts);

    void keyPressEvent(QKeyEvent* event) override;

private:
    DeviceSettings& settings;
    QWidget* body = nullptr;
    QHash<int, QWidget*> controls;
    UiRunner uiRunner;
};

}  // namespace quillon
