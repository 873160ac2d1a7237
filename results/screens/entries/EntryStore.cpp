#include "results/screens/entries/EntryStore.h"

#include "foundation/files/BVLog.h"
#include "foundation/files/ConfigItem.h"
#include "foundation/text/FieldText.h"
#include "foundation/text/TextUtil.h"
#include "results/changes/WebMarks.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/registers/DataPerson.h"
#include "results/screens/entries/EntryColumns.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace results {

CEntryStore::CEntryStore(CCompetition& comp, CDataPerson& persons, CBVLog& log)
    : m_comp(comp), m_persons(persons), m_log(log)
{
}

CDataEvent* CEntryStore::Event(const EntryPlace& at) { return m_comp.GetEvent(at.event); }

namespace {

EntrySaveFacts FactsOf(const EntryBuffer& edited, const EntryBuffer& loaded, int32_t known)
{
    return {.newStart = edited.startNr,
            .oldStart = loaded.startNr,
            .name = edited.name,
            .loadedName = loaded.name,
            .club = edited.club,
            .loadedClub = loaded.club,
            .classNr = edited.classNr,
            .known = known};
}

std::string EntriesFile(const CCompetition& comp, int event)
{
    return comp.Folder() + "Reg" + std::to_string(event) + ".bvd";
}

// The shooter file held locked across a save, from before its first write
// until the entry is written: what the save writes into it is kept first,
// so that when the entry cannot be written the file is put back as a
// reader would find it had the row never been typed, the records the save
// added gone (no other program's record comes after them meanwhile).
class HeldShooters {
public:
    explicit HeldShooters(CDataShooter& shooters) : m_shooters(shooters), m_file(shooters.File())
    {
        m_own = shooters.IsOpen() && !m_file.IsLocked();
        m_held = shooters.IsOpen() && m_file.CheckOpen() == 0;
        if (m_held && m_file.Lock() != 0) {
            m_file.CheckClose(0);
            m_held = false;
        }
        if (m_held) {
            m_file.CacheVerify(0);
            m_count = m_file.GetRecCount();
        }
    }
    ~HeldShooters() { Release(); }
    HeldShooters(const HeldShooters&) = delete;
    HeldShooters& operator=(const HeldShooters&) = delete;

    bool Held() const { return m_held; }
    // Before the shooter with that number is written.
    void Keep(int32_t startNr)
    {
        ShooterRecord r{};
        r.startNr = startNr;
        if (m_file.ReadRecKey(&r) == 0)
            m_kept.push_back(r);
    }
    void Release()
    {
        if (m_held)
            m_file.CheckClose(0);
        m_held = false;
    }
    // Whether the file holds what it held again. Under a hold of its own
    // nothing the save wrote has reached the file: it is dropped, and the
    // file is not written at all.
    bool PutBack()
    {
        if (m_own && m_held) {
            m_shooters.Abandon();
            m_held = false;
            return true;
        }
        bool back = true;
        for (auto r = m_kept.rbegin(); r != m_kept.rend(); ++r)
            back = m_file.WriteRecKey(&*r) == 0 && back;
        if (m_file.GetRecCount() > m_count)
            back = m_file.CutTo(m_count) == 0 && back;
        return back;
    }

private:
    CDataShooter& m_shooters;
    CBVFileEx& m_file;
    bool m_own = false;  // no outer bracket held the file's lock before
    bool m_held = false;
    int m_count = 0;
    std::vector<ShooterRecord> m_kept;
};

// The entries file and WEB.bvc held together for one entry and its marks,
// locked in the order every writer of both takes them (the entries first,
// as the import's batch does), so that the two reach the disk as one: the
// marks first, and the entry only once they are stored. An entry on the
// disk without its marks would never have its pages made again; marks
// without the entry would only have them made once more, and are taken
// back all the same. Inside a batch that already holds either file (the
// import's), the batch's order and its one commit stand.
class EntryWithMarks {
public:
    EntryWithMarks(CBVFileEx& entries, CBVConfig& web) : m_entries(entries), m_web(web)
    {
        if (entries.IsLocked() || web.File().IsLocked() || entries.CheckOpen() != 0)
            return;
        if (entries.Lock() != 0) {
            entries.CheckClose(0);
            return;
        }
        if (web.IsOpen() && web.Lock() != 0) {
            // Another program holds WEB.bvc past every wait: the entry waits
            // for it too, and is not stored (the wait is noted as a refusal).
            entries.CheckClose(0);
            m_lockRefused = true;
            return;
        }
        m_held = true;
    }
    ~EntryWithMarks()
    {
        if (m_held)
            Commit(false);
    }
    EntryWithMarks(const EntryWithMarks&) = delete;
    EntryWithMarks& operator=(const EntryWithMarks&) = delete;

