#pragma once
// The main window: the working modes' controls around the parameter pages, the output console and
// the send line, the port row, the language switch and the About box. It shows the conversation
// that the modem control holds and is that control's host.
#include "app/caboutdlg.h"
#include "control/modemcontrol.h"
#include "resources/loadtext.h"
#include "settings/devicesettings.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <memory>
#include <vector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quillon {

class CDialogConfigEx;
class CTabSheet;
class ConsoleLogSwitch;
class FileSendRow;
class OutputConsole;
class PortRow;
class QtTranslation;
class SendPanel;
class TxRxLabel;

class CQuillonDlg : public QDialog, public ModemHost {
    Q_OBJECT
public:
    explicit CQuillonDlg(ProtocolTimes times = {}, QWidget* parent = nullptr);
    ~CQuillonDlg() override;

    // The widget of a control number of the window or its port row (1003, 1006, 1094, ...); null
    // when there is none. Its objectName is the number.
    QWidget* control(int id) const;
    ModemControl& modem() { return *modemControl; }
    OutputConsole& console() { return *outputConsole; }
    CTabSheet& tabSheet() { return *tabs; }
    // The parameter pages in tab order.
    const std::vector<CDialogConfigEx*>& Pages() const { return pages; }
    // The page made from a dialog template (137 Quick-setup, 130 Server, ...); null when none is.
    CDialogConfigEx* Page(int templateId) const { return pagesByTemplate.value(templateId); }
    Language UiLanguage() const { return language; }
    // The About box while it is open, else null.
    CAboutDlg* AboutBox() const { return aboutBox; }
    void ShowAbout();

    // ModemHost; the modem control calls these on the UI thread.
    void SetConfigReady(bool on) override;
    void SetCommunicationReady(bool on) override;
    void ApplyUiTexts() override;
    void ArrangeMode(WorkingMode mode) override;
    void SetGpsPageSelectable(bool selectable) override;
    void ShowDeviceConfig(QByteArrayView listing) override;
    void LoadConfigText(QByteArrayView text) override;
    void CollectChanges(std::vector<Job>& jobs) override;
    void ClosePortAfterFault() override;
    void ShowErrorBox(const QString& caption, const QString& text) override;
    void SetUpgradeReady(bool on) override;
    void ShowUpgradeProgress(qint64 acknowledged, qint64 frames) override;

    // Restore 1020 may be used when field 1010 names an existing regular file.
    bool CheckConfigPath();
    // An upgrade may start when field 1039 names a non-empty regular file with ".bin" or ".BIN" in
    // its path and the port is open. Upgrade 1111 is enabled then, and always while it reads Stop.
    bool CheckFirmwarePath();

public slots:
    // Escape and the close box: asks first while closing would lose work.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Building (cquillondlg_build.cpp).
    void BuildControls();
    void BuildModeGroup();
    void BuildOutputGroup();
    void BuildParameterGroup();
    void BuildBottomControls();
    void BuildFileSendControls();
    void PlaceControls(WorkingMode mode);
    int ConfigColumnWidth(int spacing) const;
    void PlaceConfigControls(QGridLayout* grid);
    void PlaceCommunicationControls(QGridLayout* grid);
    void PlaceUpgradeControls(QGridLayout* grid);
    void OrderFocus(WorkingMode mode, int checkedRadio);
    template <typename T> T* add(int id, T* widget);
    int DialogUnitsX(int units) const;
    int DialogUnitsY(int units) const;

    // Handlers (cquillondlg.cpp).
    void ConnectHandlers();
    void ConnectPages();
    void OnOpenClose();
    void ClosePortAndReport();
    void OnDeviceChange(int text);
    void OnModeRadio(WorkingMode mode);
    void OnReboot();
    void OnFactory();
    void ConnectDeviceButtons();
    void QueueJobs(std::initializer_list<std::pair<int, int>> jobs);
    void OnBackup();
    void OnRestore();
    void OnLanguageButton();
    void OnUpgradeButton();
    void OnHexDisplaySwitch(bool checked);
    void OnSaveWindow();
    void SetControlsEnabled(std::initializer_list<int> ids, bool on);

    // Keyboard, mouse and closing (cquillondlg_events.cpp).
    bool OnKeyPress(QWidget* receiver, QKeyEvent* event);
    void BrowseFirmwareFile();
    void BrowseSettingsFile();
    bool ConfirmClose();
    // A firmware transfer is running; closing would leave the modem's loader mid-image.
    bool UpgradeRunning() const { return modemControl->UpgradeRunning(); }
    QString Caption() const;

    Language language;
    QHash<int, QWidget*> controls;
    PortRow* portRow = nullptr;
    CTabSheet* tabs = nullptr;
    std::vector<CDialogConfigEx*> pages;
    QHash<int, CDialogConfigEx*> pagesByTemplate;
    QGroupBox* parameterGroup = nullptr;
    QGroupBox* outputGroup = nullptr;
    QGroupBox* modeGroup = nullptr;
    OutputConsole* outputConsole = nullptr;
    TxRxLabel* counterLabel = nullptr;
    QCheckBox* displayTime = nullptr;
    QLineEdit* sendField = nullptr;
    QLineEdit* firmwarePath = nullptr;
    QLineEdit* settingsPath = nullptr;
    SendPanel* sendPanel = nullptr;
    FileSendRow* fileSendRow = nullptr;
    ConsoleLogSwitch* logSwitch = nullptr;
    // The size the window had before the last language switch and the size the switch left it
    // at: while the user has not resized it since, the next switch goes back to the first.
    QSize sizeBeforeSwitch;
    QSize sizeAfterSwitch;
    QPointer<CAboutDlg> aboutBox;
    std::unique_ptr<QtTranslation> qtTranslation;
    // The device's last known settings, for the life of the window; the worker commits into it.
    DeviceSettings deviceSettings;
    std::unique_ptr<ModemControl> modemControl;
};

}  // namespace quillon
