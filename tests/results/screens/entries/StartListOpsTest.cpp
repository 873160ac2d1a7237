// What a paste writes over the entry its file holds, and what each relay
// lock command does to the relay's flags.
#include "results/screens/entries/StartListOps.h"

#include "foundation/text/FieldText.h"
#include "results/data/DataReg.h"

#include <gtest/gtest.h>

namespace startlistopstest {

using results::ClipboardEntry;
using results::RegRecord;
using results::RelayLockCommand;

// PasteInto writes the copied start number, class, category, paid sum and start score over the
// entry and leaves its relay and target alone. It ORs the copied remark bits into the stored
// state. It replaces the stored comment only when the copy carries one.
TEST(StartListOps, APasteKeepsWhatTheImportWroteOnThePlace)
{
    struct Case {
        const char* what;
        uint32_t storedState;
        const char* storedComment;
        uint32_t copiedBits;
        const char* copiedComment;
        uint32_t state;
        const char* comment;
    };
    const Case cases[] = {
        {"a free place", 0, "", 0x3, "Protest", 0x3, "Protest"},
        {"the import's bits and comment stay", 0x4, "Sen", 0x0, "", 0x4, "Sen"},
        {"the copied bits join, its comment wins", 0x4, "Sen", 0x2, "Protest", 0x6, "Protest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegRecord entry{};
        entry.relay = 2;
        entry.target = 7;
        entry.state = static_cast<int32_t>(c.storedState);
        SetFieldText(entry.comments, sizeof entry.comments, c.storedComment);
        // The copy's relay 1 and target 3 differ from the entry's 2 and 7, so a paste that wrote
        // them would fail the checks below.
        const ClipboardEntry copied{.valid = true, .relay = 1, .target = 3, .startNr = 40000, .classNr = 2,
                                    .category = "AB", .paid = 1250, .startScore = 975,
                                    .remarkBits = c.copiedBits, .comment = c.copiedComment};
        results::PasteInto(copied, entry);
        EXPECT_EQ(entry.relay, 2);
        EXPECT_EQ(entry.target, 7);
        EXPECT_EQ(entry.startNr, 40000);
        EXPECT_EQ(entry.classNr, 2);
        EXPECT_EQ(FieldText(entry.category, sizeof entry.category), "AB");
        EXPECT_EQ(entry.paid, 1250);
        EXPECT_EQ(entry.startScore, 975);
        // Stored and copied bits are joined: in the third case 0x4 | 0x2 gives 0x6.
        EXPECT_EQ(static_cast<uint32_t>(entry.state), c.state);
        EXPECT_EQ(FieldText(entry.comments, sizeof entry.comments), c.comment);
    }
}

TEST(StartListOps, EachLockCommandChangesItsOwnBits)
{
    struct Case {
        RelayLockCommand command;
        int before;
        int after;
    };
    // 0x10 is the worker's (results arrived); it is never touched.
    const Case cases[] = {
        {RelayLockCommand::LockEntries, 0x10, 0x11},
        {RelayLockCommand::UnlockEntries, 0x1111, 0x1110},
        {RelayLockCommand::LockResults, 0x11, 0x111},
        {RelayLockCommand::UnlockResults, 0x1111, 0x11},
    };
    for (const Case& c : cases) {
        // The change is applied as (before & ~clear) | set. For UnlockResults to turn 0x1111 into
        // 0x11, clear must cover 0x1100 and set must not hold those bits.
        const results::RelayFlagsChange change = results::LockChange(c.command);
        EXPECT_EQ((c.before & ~change.clear) | change.set, c.after) << static_cast<int>(c.command);
        // Both condition masks are zero, so no lock command depends on the relay's present flags.
        EXPECT_EQ(change.onlyWhen | change.unlessAny, 0);
    }
}

}  // namespace startlistopstest
