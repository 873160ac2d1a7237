// Each kind of save of a start-list row, on a fresh competition: the cells
// the user edits, the answer to the query box when it asks, and the three
// registers as bvtool lists them afterwards.
#include "tests/results/ui/forms/StartFormFixture.h"

#include "results/data/ResStrings.h"

namespace startformsavetest {

using namespace results;
using namespace startformtest;
using Texts = std::vector<std::string>;

constexpr int kNotAsked = -1;
constexpr int kEscape = 0;

const Texts kEntries{"1\t1\t1001\t1\t\t0\t0\t0\t0x2\tProtest", "1\t3\t1002\t1\t\t0\t0\t0\t0x0\t"};
const Texts kShooters{"1001\tOla Nordmann\t1\t1\t\t", "1002\tPer Hansen\t1\t1\t\t"};
const Texts kPersons{"2\tKari Berg\t3\tJunior\tB7", "1\tOla Nordmann\t1\tSenior\t"};

struct SaveCase {
    const char* name;
    int row;
    std::vector<Step> steps;
    int answer;  // the query box's button (string id), Esc, or not asked
    const char* status;
    Texts entries;
    Texts shooters;
    Texts persons;
    // The shooter is entered at another target of the event already: the
    // save asks first, and Yes enters him here too.
    bool again = false;
};

// Another shooter's number (1001, Ola Nordmann, picked from the list as
// choice 1) with a name the competition does not know, on Per Hansen's row.
const std::vector<Step> kOtherNumber{Choose{kColStartNr, 1}, Type{kColName, "Nils Berg"}};

const SaveCase kCases[] = {
    {"NewNameAndClub",
     1,
     {Type{kColName, "nils berg"}, Choose{kColClub, 2}, Choose{kColClass, 2}},
     kNotAsked,
     "Lagret nye data",
     // The sequence goes past the numbers bvtool gave the fixture's shooters.
     {kEntries[0], kEntries[1], "1\t2\t1003\t2\t\t0\t0\t1\t0x0\t"},
     {kShooters[0], kShooters[1], "1003\tNils Berg\t2\t2\t\t"},
     {kPersons[0], "3\tNils Berg\t2\tJunior\t", kPersons[1]}},
    // The comment and the remark the import wrote stay.
    {"UnchangedShooterNewClass",
     0,
     {Choose{kColClass, 2}},
     kNotAsked,
     "Oppdatert data",
     {"1\t1\t1001\t2\t\t0\t0\t1\t0x2\tProtest", kEntries[1]},
     {"1001\tOla Nordmann\t1\t2\t\t", kShooters[1]},
     {kPersons[0], "1\tOla Nordmann\t1\tJunior\t"}},
    // The user's remark D joins the import's F; amounts typed with a comma.
    {"CategoriesAmountsAndRemarks",
     0,
     {Tick{kColCategory, "AB"}, Type{kColPaid, "12,5"}, Type{kColStartScore, "97.5"}, Tick{kColRemarks, "D"}},
     kNotAsked,
     "Oppdatert data",
     {"1\t1\t1001\t1\tAB\t1250\t975\t1\t0x3\tProtest", kEntries[1]},
     {"1001\tOla Nordmann\t1\t1\tAB\t", kShooters[1]},
     kPersons},
    {"KnownNameOnAnotherNumber",
     2,
     {Type{kColName, "Ola Nordmann"}},
     kNotAsked,
     "Funnet i database - oppdatert",
     {kEntries[0], "1\t3\t1001\t1\t\t0\t0\t1\t0x0\t"},
     {kShooters[0], "1002\t\t0\t0\t\t"},
     kPersons,
     true},
    {"OtherNumberAnsweredNew",
     2,
     kOtherNumber,
     IDS_BUTTON_NEW,
     "Lagret nye data",
     {kEntries[0], "1\t3\t1003\t1\t\t0\t0\t1\t0x0\t"},
     {kShooters[0], "1002\t\t0\t0\t\t", "1003\tNils Berg\t1\t1\t\t"},
     {kPersons[0], "3\tNils Berg\t1\tSenior\t", kPersons[1]}},
    {"OtherNumberAnsweredChange",
     2,
     kOtherNumber,
     IDS_BUTTON_CHANGE,
     "Oppdatert data",
     {kEntries[0], "1\t3\t1001\t1\t\t0\t0\t1\t0x0\t"},
     {"1001\tNils Berg\t1\t1\t\t", kShooters[1]},
     {kPersons[0], "3\tNils Berg\t1\tSenior\t", kPersons[1]},
     true},
    {"OtherNumberAnsweredCancel", 2, kOtherNumber, IDS_BUTTON_CANCEL, "Avbrutt", kEntries, kShooters, kPersons},
    {"OtherNumberEscaped", 2, kOtherNumber, kEscape, "Avbrutt", kEntries, kShooters, kPersons},
    // The shooter stays known; the target is free.
    {"ZeroChosen",
     0,
     {Choose{kColStartNr, 0}},
     kNotAsked,
     "Slettet data",
     {"1\t1\t0\t0\t\t0\t0\t1\t0x0\t", kEntries[1]},
     kShooters,
     kPersons},
    {"EmptyTargetCategoryAlone", 3, {Tick{kColCategory, "A"}}, kNotAsked, "", kEntries, kShooters, kPersons},
    {"EmptyTargetPaymentAlone", 3, {Type{kColPaid, "150"}}, kNotAsked, "", kEntries, kShooters, kPersons},
};

class StartFormSaveTest : public StartFormTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(StartFormSaveTest, TheRegistersAgreeAfterTheSave)
{
    const SaveCase& c = GetParam();
    Open();
    if (c.answer == kEscape) {
        driver.Cancel(CDlgChoice::IDD);
    } else if (c.answer != kNotAsked) {
        const int button = c.answer == IDS_BUTTON_NEW      ? CDlgChoice::IDC_BUTTON1
                           : c.answer == IDS_BUTTON_CHANGE ? CDlgChoice::IDC_BUTTON2
                                                           : CDlgChoice::IDC_BUTTON3;
        driver.Next(CDlgChoice::IDD, [button](platform::Dialog& d) {
            EXPECT_EQ(d.item(CDlgChoice::IDC_LINE1).text(), "Vil du endre skytteren p\xE5");
            d.item(button).click();
        });
    }
    if (c.again)
        prompter.AnswerMessage(platform::IDYES);
    EditRow(c.row, c.steps);
    EXPECT_EQ(Status(), c.status);
    EXPECT_EQ(Entries(), c.entries);
    EXPECT_EQ(Shooters(), c.shooters);
    EXPECT_EQ(Persons(), c.persons);
    // The question comes with a plain beep; nothing else beeps.
    const Texts beeps = c.answer == kNotAsked ? Texts{} : Texts{"Beep 0"};
    Texts heard;
    size_t asked = 0;
    for (const std::string& line : prompter.Log())
        line.rfind("Beep", 0) == 0 ? heard.push_back(line) : void(++asked);
    EXPECT_EQ(heard, beeps);
    EXPECT_EQ(asked, c.again ? 1u : 0u) << testing::PrintToString(prompter.Log());
    // A save that wrote nothing took no number from the sequence, which
    // stands at the fixture's last shooter.
    if (c.entries == kEntries)
        EXPECT_EQ(Tool("res startnr ."), "1003\n");
}

INSTANTIATE_TEST_SUITE_P(Saves, StartFormSaveTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

}  // namespace startformsavetest