    // WEB.bvc could not be had: nothing is to be written.
    bool Refused() const { return m_lockRefused; }

    // A mark as it was before the entry's marks are written.
    void Remember(const ConfigIntItem& item)
    {
        if (CBVConfig::MakeKey(item.section, item.index, item.key) != 0)
            m_marks.emplace_back(item, ::ReadItem(m_web, item));
    }
    // Ends the hold: true when the entry and its marks were both written
    // and stored, false when neither is.
    bool Commit(bool written)
    {
        if (m_lockRefused)
            return false;
        if (!m_held)
            return written;
        m_held = false;
        const bool marks = m_web.IsOpen();
        if (!written) {
            if (marks)
                m_web.File().Abandon();
            m_entries.Abandon();
            return false;
        }
        if (marks && m_web.Unlock() != 0) {
            m_entries.Abandon();
            return false;
        }
        if (m_entries.CheckClose(0) != 0) {
            for (const auto& [item, was] : m_marks)
                if (::ReadItem(m_web, item) != was)
                    ::WriteItem(m_web, item, was);
            return false;
        }
        return true;
    }

private:
    CBVFileEx& m_entries;
    CBVConfig& m_web;
    bool m_held = false;
    bool m_lockRefused = false;
    std::vector<std::pair<ConfigIntItem, int>> m_marks;
};

}  // namespace

EntryBuffer TypedOver(const EntryBuffer& edited, const EntryBuffer& loaded, const EntryBuffer& now)
{
    EntryBuffer row = now;
    auto take = [](auto& field, const auto& typed, const auto& wasLoaded) {
        if (!(typed == wasLoaded))
            field = typed;
    };
    // The shooter: field by field while the place still holds the number
    // loaded; a shooter the user typed over a place that another shooter
    // took meanwhile is the user's whole, and never renames that one.
    const bool shooterTyped = edited.startNr != loaded.startNr || edited.bib != loaded.bib ||
                              edited.name != loaded.name || edited.club != loaded.club;
    if (shooterTyped && now.startNr != loaded.startNr) {
        row.startNr = edited.startNr;
        row.bib = edited.bib;
        row.name = edited.name;
        row.club = edited.club;
    } else {
        take(row.startNr, edited.startNr, loaded.startNr);
        take(row.bib, edited.bib, loaded.bib);
        take(row.name, edited.name, loaded.name);
        take(row.club, edited.club, loaded.club);
    }
    if (std::max(edited.classNr, 0) != std::max(loaded.classNr, 0))
        row.classNr = edited.classNr;
    take(row.category, edited.category, loaded.category);
    if (CTextUtil::ParseScaled(edited.paid, 2) != CTextUtil::ParseScaled(loaded.paid, 2))
        row.paid = edited.paid;
    if (CTextUtil::ParseScaled(edited.startScore, 1) != CTextUtil::ParseScaled(loaded.startScore, 1))
        row.startScore = edited.startScore;
    if (edited.remarkBits != loaded.remarkBits) {
        row.remarkBits = edited.remarkBits;
        row.remarks = edited.remarks;
    }
    return row;
}

EntryBuffer CEntryStore::Load(const EntryPlace& at, int defaultClub) { return LoadRow(at, defaultClub).loaded; }

