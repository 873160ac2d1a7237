#pragma once
// "Kontroller data": a modeless dialog that runs the data check over one
// event or all of them and lists what it finds; a double click takes the
// frame to the finding's relay and target on the results tab. The program
// has one at a time (CDlgVerify::Open); it takes the check's rows only
// while it is open.
#include "platform/ui/Dialog.h"
#include "results/events/VerifySink.h"

#include <memory>
#include <string>

namespace results {

class FormHost;

class CDlgVerify : public platform::Dialog, public VerifySink {
public:
    enum {
        IDD = 142,
        IDC_FINDINGS = 1236,
        IDC_AGAIN = 1238,
        IDC_RELAY_LIMIT = 1240,
        IDC_RELAY_LIMIT_LABEL = 1242,
        IDC_RELAY_LIMIT_SPIN = 1243,
        IDC_COUNT_LABEL = 1244,
        IDC_COUNT = 1245,
        IDC_SKIP_MISSING = 1256,
        IDC_EVENT = 1283,
        IDC_SKIP_PAYMENT = 1308,
        IDC_LEVEL_LABEL = 1215,
    };
    static constexpr int kMaxRelayLimit = 999;
    // Columns of the findings: event name, relay number, target, text.
    enum { kColEvent, kColRelay, kColTarget, kColText };

    explicit CDlgVerify(FormHost& host, QWidget* parent = nullptr);
    ~CDlgVerify() override;

    // The frame's command and the report form's button: a beep while `current`
    // is open; else a new dialog in its place, shown and checked.
    static void Open(std::unique_ptr<CDlgVerify>& current, FormHost& host, QWidget* owner);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Checks the chosen events again with the limit and options shown.
    void Check();
    void OnListDblClk(int row);

    // A finding of the check; ignored once the dialog is closed.
    void AddError(int event, const std::string& eventName, int relay, int target,
                  const std::string& text) override;

    // 1 from the initialisation until the dialog is closed.
    int m_open = 0;
    int m_errorCount = 0;

private:
    void Close();

    FormHost& m_host;
    int m_relayLimit = kMaxRelayLimit;
};

}  // namespace results
