/*
 * Merges a user's edit of one fixed-size record with what the file holds now, three-way.
 * RecordMerge keeps copies of the record as it was loaded (base) and as edited, and compares each
 * MergeField against a third, current copy. A field the user changed is written over the current
 * value unless that value also moved away from base, which makes a conflict. MergeAnswers keeps
 * the user's choice per field, and MergeOverRecord applies the merge in place or reports Removed
 * or Changed with the conflicts. The Text functions build the question shown to the user.
 */
#include "results/screens/merge/RecordMerge.h"

#include "foundation/text/FieldText.h"

#include <algorithm>
#include <cstring>

namespace results {

namespace {

// A field's bytes start f.offset bytes into the record and run f.size bytes.
const char* At(const void* record, const MergeField& f) { return static_cast<const char*>(record) + f.offset; }

std::string Bytes(const void* record, const MergeField& f) { return std::string(At(record, f), f.size); }

// Two values of a field, each its own bytes.
bool SameValue(const MergeField& f, const char* a, const char* b)
{
    // Text fields are compared as FieldText reads them, so byte runs that read the same are the
    // same value; every other kind must match byte for byte.
    if (f.kind == MergeKind::Text)
        return FieldText(a, f.size) == FieldText(b, f.size);
    return std::memcmp(a, b, f.size) == 0;
}

}  // namespace

bool SameField(const MergeField& f, const void* a, const void* b) { return SameValue(f, At(a, f), At(b, f)); }

std::string FieldShown(const MergeField& f, const std::string& bytes)
{
    if (f.kind == MergeKind::Text)
        return FieldText(bytes.data(), bytes.size());
    // A byte is a code (a class), wider numbers signed, all little-endian.
    if (bytes.size() == 1)
        return std::to_string(static_cast<uint8_t>(bytes[0]));
    if (bytes.size() == 2) {
        int16_t v;
        std::memcpy(&v, bytes.data(), 2);
        return std::to_string(v);
    }
    // Three bytes fill the low three of v; past four, only the first four are read.
    int32_t v = 0;
    std::memcpy(&v, bytes.data(), std::min<size_t>(bytes.size(), 4));
    return std::to_string(v);
}

void MergeAnswers::Answer(const std::vector<MergeConflict>& conflicts, bool mine)
{
    for (const MergeConflict& c : conflicts) {
        // An earlier answer for the same field is dropped, so each field keeps one answer and the
        // last one given wins.
        auto same = [&](const std::pair<MergeConflict, bool>& a) { return a.first.field == c.field; };
        m_answers.erase(std::remove_if(m_answers.begin(), m_answers.end(), same), m_answers.end());
        m_answers.emplace_back(c, mine);
    }
}

std::optional<bool> MergeAnswers::Mine(const MergeConflict& c) const
{
    // An answer holds only while the file still holds the value the user was shown; a different
    // current value is asked again.
    for (const auto& [asked, mine] : m_answers)
        if (asked.field == c.field && SameValue(*c.field, asked.theirs.data(), c.theirs.data()))
            return mine;
    return std::nullopt;
}

bool MergeAnswers::Cover(const std::vector<MergeConflict>& conflicts) const
{
    return std::all_of(conflicts.begin(), conflicts.end(), [&](const MergeConflict& c) { return Mine(c).has_value(); });
}

RecordMerge::RecordMerge(std::span<const MergeField> fields, const void* base, const void* edited, size_t size)
    : m_fields(fields), m_base(static_cast<const char*>(base), size), m_edited(static_cast<const char*>(edited), size)
{
}

bool RecordMerge::Changed(const MergeField& f) const
{
    return !SameField(f, m_base.data(), m_edited.data());
}

bool RecordMerge::Changed() const
{
    return std::any_of(m_fields.begin(), m_fields.end(), [&](const MergeField& f) { return Changed(f); });
}

std::vector<MergeConflict> RecordMerge::Conflicts(const void* now) const
{
    std::vector<MergeConflict> conflicts;
    // A field conflicts only if the user changed it and the file now holds neither the base nor
    // the edited value: base 5, edited 7, now 9 conflicts; now 7 does not. Bits fields never
    // conflict.
    for (const MergeField& f : m_fields)
        if (f.kind != MergeKind::Bits && Changed(f) && !SameField(f, now, m_base.data()) &&
            !SameField(f, now, m_edited.data()))
            conflicts.push_back({&f, Bytes(now, f)});
    return conflicts;
}

bool RecordMerge::Over(const void* now, void* out, const MergeAnswers& answers) const
{
    // The merge starts from the current record, so fields the user left alone keep the file's
    // value.
    std::string merged(static_cast<const char*>(now), m_base.size());
    for (const MergeField& f : m_fields) {
        if (!Changed(f))
            continue;
        char* into = merged.data() + f.offset;
        const char* base = m_base.data() + f.offset;
        const char* edited = m_edited.data() + f.offset;
        if (f.kind == MergeKind::Bits) {
            // The bits the user turned, on the bits the file holds now.
            for (size_t i = 0; i < f.size; ++i)
                into[i] = static_cast<char>((into[i] & ~(base[i] ^ edited[i])) | (edited[i] & (base[i] ^ edited[i])));
            continue;
        }
        if (!SameField(f, now, m_base.data()) && !SameField(f, now, m_edited.data())) {
            const std::optional<bool> mine = answers.Mine({&f, Bytes(now, f)});
            // An unanswered conflict returns false before out is written.
            if (!mine)
                return false;
            // The user chose the file's value: the field keeps what now holds.
            if (!*mine)
                continue;
        }
        std::memcpy(into, edited, f.size);
    }
    std::memcpy(out, merged.data(), merged.size());
    return true;
}

bool MergeOverRecord(const RecordMerge& merge, void* now, const void* edited, size_t size, bool removed,
                     bool overRemoved, const MergeAnswers& answers, MergeSaveResult& result)
{
    // Only with overRemoved is a record removed elsewhere written back whole from the edited
    // bytes.
    if (removed) {
        if (!overRemoved) {
            result.outcome = MergeSave::Removed;
            return false;
        }
        std::memcpy(now, edited, size);
        return true;
    }
    std::string merged(size, '\0');
    if (!merge.Over(now, merged.data(), answers)) {
        result.outcome = MergeSave::Changed;
        result.conflicts = merge.Conflicts(now);
        return false;
    }
    // The merge changes nothing: false, and result is left as it was.
    if (std::memcmp(merged.data(), now, size) == 0)
        return false;
    std::memcpy(now, merged.data(), size);
    return true;
}

std::string TextChangedElsewhere(const std::string& what, const std::string& now)
{
    return what + " er lagret fra en annen maskin mens du skrev (" + now + ").\nVil du lagre det du skrev over den?";
}

std::string TextNowHolds(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::vector<std::pair<std::string, std::string>> once;
    for (const auto& f : fields)
        if (std::find(once.begin(), once.end(), f) == once.end())
            once.push_back(f);
    std::string text = "n\xE5: ";
    for (size_t i = 0; i < once.size(); ++i)
        text += (i == 0 ? "" : ", ") + once[i].first + " " + once[i].second;
    return text;
}

std::string TextRecordSavedElsewhere(const std::string& what, const std::vector<MergeConflict>& conflicts)
{
    // An empty conflict list gives the text for a record removed elsewhere.
    if (conflicts.empty())
        return TextChangedElsewhere(what, "n\xE5 fjernet");
    std::vector<std::pair<std::string, std::string>> shown;
    for (const MergeConflict& c : conflicts) {
        const std::string value = FieldShown(*c.field, c.theirs);
        // An empty value is shown with a placeholder word, so the caption is not left standing
        // alone.
        shown.emplace_back(c.field->caption, value.empty() ? "(tom)" : value);
    }
    return TextChangedElsewhere(what, TextNowHolds(shown));
}

}  // namespace results
