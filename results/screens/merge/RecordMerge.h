#pragma once
// A record edited on this computer while another office may change the same
// record: the start list's entries and shooters, the person register's
// persons, the club register's clubs, a team's member slots. What the user
// changed is stored field by field over the record as its file holds it
// when it is written (read under the writers' lock, in the hold of the
// write), so a correction the other office made to another field stays.
// Where both changed one field, to different values, the user is asked
// whose value stays.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace results {

enum class MergeKind : uint8_t {
    Value,  // a number or a code: the bytes compared
    Text,   // a text field: compared up to its end
    Bits,   // bits kept for several writers (the import's remarks beside the
            // office's): each bit merged by itself, so never asked about
};

// A field of a fixed record as an editor changes it: where it lies, how two
// values of it compare, and what the question calls it (Windows-1252).
struct MergeField {
    const char* caption;
    uint16_t offset;
    uint16_t size;
    MergeKind kind = MergeKind::Value;
    int tag = 0;  // the editor's own name for the field (a grid column)
};

// A field of a record by its member's name, for the editors' tables.
#define BV_MERGE_FIELD(Record, member, caption, kind, tag) \
    ::results::MergeField{caption, offsetof(Record, member), sizeof(Record::member), ::results::MergeKind::kind, tag}

// A field the user changed that the record now holds with a third value:
// the other writer changed it too.
struct MergeConflict {
    const MergeField* field = nullptr;
    std::string theirs;  // the field's bytes as the file holds them now
};

// The user's answers to the question on fields both changed, each tied to
// the other writer's value it was asked with: a field changed once more
// meanwhile is asked about again.
class MergeAnswers {
public:
    void Answer(const std::vector<MergeConflict>& conflicts, bool mine);
    // Whether the user's own value of the field stays against that value of
    // the other writer; none while he was not asked about it.
    std::optional<bool> Mine(const MergeConflict& conflict) const;
    // Every conflict has its answer.
    bool Cover(const std::vector<MergeConflict>& conflicts) const;

private:
    std::vector<std::pair<MergeConflict, bool>> m_answers;
};

// One record as it was read when typing began (`base`) and as the user left
// it (`edited`).
class RecordMerge {
public:
    RecordMerge(std::span<const MergeField> fields, const void* base, const void* edited, size_t size);
    template <class Record>
    RecordMerge(std::span<const MergeField> fields, const Record& base, const Record& edited)
        : RecordMerge(fields, &base, &edited, sizeof(Record))
    {
    }

    // Whether the user changed any field.
    bool Changed() const;
    // Whether the user changed this field.
    bool Changed(const MergeField& field) const;
    // The fields both the user and another writer changed, to different values.
    std::vector<MergeConflict> Conflicts(const void* now) const;
    // The record to write: `now`, the file's, with the fields the user
    // changed; where the other writer changed one of them too, whose value
    // stays is the answer's. False, and `out` untouched, while such a field
    // has no answer. Bytes outside the fields are the file's.
    bool Over(const void* now, void* out, const MergeAnswers& answers) const;

    // The same for a record of the editor's own type (never a pointer to
    // one, which the two above take).
    template <class Record>
        requires(!std::is_pointer_v<Record>)
    std::vector<MergeConflict> Conflicts(const Record& now) const
    {
        return Conflicts(static_cast<const void*>(&now));
    }
    template <class Record>
        requires(!std::is_pointer_v<Record>)
    bool Over(const Record& now, Record& out, const MergeAnswers& answers) const
    {
        return Over(static_cast<const void*>(&now), static_cast<void*>(&out), answers);
    }

private:
    std::span<const MergeField> m_fields;
    std::string m_base;
    std::string m_edited;
};

// A record edited on a form, stored over the record as its file holds it
// under the file's lock.
enum class MergeSave {
    Written,  // stored, or nothing to store
    Changed,  // another office changed a field the user changed too: nothing written
    Removed,  // another office removed the record since it was read: nothing written
    Failed,
};
struct MergeSaveResult {
    MergeSave outcome = MergeSave::Written;
    std::vector<MergeConflict> conflicts;  // Changed: the fields both changed, with the other's values
};

// Under the lock of a record's file, with the record as the file holds it
// (`now`): true and `now` the record to write, or false and nothing to
// write, because the record was removed there (written over whole with
// `edited` only with `overRemoved`), a field both changed has no answer yet
// (`result` says which), or the file holds what the user changed already.
bool MergeOverRecord(const RecordMerge& merge, void* now, const void* edited, size_t size, bool removed,
                     bool overRemoved, const MergeAnswers& answers, MergeSaveResult& result);
template <class Record>
bool MergeOverRecord(const RecordMerge& merge, Record& now, const Record& edited, bool removed, bool overRemoved,
                     const MergeAnswers& answers, MergeSaveResult& result)
{
    return MergeOverRecord(merge, &now, &edited, sizeof(Record), removed, overRemoved, answers, result);
}

// Whether two values of a field are the same, as the field compares them.
bool SameField(const MergeField& field, const void* a, const void* b);
// A field's value for the question: a text as it stands, a number in decimal.
std::string FieldShown(const MergeField& field, const std::string& bytes);

// The question before a record is saved over another computer's save:
// what (a target, a club, a person; Windows-1252) and what it holds now
// ("nå: ..." or "nå tom").
std::string TextChangedElsewhere(const std::string& what, const std::string& now);
// "nå: " and the fields both changed, each with the other computer's value,
// as "Klasse Junior, Kateg. A" (a caption and value given once).
std::string TextNowHolds(const std::vector<std::pair<std::string, std::string>>& fields);
// The question for a register's record: what (Windows-1252) and the fields
// both changed with their captions and the other computer's values as
// FieldShown gives them (none: the record was removed there).
std::string TextRecordSavedElsewhere(const std::string& what, const std::vector<MergeConflict>& conflicts);

}  // namespace results
