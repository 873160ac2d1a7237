#pragma once
// The display's window showing a range of its own as an unattended
// audience screen does, for the tests of a range whose files stop reading
// while it is shown: range folder R1 of event 1, its lanes each with a card,
// a name ("Skytter <lane>") and shots (lane n: n + 1 of them), picture 1 of
// their faces with places, profile 1 showing it, remembered, so that the
// select dialog's countdown starts it. What such a test looks at: the
// message screen's text, whether the window shows it alone, whether every
// panel shows its lane's figures.
#include "FrameFixture.h"
#include "ModalDriver.h"
#include "tests/display/DisplayFixture.h"

#include "display/layout/PanelTexts.h"
#include "display/ui/BVVisView.h"
#include "platform/system/Codepage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace bvtest {

class RangeOnScreenTest : public VisFrameTest {
protected:
    struct ShownRange {
        int lanes = 3;
        int seconds = 60;  // the picture's time on the screen
        // Made in the folder "whole" (with the display's language and its
        // timing), of which each case works in a copy (WorkInACopy); else
        // in the test's folder.
        bool inWhole = true;
        // More of the range, written before its lanes.
        std::function<void(RangeFolder&)> more;
    };
    void MakeShownRange(const ShownRange& shown)
    {
        namespace fs = std::filesystem;
        m_lanes = shown.lanes;
        if (shown.inWhole) {
            fs::create_directory("whole");
            fs::current_path("whole");
            fs::rename("../BVView.bvt", "BVView.bvt");
            fs::rename("../BVVis.ini", "BVVis.ini");
        }
        {
            RangeFolder range("R1");
            if (shown.more)
                shown.more(range);
            for (int lane = 1; lane <= shown.lanes; ++lane) {
                range.Card(1, lane);
                NameRecord name;
                CDataComp::ClearName(name);
                std::snprintf(name.name, sizeof name.name, "Skytter %d", lane);
                ASSERT_EQ(range.data.StoreName(1, lane, name), 0);
                for (int k = 0; k < lane + 1; ++k)
                    range.Shot(1, lane, 1, 1000 - 100 * k);
            }
        }
        FinalePicture(shown.lanes, {{VisItems::kShowPlace, 1}});
        Profiles({"Finale"}, {{1, shown.seconds}});
        profile.WriteInt("LastStart", "Profile", 1);
        fs::current_path(folder.Path());
    }

    // The display started by its select dialog's countdown, in the language
    // given; whether it came to show its picture.
    bool StartDisplay(const char* language)
    {
        profile.WriteString("Context", "Language", language);
        driver.Next(CDlgSelect::IDD, [](platform::Dialog& dialog) { RunUntil([&] { return !dialog.isVisible(); }); });
        Start(20);
        return Showing();
    }
    // The window closed, for the next case to start one anew.
    void CloseDisplay()
    {
        frame.reset();
        platform::SetMainWindow(nullptr);
    }

    std::string Message() const { return platform::Cp1252ToUtf8(PanelTexts::MessageScreenText(frame->Data())); }
    // Whether the window shows the message screen and nothing besides: the
    // message drawn again over what the window shows changes no pixel.
    bool OnlyTheMessage()
    {
        CBVVisView* view = frame->PictureView();
        if (!view)
            return false;
        const QImage shown = view->Picture().copy();
        view->Painter().DrawMessageScreen();
        return view->Picture() == shown;
    }
    // Every lane's panel shows its figure (CVisTarget::kVal…): the total,
    // or the place.
    bool PanelsShown(int value = CVisTarget::kValTotal) const
    {
        const CVisPicture* pic = frame->Data().current;
        if (!pic || pic->HasError() || static_cast<int>(pic->targets.size()) != m_lanes)
            return false;
        return std::ranges::all_of(
            pic->targets, [&](const auto& t) { return !t->HasError() && t->values[value].number > 0; });
    }

    ModalDriver driver;

private:
    int m_lanes = 0;
};

}  // namespace bvtest