bool CEntryStore::ReadShooter(int32_t startNr, ShooterRecord& record)
{
    CDataShooter& shooters = m_comp.Shooters();
    if (shooters.IsOpen())
        shooters.File().CacheVerify(0);
    // An emptied record is a number let go of: no shooter.
    return shooters.Read(startNr, record) && (record.name[0] != '\0' || record.club != 0);
}

RegRecord CEntryStore::EntryNow(const EntryPlace& at)
{
    RegRecord entry{};
    CDataEvent* event = Event(at);
    if (event && event->Entries().IsOpen())
        event->Entries().File().CacheVerify(0);
    if (!event || !event->Entries().Read(at.relay, at.target, entry)) {
        entry = RegRecord{};
        entry.relay = static_cast<int16_t>(at.relay);
        entry.target = static_cast<int16_t>(at.target);
    }
    return entry;
}

TypedRow CEntryStore::LoadRow(const EntryPlace& at, int defaultClub)
{
    // Past the caches: another computer's write is seen at once (and the
    // refresh still sees it as a change).
    TypedRow row;
    CDataEvent* event = Event(at);
    if (event && event->Entries().IsOpen())
        event->Entries().File().CacheVerify(0);
    RegRecord& entry = row.entryRead;
    EntryBuffer& buffer = row.loaded;
    if (event && event->Entries().Read(at.relay, at.target, entry)) {
        ReadShooter(entry.startNr, row.shooterRead);
        const ShooterRecord& shooter = row.shooterRead;
        buffer.startNr = entry.startNr;
        if (entry.startNr != 0) {
            const std::string bib = FieldText(shooter.bib, sizeof shooter.bib);
            buffer.bib = bib.size() <= CDataShooter::kMaxBib ? bib : std::string();
            buffer.name = FieldText(shooter.name, sizeof shooter.name);
            buffer.club = shooter.club;
        }
        buffer.classNr = entry.classNr;
        buffer.category = FieldText(entry.category, sizeof entry.category);
        buffer.paid = ScaledText(entry.paid, 2);
        buffer.startScore = ScaledText(entry.startScore, 1);
        buffer.remarkBits = static_cast<uint32_t>(entry.state);
        buffer.remarks = RemarkLetters(m_comp.Comp(), buffer.remarkBits);
    } else {
        entry = RegRecord{};
        entry.relay = static_cast<int16_t>(at.relay);
        entry.target = static_cast<int16_t>(at.target);
        buffer.club = defaultClub;
        buffer.paid = "0.00";
        buffer.startScore = "0.0";
    }
    row.source = row.edited = buffer;
    return row;
}

bool CEntryStore::WriteEntry(const EntryPlace& at, const std::function<void(RegRecord&)>& fill)
{
    return WriteEntryIf(at, [&](RegRecord& entry) {
        fill(entry);
        return true;
    });
}

bool CEntryStore::WriteEntryIf(const EntryPlace& at, const std::function<bool(RegRecord&)>& fill)
{
    CDataEvent* event = Event(at);
    if (!event)
        return false;
    CBVConfig& web = m_comp.Web();
    const int relayNumber = ::ReadItem(event->Settings(), EventItems::RelayNumber(at.relay));
    // A WEB.bvc the user may not write refuses the entry before anything
    // of it is written.
    if (web.IsOpen() && !MayWriteSettings(web)) {
        BV_LOG(m_log, 80, "Save failed: %s cannot be written", web.Path().c_str());
        return false;
    }
    EntryWithMarks hold(event->Entries().File(), web);
    int32_t startNr = 0;
    bool written = !hold.Refused() && event->Entries().Update(at.relay, at.target, [&](RegRecord& entry, bool) {
        if (!fill(entry))
            return false;
        entry.changed = 1;
        startNr = entry.startNr;
        return true;
    });
    if (written && web.IsOpen()) {
        hold.Remember(WebItems::EventDirty(at.event));
        hold.Remember(WebItems::RelayChanged(at.event, relayNumber));
        written = MarkOwnerPages(web, at.event) == 0 && MarkRelayPages(web, at.event, relayNumber) == 0;
    }
    written = hold.Commit(written);
    if (!written) {
        BV_LOG(m_log, 80, "Save failed %d", startNr);
        return false;
    }
    m_comp.WebFlags().Set(at.event, relayNumber);
    return true;
}

