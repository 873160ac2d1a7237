// The edit-fields dialog as the forms fill it: fields left out, read-only
// fields, the 30-character bound and Cancel, driven by control id in its
// modal run.
#include "tests/results/ui/dialogs/ResDialogFixture.h"

#include "results/ui/dialogs/DlgEditFields.h"

#include <QRect>
#include <QSize>

#include <array>
#include <string>
#include <vector>

namespace dlgeditfieldstest {

using results::CDlgEditFields;
using D = CDlgEditFields;
using platform::IDCANCEL;
using platform::IDOK;

constexpr int kLabelIds[5] = {D::IDC_LABEL1, D::IDC_LABEL2, D::IDC_LABEL3, D::IDC_LABEL4, D::IDC_LABEL5};
constexpr int kValueIds[5] = {D::IDC_VALUE1, D::IDC_VALUE2, D::IDC_VALUE3, D::IDC_VALUE4, D::IDC_VALUE5};
const std::string kThirty = "Skytterlaget Nord og S\xF8r 12345";  // 30 characters
const std::string kLengthMessage = "Message Exclamation Ok default 0 [] Enter no more than 30 characters. -> 1";

class EditFieldsTest : public bvtest::ResDialogTest {
protected:
    // A class as the competition form edits it: name, short name, an
    // unused field, a fee it shows but does not let change, an unused field.
    static void FillClass(CDlgEditFields& d)
    {
        d.m_caption = "Klasse";
        d.m_label = {"Navn", "Kortnavn", "", "Innskudd", ""};
        d.m_value = {"Senior", "S", "ubrukt", "150", "x"};
        d.m_enabled = {1, 1, 1, 0, 1};
    }
};

TEST_F(EditFieldsTest, ShowsTheCallersFieldsAndGivesBackWhatWasTyped)
{
    // Every field in use, for the places of the fields.
    QSize fullSize;
    QRect fullFee;
    driver.Next(D::IDD, [&](platform::Dialog& d) {
        fullSize = d.size();
        fullFee = d.item(D::IDC_VALUE4).widget()->geometry();
        d.OnCancel();
    });
    CDlgEditFields full;
    full.m_label = {"1", "2", "3", "4", "5"};
    EXPECT_EQ(full.DoModal(), IDCANCEL);

    driver.Next(D::IDD, [&](platform::Dialog& d) {
        EXPECT_EQ(d.Caption(), "Klasse");
        const std::array<bool, 5> shown = {true, true, false, true, false};
        const std::array<const char*, 5> labels = {"Navn", "Kortnavn", "", "Innskudd", ""};
        for (size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(d.item(kLabelIds[i]).text(), labels[i]);
            EXPECT_EQ(d.item(kValueIds[i]).visible(), shown[i]);
            EXPECT_EQ(d.item(kValueIds[i]).enabled(), i != 3);
        }
        EXPECT_EQ(d.item(D::IDC_VALUE4).text(), "150");
        // Fields left out leave their places: the dialog and the fee stay put.
        EXPECT_EQ(d.size(), fullSize);
        EXPECT_EQ(d.item(D::IDC_VALUE4).widget()->geometry(), fullFee);
        SaveScreen(d, "bvres-edit-fields.png");
        bvtest::Retype(d.item(D::IDC_VALUE1).widget(), "Veteran");
        bvtest::Retype(d.item(D::IDC_VALUE2).widget(), "V");
        d.item(IDOK).click();
    });
    CDlgEditFields d;
    FillClass(d);
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.m_value, (std::array<std::string, 5>{"Veteran", "V", "ubrukt", "150", "x"}));
    EXPECT_TRUE(prompter.Questions().empty());
}

TEST_F(EditFieldsTest, OkRefusesAValueOverThirtyCharactersUntilItIsShortened)
{
    driver.Next(D::IDD, [](platform::Dialog& d) {
        platform::Control name = d.item(D::IDC_VALUE1);
        // The caller's long value is shown whole ...
        EXPECT_EQ(name.text(), kThirty + "6");
        d.item(IDOK).click();
        EXPECT_TRUE(d.isVisible());
        // ... and so is one typed too long.
        bvtest::Retype(name.widget(), kThirty);
        bvtest::Retype(d.item(D::IDC_VALUE2).widget(), "Kortnavn som er altfor langt...");
        d.item(IDOK).click();
        EXPECT_TRUE(d.isVisible());
        d.item(D::IDC_VALUE2).widget()->setFocus();
        QTest::keyClick(d.item(D::IDC_VALUE2).widget(), Qt::Key_End);
        QTest::keyClick(d.item(D::IDC_VALUE2).widget(), Qt::Key_Backspace);
        d.item(IDOK).click();
    });
    CDlgEditFields d;
    FillClass(d);
    d.m_value[0] = kThirty + "6";
    prompter.AnswerMessage(IDOK).AnswerMessage(IDOK);
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{kLengthMessage, kLengthMessage}));
    EXPECT_EQ(d.m_value[0], kThirty);
    EXPECT_EQ(d.m_value[1], "Kortnavn som er altfor langt..");
}

TEST_F(EditFieldsTest, CancelAndEscLeaveTheCallersValues)
{
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancel");
        driver.Next(D::IDD, [escape](platform::Dialog& d) {
            bvtest::Retype(d.item(D::IDC_VALUE1).widget(), "Junior");
            if (escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.item(IDCANCEL).click();
        });
        CDlgEditFields d;
        FillClass(d);
        EXPECT_EQ(d.DoModal(), IDCANCEL);
        EXPECT_EQ(d.m_value[0], "Senior");
    }
    EXPECT_TRUE(prompter.Questions().empty());
}

}  // namespace dlgeditfieldstest
