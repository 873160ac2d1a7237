#pragma once
// The main frame's refresh: re-reads what changed in the competition's
// files, keeps the event objects and the navigation tree in step with them
// and reloads the forms that show changed data.
#include "results/screens/frame/FormIds.h"
#include "results/screens/frame/NavTree.h"
#include "results/screens/frame/RefreshTarget.h"
#include "results/screens/frame/TreeContent.h"
#include "platform/files/WriteRefusals.h"

#include <cstdint>
#include <optional>
#include <string>

namespace results {

class CBusyGate;
class CCompetition;
class CDataClub;
class CDataEvent;
class CDataPerson;

class CRefreshCycle {
public:
    CRefreshCycle(CCompetition& comp, CDataClub& clubs, CDataPerson& persons, NavTree& tree,
                  RefreshTarget& frame, const CBusyGate* busy);

    // One refresh of the given level (RefreshLevel); nothing while busy.
    void Refresh(int level);
    // LoadData of the forms shown, by tab and tree level.
    void ReloadForms();
    // After a refresh: selects the node of the navigation state.
    void SelectTreeNode(bool rebuilt, int level);
    // The first event that has an event object; 1 when none has.
    int FirstEvent();

    // Set from the start to the end of a refresh: the tree's selection
    // reports are not followed meanwhile.
    bool Refreshing() const { return m_refreshing; }
    // Status pane 2's text for the frame. Its re-read of Exch.bvc between
    // refreshes is kept in mind, so the exchange tab still reloads on it.
    std::string ExchangePane(bool reader, const std::optional<platform::WriteRefusal>& failing = {});
    bool RefreshedOnce() const { return m_refreshedOnce; }

private:
    // What the refresh found changed, for the forms.
    struct Changes {
        bool comp = false;   // Comp.bvc
        bool team = false;   // Team.bvc
        bool members = false;  // Team.bvd
        bool event = false;  // the current event's Event%d.bvc
        bool reg = false;    // the current event's Reg%d.bvd
    };
    // Whether event i's branch is looked at, and what of the current event changed.
    bool EventFilesChanged(int i, int level, Changes& changes);
    void ReloadChanged(int level, const Changes& changes);
    // The club register, Shooter.bvd and the person register, each re-read.
    bool RegistersChanged();
    // Team.bvd holds other members than at the last look. The file's own
    // change mark is taken by every reader of the members (the tree's fill
    // marks, the forms' lists): the refresh keeps the state it saw itself.
    bool MembersChanged();
    // The current event's object, below the branch of team shootings only.
    CDataEvent* CurrentEvent();

    CCompetition& m_comp;
    CDataClub& m_clubs;
    CDataPerson& m_persons;
    NavTree& m_tree;
    RefreshTarget& m_frame;
    const CBusyGate* m_busy;
    CTreeContent m_content;
    bool m_refreshing = false;
    bool m_refreshedOnce = false;
    bool m_exchangeChanged = false;  // seen by the pane's re-read, not yet by a reload
    bool m_membersSeen = false;      // Team.bvd's counter and records below are what was seen
    int32_t m_membersCounter = 0;
    int m_memberRecords = 0;
};

// The window title: "BVRes - <competition>", with " - <event>" at event level
// and below (not in the branch of team shootings).
std::string TitleText(CCompetition& comp);
// Status pane 2: the exchange state ("Aktiv" while this computer's worker
// reads the exchange, else "Passiv") and the last relay whose shots came in;
// re-reads Exch.bvc. An event without object there shows the state alone.
// While this computer's worker cannot store what it reads in (failing), the
// pane says that instead, with the file and why: not "Aktiv".
std::string ExchangePaneText(CCompetition& comp, bool reader, const std::optional<platform::WriteRefusal>& failing = {});

}  // namespace results