int CEntryStore::FindAnyEntry(const EntryPlace& at, int32_t startNr)
{
    auto other = [&](int e) {
        CDataEvent* event = m_comp.GetEvent(e);
        int relay = at.relay;
        int target = at.target;
        return event && event->FindOtherEntry(startNr, relay, target) != 0;
    };
    if (other(at.event))
        return at.event;
    for (int e = 1; e <= EventCount(m_comp.Comp()); ++e)
        if (other(e))
            return e;
    return 0;
}

PersonRecord CEntryStore::PersonOf(const EntryBuffer& cells)
{
    PersonRecord p{};
    p.org = static_cast<uint8_t>(m_comp.orgType);
    p.club = static_cast<int16_t>(cells.club);
    SetFieldText(p.name, sizeof p.name, cells.name);
    if (cells.classNr > 0)
        SetFieldText(p.className, sizeof p.className, m_comp.GetClassName(cells.classNr).substr(0, 10));
    SetFieldText(p.bib, sizeof p.bib, cells.bib);
    return p;
}

void CEntryStore::SavePerson(int place, const TypedRow& row, const EntryBuffer& cells)
{
    if (cells.name.empty() || cells.club == 0)
        return;
    const PersonRecord typed = PersonOf(cells);
    // The person as the register holds him, with what was typed of him:
    // another office's correction of his class or bib in the register
    // stays unless this row typed the same field.
    auto over = [&](bool renamed) {
        return [&, renamed](PersonRecord& p) {
            p.org = typed.org;
            if (renamed || row.Typed(kColName))
                std::copy(std::begin(typed.name), std::end(typed.name), std::begin(p.name));
            if (renamed || row.Typed(kColClub))
                p.club = typed.club;
            if (row.Typed(kColClass))
                std::copy(std::begin(typed.className), std::end(typed.className), std::begin(p.className));
            if (row.Typed(kColBib))
                std::copy(std::begin(typed.bib), std::end(typed.bib), std::begin(p.bib));
            return true;
        };
    };
    const int found = m_persons.Find(cells.name, static_cast<int16_t>(cells.club));
    if (found != 0) {
        // Same name and club: the name order stands, and re-sorting a large
        // register would cost most of the save.
        m_persons.Update(found, over(false));
        return;
    }
    if (place != 0) {
        m_persons.Update(place, over(true));
    } else {
        PersonRecord dated = typed;
        CDataPerson::StampDate(dated);
        m_persons.Put(dated);
    }
    m_persons.Load(static_cast<uint8_t>(m_comp.orgType), 1);
}

void CEntryStore::LetGo(const EntryPlace& at, int32_t startNr, bool record)
{
    if (startNr == 0)
        return;
    if (CDataEvent* event = Event(at)) {
        int relay = at.relay;
        int target = at.target;
        if (event->FindOtherEntry(startNr, relay, target) == 0)
            event->Ranks().ClearShooter(startNr);
    }
    if (record && FindAnyEntry(at, startNr) == 0) {
        m_comp.Shooters().Put(startNr, "", "", 0, 0, "");
        BV_LOG(m_log, 20, "Startnr deleted %d", startNr);
    }
}

struct CEntryStore::SaveAnswers {
    std::optional<int> change;  // the question of a typed number that has a shooter
    std::optional<bool> again;  // a shooter the event has elsewhere entered again
    MergeAnswers cells;         // cells another computer changed too
};

