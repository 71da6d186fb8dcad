#pragma once
// The base of the parameter pages. The rest of the program talks to every page through the same
// five operations, without knowing which page it is.
//
// The operations touch widgets, so their work runs on the page's (UI) thread only. Each public
// operation takes care of that itself: called on the page's thread it works at once; called from
// another thread (the worker filling the pages from a listing or a backup, or relabelling them)
// it carries the work over and returns once it has finished. Callers never marshal by hand.
//
// A page does its work in the protected virtual of each operation, always on its own thread:
//   LoadConfigText    -> FillFromBackup
//   ShowDeviceConfig  -> FillFromDevice
//   CollectChanges    -> ChangesToJobs
//   ApplyLanguage     -> RelabelControls
//   OnControlsEnabled -> AfterControlsEnabled
// The base versions do nothing.
//
// Every drop-down list registered with AddControl takes the mouse wheel only while it has the
// focus; otherwise the wheel scrolls the page, so that scrolling past a list never changes a
// device parameter.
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
    void LoadConfigText(QByteArrayView text);
    // Fills the controls from the device's listing and remembers them as the device's values.
    void ShowDeviceConfig(QByteArrayView text);
    // Fills one record of `jobs` per changed parameter, at most `capacity`, and sets `count`.
    // Null `jobs` or `count`: nothing is touched. A page without parameters leaves `count` as it was.
    void CollectChanges(Job* jobs, int capacity, int* count);
    // Sets the page's static texts in the current language.
    void ApplyLanguage();
    // Called after the window enabled or disabled every control of the page.
    void OnControlsEnabled(bool enabled);

    // The widget of a control number; null when the page has none.
    QWidget* control(int id) const { return controls.value(id); }

    // Set once by the owner, before any other thread calls an operation. Without it an operation
    // called from another thread does nothing.
    void SetUiRunner(UiRunner runner) { uiRunner = std::move(runner); }

protected:
    virtual void FillFromBackup(QByteArrayView text);
    virtual void FillFromDevice(QByteArrayView text);
    // `jobs` and `count` are never null here.
    virtual void ChangesToJobs(Job* jobs, int capacity, int* count);
    virtual void RelabelControls();
    virtual void AfterControlsEnabled(bool enabled);

    // Runs `operation` on the page's thread: at once when called there, else through the runner,
    // waiting until it has finished. False when it did not run (no runner, or the owner shut down).
    bool OnPageThread(const std::function<void()>& operation);

    DeviceSettings& Settings() const { return settings; }
    // Where the page lays out its controls; it scrolls when taller than the page.
    QWidget* Body() const { return body; }
    template <typename T>
    T* AddControl(int id, T* widget)
    {
        Register(id, widget);
        return widget;
    }
    void SetControlTexts(std::span<const StaticText> texts);

    void keyPressEvent(QKeyEvent* event) override;
    // Pages that filter events of their own pass the rest on to this one.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Register(int id, QWidget* widget);

    DeviceSettings& settings;
    QWidget* body = nullptr;
    QHash<int, QWidget*> controls;
    UiRunner uiRunner;
};

}  // namespace quillon
