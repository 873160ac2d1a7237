#pragma once
// BVRes's application: the objects the whole program shares, made before the
// first window in this order and ended in the reverse one, the profile, the
// text table and the main frame. The shooter register is the competition's
// (CCompetition::Shooters).
#include "foundation/files/BVLog.h"
#include "foundation/text/TextUtil.h"
#include "results/data/Competition.h"
#include "results/lists/DataList.h"
#include "results/registers/DataClub.h"
#include "results/registers/DataPerson.h"
#include "results/screens/entries/ShooterClipboard.h"
#include "results/ui/FormFactory.h"
#include "results/ui/ResTextTable.h"

#include <functional>
#include <memory>

namespace results {

class CMainFrame;

class CBVResApp {
public:
    CBVResApp();
    ~CBVResApp();
    CBVResApp(const CBVResApp&) = delete;
    CBVResApp& operator=(const CBVResApp&) = delete;

    // Names the program (its profile is "BVRes"), puts the text table in
    // place, makes the main frame (which opens the competition and starts
    // the worker and the refresh timer) and shows it. true when the frame
    // stands; false when it could not be made (logged). A test may make a
    // frame of its own kind.
    using FrameMaker = std::function<std::unique_ptr<CMainFrame>(CBVResApp&)>;
    bool InitInstance(const FrameMaker& makeFrame = {});
    // The about box (menu Hjelp > Om BVRes...), modal.
    void OnAppAbout();

    CMainFrame* Frame() { return m_frame.get(); }

    // The program-wide objects, in their order.
    CCompetition comp;
    CDataClub clubs;
    CDataPerson persons;
    CBVLog log;
    CDataList list;
    ListRequest listRequest;  // the report form's lists are made on it, from list to list
    CTextUtil text;
    CShooterClipboard shooterClipboard;
    // What makes the forms the frame places; tests put recording forms in.
    CFormFactory factory;

private:
    CResTextTable m_texts;
    std::unique_ptr<CMainFrame> m_frame;
};

}  // namespace results