namespace {

// The row's cells with those not typed of its shooter as his record holds
// them now: another office's correction of his name, club or bib (of his
// class and categories too, once he was picked by his number, since then
// they came from his record) is what the row holds of him.
EntryBuffer CellsNow(const TypedRow& row, const ShooterRecord* now)
{
    EntryBuffer cells = row.edited;
    if (!now || cells.startNr != row.source.startNr)
        return cells;
    if (!row.Typed(kColName))
        cells.name = FieldText(now->name, sizeof now->name);
    if (!row.Typed(kColClub))
        cells.club = now->club;
    if (!row.Typed(kColBib)) {
        const std::string bib = FieldText(now->bib, sizeof now->bib);
        cells.bib = bib.size() <= CDataShooter::kMaxBib ? bib : std::string();
    }
    if (row.picked && !row.Typed(kColClass))
        cells.classNr = now->classNr;
    if (row.picked && !row.Typed(kColCategory))
        cells.category = FieldText(now->category, sizeof now->category);
    return cells;
}

// The place as another computer left it, for the question: the entry's
// cells, the shooter's, and where only the shooter's record holds a
// class or categories both changed, those.
SavedElsewhere ElsewhereOf(const RegRecord& entry, const ShooterRecord& shooter,
                           const std::vector<MergeConflict>& conflicts)
{
    SavedElsewhere saved;
    EntryBuffer& now = saved.now;
    now.startNr = entry.startNr;
    now.name = FieldText(shooter.name, sizeof shooter.name);
    now.club = shooter.club;
    now.bib = FieldText(shooter.bib, sizeof shooter.bib);
    now.classNr = entry.classNr;
    now.category = FieldText(entry.category, sizeof entry.category);
    now.paid = ScaledText(entry.paid, 2);
    now.startScore = ScaledText(entry.startScore, 1);
    now.remarkBits = static_cast<uint32_t>(entry.state);
    auto inEntry = [&](int column) {
        return std::any_of(conflicts.begin(), conflicts.end(), [&](const MergeConflict& c) {
            return c.field->tag == column && c.field >= kEntryMergeFields.data() &&
                   c.field < kEntryMergeFields.data() + kEntryMergeFields.size();
        });
    };
    for (const MergeConflict& c : conflicts) {
        const int column = c.field->tag;
        if (std::find(saved.columns.begin(), saved.columns.end(), column) == saved.columns.end())
            saved.columns.push_back(column);
        if (column == kColClass && !inEntry(column))
            now.classNr = shooter.classNr;
        if (column == kColCategory && !inEntry(column))
            now.category = FieldText(shooter.category, sizeof shooter.category);
    }
    std::sort(saved.columns.begin(), saved.columns.end());
    return saved;
}

}  // namespace

EntrySaveResult CEntryStore::Save(const EntryPlace& at, const TypedRow& typed, const std::function<int()>& ask,
                                  const std::function<bool(const SavedElsewhere& saved)>& overwrite,
                                  const std::function<bool(int32_t startNr, const EnteredAt& there)>& again)
{
    BV_LOG(m_log, 20, "Save lane %d", at.target);
    // An empty place left empty writes nothing whatever happened to the
    // place meanwhile.
    const EntrySavePlan first = PlanEntrySave(FactsOf(typed.edited, typed.loaded, 0));
    if (first.action == EntrySaveAction::Nothing)
        return {.plan = first};
    TypedRow row = typed;
    SaveAnswers answers;
    // Each round looks at the place and writes under the locks what it saw;
    // another round only when another computer wrote in the moment between.
    constexpr int kMostRounds = 50;
    for (int round = 1; round <= kMostRounds; ++round) {
        if (EntryNow(at).startNr != row.entryRead.startNr) {
            const EntryBuffer now = Load(at, row.loaded.club);
            BV_LOG(m_log, 50, "Target %d saved elsewhere since it was loaded (%d)", at.target, now.startNr);
            if (!overwrite || !overwrite({.now = now})) {
                BV_LOG(m_log, 20, "Avbrutt %d", row.edited.startNr);
                return {.plan = {.action = EntrySaveAction::Cancel, .status = EntryStatus::Cancelled},
                        .keptOthers = true};
            }
            // Saved over what is there now: that is what the row replaces,
            // and only with what this user typed.
            TypedRow over = LoadRow(at, row.loaded.club);
            over.edited = TypedOver(row.edited, row.loaded, over.loaded);
            if (row.picked && over.edited.startNr == row.source.startNr) {
                over.source = row.source;
                over.source.paid = over.loaded.paid;
                over.source.startScore = over.loaded.startScore;
                over.source.remarkBits = over.loaded.remarkBits;
                over.shooterRead = row.shooterRead;
                over.picked = true;
            }
            row = over;
            continue;
        }
        if (std::optional<EntrySaveResult> result = SaveOver(at, row, ask, overwrite, again, answers))
            return *result;
        BV_LOG(m_log, 50, "Target %d written elsewhere while saved: looked at again", at.target);
    }
    BV_LOG(m_log, 80, "Target %d: other writes never left it still, nothing saved", at.target);
    return {.plan = {.action = EntrySaveAction::Cancel, .status = EntryStatus::Cancelled}, .writeFailed = true};
}

