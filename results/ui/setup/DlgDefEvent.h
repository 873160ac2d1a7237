#pragma once
// The page "Nytt stevne - Hold" on which one stand of a new competition is
// defined: its shooting program, a final at the end, the electronic system,
// the value system of every series and, for field pistol, the stations and
// ranking stations. The wizard runs one object for every stand; the
// competition form runs it alone (stand 0 of 0) for one new event. The page
// only collects the choices; its callers make the events.
#include "platform/ui/Dialog.h"

#include <array>
#include <cstdint>
#include <string>

namespace results {

class CDlgDefEvent : public platform::Dialog {
public:
    enum {
        IDD = 148,
        IDC_PROGRAM_LABEL = 1293,
        IDC_PROGRAM = 1295,
        IDC_FINAL = 1294,
        IDC_SYSTEM_GROUP = 1298,
        IDC_SYSTEM_NONE = 1299,  // the radios 1299..1303 are electronic systems 0..4
        IDC_SYSTEM_BV2000 = 1300,
        IDC_SYSTEM_QNET = 1301,
        IDC_SYSTEM_SIUS = 1302,
        IDC_SYSTEM_KME = 1303,
        IDC_STATIONS_LABEL = 1305,
        IDC_STATIONS = 1424,
        IDC_STATIONS_SPIN = 1425,
        IDC_RANKING_LABEL = 1307,
        IDC_RANKING = 1426,
        IDC_RANKING_SPIN = 1430,
        IDC_VALUE_LABEL = 1297,
        IDC_VALUE_TEXT = 1410,
        IDC_VALUE_SYSTEM = 1309,
        IDC_CANCEL = 1287,
        IDC_BACK = 1292,
        IDC_FINISH = 1291,
    };
    // What the page ended with.
    static constexpr int kBack = -1;
    static constexpr int kCancelled = 0;
    static constexpr int kNext = 1;
    static constexpr int kSeriesBytes = 100;

    explicit CDlgDefEvent(QWidget* parent = nullptr);
    ~CDlgDefEvent() override;

    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

    // Set by the caller before each run; read back after it.
    uint8_t m_setUp = 0;
    // One value-system code per series from the first, 0xFF: the program's default.
    std::array<uint8_t, kSeriesBytes> m_valueSystems{};
    int m_final = 0;       // in and out
    int m_program = 0;     // in and out: the index in the program list, 0 "Tom"
    int m_orgType = 0;     // in
    int m_stands = 0;      // in: N, 0 when the page runs alone
    int m_stand = 0;       // in: j, 0 when the page runs alone
    int m_result = kCancelled;  // out
    int m_exchType = -1;   // in and out: the radio's index, -1 none
    // In and out: the caller's counts (0 for a new stand), held within the
    // 100 series when the page reads them.
    int m_stations = 0;
    int m_rankingStations = 0;

    void OnOK() override;
    void OnCancel() override;

private:
    // Every run of the same object starts with the set-up, as a page shown
    // anew does.
    int exec() override;

    void OnProgramChange();
    // The list's program applied to the members as they stand, and shown.
    void ApplyChosenProgram();
    void OnFinalClick();
    void OnValueSystem();
    void OnCountChange(int id);
    void OnBack();
    void OnFinish();
    // The members from the controls, the station counts held for the program.
    void ReadControls();
    int SelectedProgram() const;
    void EnableStations(int program);
    void Close(int result);

    int m_finalCheck = 0;
    std::string m_valueText;
    // The set-up ran for the run about to start.
    bool m_setUpFresh = false;
};

}  // namespace results
