// The digest of what a card sheet is drawn from: any change of a setting or
// a card field that reaches the sheet changes it, what never reaches a pixel
// does not, and each sheet of a card has its own.
#include "CardFixture.h"

#include "foundation/cards/SheetDigest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace bvtest {
namespace {

// Two series of three and two shots, laid out as sheets and summed, form the plain sheet that
// every case changes in one way only.
struct Sheet {
    CardPrintSettings settings;
    PrintCard card;
    Sheet()
    {
        settings.layout = CardPrintSettings::kSheets;
        settings.SetResultsTitles("Brevandi SKL", "Vinterstevnet", "", "Felt 1", "Banken", "");
        FillShooter(card);
        AddSeries(card, 1, "Serie 1", {1000, 990, 980});
        AddSeries(card, 2, "Serie 2", {970, 960});
        card.SumUp();
    }
    // Sheet 0 at 800 x 1130 unless told otherwise, so changing either size must change the digest.
    std::string Digest(int sheet = 0) const { return SheetDigest(settings, card, sheet, 800, 1130); }
};

TEST(SheetDigestTest, EveryDrawnFieldChangesItAndNothingElseDoes)
{
    const std::string plain = Sheet().Digest();
    // The digest is 32 characters, and two sheets built alike must give the same one.
    ASSERT_EQ(plain.size(), 32u);
    EXPECT_EQ(Sheet().Digest(), plain) << "the same sheet, the same digest";

    struct Case {
        const char* what;
        std::function<void(Sheet&)> change;
        bool drawn;
    };
    // Changing the last of the kShots slots must still change the digest, so the whole shot array
    // is covered, not just the shots in use. Pointing next at the card itself must not change it,
    // so the pointer is not part of the digest.
    const Case cases[] = {
        {"a shot's value", [](Sheet& s) { s.card.shots[1].value = 991; }, true},
        {"a shot's place", [](Sheet& s) { s.card.shots[2].x += 0.01; }, true},
        {"a shot's time", [](Sheet& s) { s.card.shots[0].time += 1; }, true},
        {"a new shot", [](Sheet& s) { s.card.AddShot(2, 3, 950, 1.0, 1.0, 0); }, true},
        {"the last of 250 shots", [](Sheet& s) { s.card.shots[PrintCard::kShots - 1].value = 100; }, true},
        {"the shooter's name", [](Sheet& s) { PrintCard::SetText(s.card.name, "Kari Nordmand"); }, true},
        {"the club", [](Sheet& s) { PrintCard::SetText(s.card.club, "Fjellby"); }, true},
        {"the lane", [](Sheet& s) { s.card.lane = 4; }, true},
        {"the relay", [](Sheet& s) { s.card.relay = 3; }, true},
        {"a series sum", [](Sheet& s) { s.card.seriesSum[1] += 1; }, true},
        {"a running total", [](Sheet& s) { s.card.runningTotal[2] += 1; }, true},
        {"a series' name", [](Sheet& s) { PrintCard::SetText(s.card.seriesName[2], "Finale"); }, true},
        {"the start score", [](Sheet& s) { s.card.startScore = 123; }, true},
        {"the result state", [](Sheet& s) { s.card.resultState = 1; }, true},
        {"the comment", [](Sheet& s) { s.card.SetComment("Våpenfeil"); }, true},
        {"times instead of numbers", [](Sheet& s) { s.card.showTimes = 1; }, true},
        {"the target type", [](Sheet& s) { s.card.targetType = 19; }, true},
        {"the heading", [](Sheet& s) { s.settings.headerB = "Sommerstevnet"; }, true},
        {"a caption", [](Sheet& s) { s.settings.captions[CardPrintSettings::kTotal] = "Totalt"; }, true},
        {"the decimal sign", [](Sheet& s) { s.settings.decimalSign = ","; }, true},
        {"the language", [](Sheet& s) { s.settings.language = "English"; }, true},
        {"series per sheet", [](Sheet& s) { s.settings.seriesPerSheet = 14; }, true},
        {"the grey black", [](Sheet& s) { s.settings.greyBlack ^= 1; }, true},
        {"a zoom level", [](Sheet& s) { s.settings.zoomLevels[3] ^= 1; }, true},
        {"the margin", [](Sheet& s) { s.settings.margin = 10; }, true},
        // What reaches no pixel of a sheet.
        {"the document's name", [](Sheet& s) { s.settings.documentName = "Skytekort"; }, false},
        {"the output folder", [](Sheet& s) { s.settings.outputFolder = ".\\PWeb\\data\\"; }, false},
        {"the print dialog", [](Sheet& s) { s.settings.showDialog ^= 1; }, false},
        {"the next card", [](Sheet& s) { s.card.next = &s.card; }, false},
    };
    // A fresh Sheet per case means each digest differs from plain by that one change alone.
    for (const Case& c : cases) {
        Sheet sheet;
        c.change(sheet);
        EXPECT_EQ(sheet.Digest() != plain, c.drawn) << c.what;
    }

    // Each sheet of a card, and each picture size, is its own picture.
    const Sheet sheet;
    EXPECT_NE(sheet.Digest(1), plain);
    // One more unit of height, 1131 against 1130, already counts as another picture.
    EXPECT_NE(SheetDigest(sheet.settings, sheet.card, 0, 800, 1131), plain);
}

}  // namespace
}  // namespace bvtest