bool CEntryStore::EnteredElsewhere(const EntryPlace& at, int32_t startNr, EnteredAt& there)
{
    CDataEvent* event = Event(at);
    int relay = at.relay;
    int target = at.target;
    if (!event || startNr == 0 || event->FindOtherEntry(startNr, relay, target) == 0)
        return false;
    there.relayNumber = ::ReadItem(event->Settings(), EventItems::RelayNumber(relay));
    there.target = target;
    return true;
}

CEntryStore::RowPlan CEntryStore::PlanRow(const EntryPlace& at, const TypedRow& row, const std::function<int()>& ask,
                                          const std::function<bool(int32_t, const EnteredAt&)>& again,
                                          SaveAnswers& answers)
{
    using A = EntrySaveAction;
    RowPlan p;
    CDataShooter& records = m_comp.Shooters();
    ShooterRecord sourceNow{};
    const bool sourceThere = row.source.startNr != 0 && ReadShooter(row.source.startNr, sourceNow);
    p.cells = CellsNow(row, sourceThere ? &sourceNow : nullptr);
    const EntryBuffer& cells = p.cells;
    p.facts =
        FactsOf(cells, row.loaded, cells.name.empty() || cells.club == 0 ? 0 : records.FindByName(cells.name, cells.club));
    p.facts.numberHolds = cells.startNr != 0 && !cells.name.empty() && records.GetName(cells.startNr) == cells.name &&
                          records.GetClub(cells.startNr) == cells.club;
    p.plan = PlanEntrySave(p.facts);
    if (p.plan.action == A::Ask) {
        if (!answers.change)
            answers.change = ask ? ask() : 0;
        p.plan = AnswerEntrySave(p.facts, *answers.change);
    }
    // A shooter is entered once in an event unless the user wants him twice
    // (a second start): the row that would hold him again asks first.
    EnteredAt there;
    if ((p.plan.action == A::TakeKnown || p.plan.action == A::Change) && p.plan.startNr != p.facts.oldStart &&
        EnteredElsewhere(at, p.plan.startNr, there)) {
        if (!answers.again)
            answers.again = again && again(p.plan.startNr, there);
        if (!*answers.again) {
            BV_LOG(m_log, 20, "Avbrutt %d: entered at %d/%d already", p.plan.startNr, there.relayNumber, there.target);
            p.plan = {.action = A::Cancel, .status = EntryStatus::Cancelled};
        }
    }
    return p;
}

bool CEntryStore::RowRefused(const EntryPlace& at, const RowPlan& p, EntrySaveResult& result)
{
    const bool removal = p.plan.action == EntrySaveAction::Remove;
    // The entry and its shooter both, or neither: a file that cannot be
    // written (damaged, left closed when it was opened) stops the save
    // before anything is written, and is named.
    CDataEvent* event = Event(at);
    if (!event || !event->Entries().IsOpen())
        result.failedFile = EntriesFile(m_comp, at.event);
    else if (!removal && !m_comp.Shooters().IsOpen())
        result.failedFile = m_comp.Folder() + "Shooter.bvd";
    if (!result.failedFile.empty()) {
        BV_LOG(m_log, 80, "Save failed %d: %s cannot be written", p.facts.newStart, result.failedFile.c_str());
        result.writeFailed = true;
        return true;
    }
    // A file of the row that the user may not write refuses it before
    // anything is written or drawn: a new shooter's start number stays in
    // the sequence for the row typed again.
    const bool mayWrite = MayWriteFile(event->Entries().File().Path()) &&
                          (removal || MayWriteFile(m_comp.Shooters().File().Path())) &&
                          (!m_comp.Web().IsOpen() || MayWriteSettings(m_comp.Web()));
    if (!mayWrite) {
        BV_LOG(m_log, 80, "Save failed %d: a file of the row cannot be written", p.facts.newStart);
        result.writeFailed = true;
        return true;
    }
    return false;
}

