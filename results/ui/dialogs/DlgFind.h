#pragma once
// "Søk etter skytter": a modeless dialog that finds the competition's
// shooters by part of their name, lists every registration of them, takes
// the frame to one on a double click, and swaps the found entry with the
// entry at the current place of the entries form. Only the entries move;
// the results stay with the targets.
#include "foundation/files/BVLog.h"
#include "platform/ui/Dialog.h"
#include "results/registers/DataPerson.h"
#include "results/screens/entries/EntryStore.h"
#include "results/screens/entries/EntrySwap.h"
#include "results/screens/entries/ShooterSearch.h"

#include <functional>
#include <string>
#include <vector>

namespace results {

class FormHost;

class CDlgFind : public platform::Dialog {
public:
    enum {
        IDD = 145,
        IDC_NAME = 1257,
        IDC_RELAY = 1258,
        IDC_LIST = 1260,
        IDC_SEARCH = 1261,
        IDC_NAME_LABEL = 1262,
        IDC_RELAY_LABEL = 1263,
        IDC_CLUB_LABEL = 1264,
        IDC_LEVEL_LABEL = 1270,
        IDC_SWAP = 1274,
        IDC_INFO = 1279,
        IDC_CLUB = 1281,
        IDC_EVENT = 1283,
    };
    static constexpr int kFieldChars = 30;

    explicit CDlgFind(FormHost& host, QWidget* parent = nullptr);
    ~CDlgFind() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnSearch();
    void OnListDblClk(int row);
    void OnSwap();

    // 1 from the initialisation until the dialog is closed: the frame's find
    // command only beeps meanwhile.
    int m_open = 0;

    // The swap once the user agreed: the found place first, the current
    // place second. The frame hands it to the start list it shows, which
    // draws the moved names at once, and reloads the results form; without
    // it the dialog swaps through the entries' own writes (Swap).
    std::function<SwapOutcome(const EntryPlace& found, const EntryPlace& here)> runSwap;
    SwapOutcome Swap(const EntryPlace& found, const EntryPlace& here);

private:
    void Refuse(const std::string& text);
    void ShowEveryColumn();

    FormHost& m_host;
    CBVLog m_log;
    CDataPerson m_persons;
    CEntryStore m_store;
    std::vector<FoundEntry> m_found;
};

}  // namespace results
