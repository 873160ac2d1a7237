// The file name dialog in its modal run, driven by control id: what each
// list kind lets the office change, the interlocks of the boxes, the
// extension shown, a missing name, and what the caller reads after OK and
// after Cancel.
#include "tests/results/ui/dialogs/ResDialogFixture.h"

#include "results/ui/dialogs/DlgFileName.h"

#include <QLabel>
#include <QRect>

#include <array>
#include <string>
#include <vector>

namespace dlgfilenametest {

using results::CDlgFileName;
using D = CDlgFileName;
using platform::IDCANCEL;
using platform::IDOK;

// The five boxes in one fixed order, which Ticks, Enabled and every Boxes row in the cases share.
// Reordering this array changes the meaning of every expected row.
constexpr std::array<int, 5> kBoxIds = {D::IDC_TEXT_FILE, D::IDC_HEADER, D::IDC_FOOTER, D::IDC_HTML,
                                        D::IDC_COMPACT};
// The folder that Fill hands in. Each case checks that IDC_FOLDER shows it unchanged, trailing
// separator included.
const std::string kFolder = "C:\\BV\\comp3\\Print\\";
// The single line the prompter logs for the message raised by OK with an empty name. Both the
// missing-name test and the Cancel test compare the log against it.
const std::string kNoName = "Message Stop Ok default 0 [] Legg inn filnavn eller trykk avbryt -> 1";

// Ticks and enabled states in the order of kBoxIds: text file, header,
// footer, HTML, compact.
using Boxes = std::array<int, 5>;

// Helpers that set the caller's fields before DoModal and read the five boxes while the driver
// script runs inside it.
class FileNameTest : public bvtest::ResDialogTest {
protected:
    // Sets the fields DoModal starts from: list kind, split stored as 1 or 0, folder and name. The
    // box fields keep their constructed values, and the Cancel test expects them back as all zero.
    static void Fill(CDlgFileName& d, int kind, bool split)
    {
        d.m_kind = static_cast<int16_t>(kind);
        d.m_split = split ? 1 : 0;
        d.m_folder = kFolder;
        d.m_fileName = "Deltakerliste";
    }
    // Reads each box's check state in kBoxIds order, so one EXPECT_EQ compares all five against a
    // case row.
    static Boxes Ticks(platform::Dialog& d)
    {
        Boxes b{};
        for (size_t i = 0; i < kBoxIds.size(); ++i)
            b[i] = d.item(kBoxIds[i]).check();
        return b;
    }
    // Same order as Ticks, with enabled mapped to 1 or 0 so it compares with the int rows.
    static Boxes Enabled(platform::Dialog& d)
    {
        Boxes b{};
        for (size_t i = 0; i < kBoxIds.size(); ++i)
            b[i] = d.item(kBoxIds[i]).enabled() ? 1 : 0;
        return b;
    }
};

TEST_F(FileNameTest, EachKindAndClickShowsItsBoxesAndOkGivesThemBack)
{
    // Kind and split go in through Fill, and clicks are made in order before checking. ticked is
    // both what the boxes show after the clicks and what the fields and FileOptions give after OK.
    struct Case {
        const char* name;
        int kind;
        bool split;
        std::vector<int> clicks;
        Boxes ticked;
        Boxes enabled;
        const char* extension;
    };
    // Interlocks traced: in "text then HTML", ticking text file gives {1,1,1,0,0}, then ticking
    // HTML clears text file and disables header and footer while they stay ticked, so {0,1,1,1,0},
    // {1,0,0,1,1} and ".htm". "HTML then text" reverses this: text clears HTML and enables all
    // five again. In the last case, turning text file on and off leaves the footer as the earlier
    // click set it.
    const Case cases[] = {
        {"press list: compact only", results::kListPressList, false, {}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, ".rtf"},
        {"settlement: compact only", results::kListSettlement, false, {}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, ".rtf"},
        {"shooting cards", results::kListShootingCards, false, {}, {0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, ".rtf"},
        {"shooting cards as HTML", results::kListShootingCards, false, {D::IDC_HTML}, {0, 0, 0, 1, 0},
         {0, 0, 0, 1, 0}, ".htm"},
        {"participants per club", results::kListParticipants, true, {}, {0, 1, 1, 0, 0}, {0, 0, 0, 1, 0}, ".rtf"},
        {"participants", results::kListParticipants, false, {}, {0, 1, 1, 0, 0}, {1, 1, 1, 1, 1}, ".rtf"},
        {"text file", results::kListParticipants, false, {D::IDC_TEXT_FILE}, {1, 1, 1, 0, 0}, {1, 1, 1, 1, 1},
         ".txt"},
        {"text then HTML", results::kListParticipants, false, {D::IDC_TEXT_FILE, D::IDC_HTML}, {0, 1, 1, 1, 0},
         {1, 0, 0, 1, 1}, ".htm"},
        {"HTML then text", results::kListParticipants, false, {D::IDC_HTML, D::IDC_TEXT_FILE}, {1, 1, 1, 0, 0},
         {1, 1, 1, 1, 1}, ".txt"},
        {"compact on", results::kListRollCall, false, {D::IDC_TEXT_FILE, D::IDC_COMPACT}, {0, 0, 0, 0, 1},
         {0, 0, 0, 1, 1}, ".rtf"},
        {"compact on and off", results::kListRollCall, false, {D::IDC_COMPACT, D::IDC_COMPACT}, {0, 0, 0, 0, 0},
         {1, 1, 1, 1, 1}, ".rtf"},
        {"footer cleared by hand stays clear", results::kListRollCall, false,
         {D::IDC_FOOTER, D::IDC_TEXT_FILE, D::IDC_TEXT_FILE}, {0, 1, 0, 0, 0}, {1, 1, 1, 1, 1}, ".rtf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script is queued for the next dialog with this IDD before DoModal below, which runs
        // it while the dialog is up.
        driver.Next(D::IDD, [&c](platform::Dialog& d) {
            EXPECT_EQ(d.Caption(), "Filnavn");
            EXPECT_EQ(d.item(D::IDC_FOLDER).text(), kFolder);
            EXPECT_EQ(d.item(D::IDC_NAME).text(), "Deltakerliste");
            for (int id : c.clicks)
                d.item(id).click();
            EXPECT_EQ(Ticks(d), c.ticked);
            EXPECT_EQ(Enabled(d), c.enabled);
            EXPECT_EQ(d.item(D::IDC_EXTENSION).text(), c.extension);
            // A name different from Fill's, so the name read after OK must have come from the
            // edit.
            bvtest::Retype(d.item(D::IDC_NAME).widget(), "Liste 1");
            // OK with a name raises no message, which the empty log after all cases relies on.
            d.item(IDOK).click();
        });
        CDlgFileName d;
        Fill(d, c.kind, c.split);
        // ASSERT, because the fields read afterwards mean nothing for this case unless OK was
        // returned.
        ASSERT_EQ(d.DoModal(), IDOK);
        EXPECT_EQ(d.m_fileName, "Liste 1");
        EXPECT_EQ(d.m_extension, c.extension);
        // Both ways the caller reads the boxes, the fields and FileOptions, must agree with what
        // was shown.
        EXPECT_EQ((Boxes{d.m_textFile, d.m_header, d.m_footer, d.m_html, d.m_compact}), c.ticked);
        const results::ListFileOptions o = d.FileOptions();
        EXPECT_EQ((Boxes{o.textFile, o.header, o.footer, o.html, o.compact}), c.ticked);
    }
    EXPECT_TRUE(prompter.Log().empty());
}

TEST_F(FileNameTest, OkWithoutANameAsksForOneAndStaysOpen)
{
    driver.Next(D::IDD, [](platform::Dialog& d) {
        // An empty name with OK must raise the message and leave the dialog visible, so a second
        // OK can follow.
        bvtest::Retype(d.item(D::IDC_NAME).widget(), "");
        d.item(IDOK).click();
        EXPECT_TRUE(d.isVisible());
        bvtest::Retype(d.item(D::IDC_NAME).widget(), "Presse");
        d.item(IDOK).click();
    });
    CDlgFileName d;
    Fill(d, results::kListPressList, false);
    // Scripts the answer to the one message that the empty OK raises.
    prompter.AnswerMessage(IDOK);
    EXPECT_EQ(d.DoModal(), IDOK);
    // Exactly one entry: the second OK, with a name, asks nothing.
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{kNoName});
    EXPECT_EQ(d.m_fileName, "Presse");
    // The press-list kind gives compact ticked and ".rtf", as in the first row of the table above.
    EXPECT_EQ(d.m_compact, 1);
    EXPECT_EQ(d.m_extension, ".rtf");
}

TEST_F(FileNameTest, CancelLeavesTheCallersFields)
{
    // Each way out after HTML ticked and the name cleared; Cancel itself
    // asks nothing, even without a name.
    struct Way {
        const char* name;
        // OK with the name empty first, which raises the missing-name message before leaving.
        bool refusedOkFirst;
        // Leave by the Esc key instead of the Cancel button.
        bool escape;
    };
    const Way ways[] = {{"Cancel", false, false}, {"Cancel after a refused OK", true, false}, {"Esc", false, true}};
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        driver.Next(D::IDD, [&w](platform::Dialog& d) {
            d.item(D::IDC_HTML).click();
            bvtest::Retype(d.item(D::IDC_NAME).widget(), "");
            if (w.refusedOkFirst)
                d.item(IDOK).click();
            if (w.escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.item(IDCANCEL).click();
        });
        CDlgFileName d;
        Fill(d, results::kListParticipants, false);
        if (w.refusedOkFirst)
            prompter.AnswerMessage(IDOK);
        // HTML was ticked and ".htm" shown, yet after Cancel the caller still reads Fill's name,
        // ".rtf" and all boxes zero.
        EXPECT_EQ(d.DoModal(), IDCANCEL);
        EXPECT_EQ(d.m_fileName, "Deltakerliste");
        EXPECT_EQ(d.m_extension, ".rtf");
        EXPECT_EQ((Boxes{d.m_textFile, d.m_header, d.m_footer, d.m_html, d.m_compact}), (Boxes{0, 0, 0, 0, 0}));
    }
    // Over all three ways only the refused OK logged anything. Cancel and Esc add nothing.
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{kNoName});
}

TEST_F(FileNameTest, ReadsAsOnePathOnOneLine)
{
    driver.Next(D::IDD, [](platform::Dialog& d) {
        d.item(D::IDC_TEXT_FILE).click();
        const QRect folder = d.item(D::IDC_FOLDER).widget()->geometry();
        const QRect name = d.item(D::IDC_NAME).widget()->geometry();
        const QRect extension = d.item(D::IDC_EXTENSION).widget()->geometry();
        // Folder, name and extension run left to right without overlap, and the next two checks
        // put folder and extension within the name's row band: one line.
        EXPECT_LE(folder.right(), name.left());
        EXPECT_LE(name.right(), extension.left());
        EXPECT_TRUE(folder.intersects(QRect(0, name.top(), d.width(), name.height())));
        EXPECT_TRUE(extension.intersects(QRect(0, name.top(), d.width(), name.height())));
        // The folder's end meets the name.
        auto* label = qobject_cast<QLabel*>(d.item(D::IDC_FOLDER).widget());
        // qobject_cast gives null when the folder is not a QLabel, so the check fails instead of
        // dereferencing.
        EXPECT_TRUE(label && (label->alignment() & Qt::AlignRight));
        SaveScreen(d, "bvres-file-name.png");
        // Closes directly, so DoModal returns IDCANCEL.
        d.OnCancel();
    });
    CDlgFileName d;
    Fill(d, results::kListParticipants, false);
    EXPECT_EQ(d.DoModal(), IDCANCEL);
}

}  // namespace dlgfilenametest