std::optional<EntrySaveResult> CEntryStore::SaveOver(const EntryPlace& at, const TypedRow& row,
                                                     const std::function<int()>& ask,
                                                     const std::function<bool(const SavedElsewhere& saved)>& overwrite,
                                                     const std::function<bool(int32_t, const EnteredAt&)>& again,
                                                     SaveAnswers& answers)
{
    using A = EntrySaveAction;
    const RowPlan planned = PlanRow(at, row, ask, again, answers);
    const EntryBuffer& cells = planned.cells;
    const EntrySaveFacts& facts = planned.facts;
    EntrySavePlan plan = planned.plan;
    EntrySaveResult result;
    result.plan = plan;
    switch (plan.action) {
    case A::Nothing:
    case A::Ask:
        return result;
    case A::Cancel:
        BV_LOG(m_log, 20, "Avbrutt %d", facts.newStart);
        return result;
    case A::Remove: {
        if (RowRefused(at, planned, result))
            return result;
        result.written = true;
        result.writeFailed = !WriteEntry(at, [](RegRecord& entry) { entry = RegRecord{}; });
        BV_LOG(m_log, 20, "Slettet skytter %d", facts.oldStart);
        // The shooter stays known: only the event's ranks forget the number.
        LetGo(at, facts.oldStart, false);
        return result;
    }
    default:
        break;
    }

    // The shooter's record the row goes over: for the row's own shooter his
    // record as read when he came into the row, for another known one as it
    // is now. A new number, or a shooter whose record is gone, takes the
    // row whole.
    CDataShooter& records = m_comp.Shooters();
    const bool isNew = plan.action == A::New;
    ShooterRecord shooterBase{};
    ShooterRecord shooterNow{};
    bool whole = isNew;
    if (!isNew) {
        whole = !ReadShooter(plan.startNr, shooterNow);
        shooterBase = plan.startNr == row.source.startNr ? row.shooterRead : shooterNow;
    }
    const ShooterRecord shooterTyped = ShooterEdited(row, cells, plan.startNr, shooterBase, whole);
    const RecordMerge shooterMerge(kShooterMergeFields, shooterBase, shooterTyped);
    const RegRecord entryNow = EntryNow(at);
    // A class and categories not typed follow the shooter as he will be stored.
    const ShooterRecord followed = whole ? shooterTyped : ShooterEdited(row, cells, plan.startNr, shooterNow, false);
    const RecordMerge entryMerge(kEntryMergeFields, row.entryRead, EntryEdited(row, cells, plan.startNr, followed));
    // Nothing typed, nothing written: the row stands as the files hold it.
    if (!whole && !shooterMerge.Changed() && !entryMerge.Changed()) {
        BV_LOG(m_log, 20, "Nothing typed on %d", at.target);
        return EntrySaveResult{};
    }
    if (RowRefused(at, planned, result))
        return result;
    // Cells another computer changed too: the user says whose stay.
    std::vector<MergeConflict> conflicts = whole ? std::vector<MergeConflict>{} : shooterMerge.Conflicts(shooterNow);
    for (MergeConflict& c : entryMerge.Conflicts(entryNow))
        conflicts.push_back(std::move(c));
    std::erase_if(conflicts, [&](const MergeConflict& c) { return answers.cells.Mine(c).has_value(); });
    if (!conflicts.empty()) {
        BV_LOG(m_log, 50, "Target %d: %d cells saved elsewhere since it was loaded", at.target,
               static_cast<int>(conflicts.size()));
        answers.cells.Answer(conflicts, overwrite && overwrite(ElsewhereOf(entryNow, shooterNow, conflicts)));
    }
    const int loadedPerson = m_persons.Find(row.loaded.name, static_cast<int16_t>(row.loaded.club));
    HeldShooters shooters(m_comp.Shooters());
    if (!shooters.Held()) {
        result.failedFile = m_comp.Folder() + "Shooter.bvd";
        BV_LOG(m_log, 80, "Save failed %d: %s cannot be locked", facts.newStart, result.failedFile.c_str());
        result.writeFailed = true;
        return result;
    }
    // The shooter over his record as the file holds it under its lock.
    ShooterRecord stored = shooterTyped;
    if (!whole) {
        ShooterRecord locked{};
        records.Read(plan.startNr, locked);
        if (!shooterMerge.Over(locked, stored, answers.cells))
            return std::nullopt;
    }
    if (isNew) {
        plan.startNr = result.plan.startNr = stored.startNr = m_comp.NextStartNumber();
        if (plan.startNr <= 0) {
            BV_LOG(m_log, 80, "No new start number: nothing saved");
            result.noNumber = true;
            return result;
        }
        BV_LOG(m_log, 20, "Lagd nytt startnummer %d", plan.startNr);
    }
    // The row's shooter, then its entry; what the save lets go of (a number
    // typed or loaded that the row no longer holds), and the person, only
    // once both are stored.
    shooters.Keep(plan.startNr);
    records.Put(plan.startNr, FieldText(stored.bib, sizeof stored.bib), FieldText(stored.name, sizeof stored.name),
                stored.club, stored.classNr, FieldText(stored.category, sizeof stored.category));
    BV_LOG(m_log, 20, "Lagrer:\r\n   %s\r\n   %d\r\n   %d", cells.name.c_str(), cells.club, cells.classNr);
    result.written = true;
    result.startNr = plan.startNr;
    // The entry over the place as the file holds it under its lock; a
    // shooter put there, or a cell changed, in the moment since the look
    // brings another look.
    const RecordMerge entryWrite(kEntryMergeFields, row.entryRead, EntryEdited(row, cells, plan.startNr, stored));
    bool raced = false;
    const bool written = WriteEntryIf(at, [&](RegRecord& entry) {
        RegRecord merged{};
        raced = entry.startNr != row.entryRead.startNr || !entryWrite.Over(entry, merged, answers.cells);
        if (raced)
            return false;
        entry = merged;
        return true;
    });
    if (!written) {
        result.failedFile = EntriesFile(m_comp, at.event);
        result.writeFailed = true;
        if (shooters.PutBack()) {
            result.written = false;
            result.startNr = 0;
            // Nothing of the row is stored: its new number is not spent.
            if (isNew)
                m_comp.GiveBackStartNumber(plan.startNr);
            if (raced)
                return std::nullopt;
            BV_LOG(m_log, 80, "Save failed %d: %s not written, the shooter put back", plan.startNr,
                   result.failedFile.c_str());
        } else {
            BV_LOG(m_log, 90, "Save failed %d: %s not written, and the shooter not put back", plan.startNr,
                   result.failedFile.c_str());
        }
        return result;
    }
    shooters.Release();
    switch (plan.action) {
    case A::Update:
        SavePerson(0, row, cells);
        BV_LOG(m_log, 20, "Oppdaterer skytter %d", plan.startNr);
        return result;
    case A::TakeKnown:
        if (plan.clearTyped && FindAnyEntry(at, facts.newStart) == 0) {
            m_comp.Shooters().Put(facts.newStart, "", "", 0, 0, "");
            BV_LOG(m_log, 20, "Startnr deleted %d (New)", facts.newStart);
        }
        if (plan.clearLoaded)
            LetGo(at, facts.oldStart, true);
        BV_LOG(m_log, 20, "Hentet startnummer %d (Old)", plan.startNr);
        break;
    default:
        break;
    }
    SavePerson(plan.personAtLoaded ? loadedPerson : 0, row, cells);
    if (isNew && plan.clearLoaded)
        LetGo(at, facts.oldStart, true);
    return result;
}

}  // namespace results
