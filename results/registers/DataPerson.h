#pragma once
// The person register .\Common\Person.BVD: every shooter ever entered, shared
// by all competitions, with a name index of the persons of one organisation
// type. The entry screens look persons up by name and club; the register form
// lists them and cleans out duplicates and persons long unused. The file is
// opened to read by a load and made only by a write: an office without the
// register finds nobody, and a look leaves its folder as it was.
#include "foundation/files/BVFileEx.h"
#include "results/data/DataFileOpen.h"
#include "results/registers/RegisterRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace results {

class CDataPerson {
public:
    static constexpr int16_t kRecordSize = 132;
    static constexpr int16_t kVersion = 4;
    static constexpr DataFileLayout kLayout{kRecordSize, kVersion, true, false};
    static constexpr size_t kMaxName = 30;

    explicit CDataPerson(std::string path = ".\\Common\\Person.BVD");
    virtual ~CDataPerson();

    // Opens the file on first use (converting an older one) and rebuilds the
    // name index for the organisation type. 0 (a register not there yet has
    // nobody in it), or 1 when the file cannot be opened.
    int Load(uint8_t org, int rebuild = 1);
    // The file's forced cache check: 1 changed (or made since the last
    // look), 0 not; -1 when it is not there or cannot be opened.
    int Refresh();
    int Count() const { return static_cast<int>(m_index.size()); }
    // The person at a position of the name index: its record number, 0 when none.
    int Get(int position, PersonRecord& out);
    // Record number of the person with that name (any letter case) and club, 0 for none.
    int Find(const std::string& name, int16_t club);
    static void StampDate(PersonRecord& record);
    // Stores the person in the first free record, else appends it, under one
    // lock of the file with the records read afresh, so two computers never
    // take the same free record. The record number written, 0 on failure.
    int Put(const PersonRecord& record);
    // Rewrites the person at a record number (one that Find or Get gave),
    // dated today, under one lock of the file like Put. False when the
    // number names no record or the file cannot be written. The name index
    // stays as it was: Load rebuilds it.
    bool Rewrite(int recordNumber, PersonRecord record);
    // Changes the person at a record number as the file holds it under that
    // lock: another computer's write of the record since this one read it
    // stays unless the change itself replaces it. The change returns
    // whether to write; what it writes is dated today. False when nothing
    // was written.
    bool Update(int recordNumber, const std::function<bool(PersonRecord& person)>& change);
    // Frees persons unused since before `year` (removeOld) and, of persons
    // with equal names and clubs, all but the one used last (merge).
    void MergeDuplicates(bool merge, bool removeOld, int year);
    // After a conversion from an older version: bib texts emptied.
    static void Convert(CBVFileEx& file);

    CBVFileEx& File() { return *m_file; }
    const std::string& Path() const { return m_path; }

    // Open for writing: made when missing, opened again when it was open
    // for reading only.
    bool OpenToWrite();

private:
    OpenOutcome Open(FileAccess access);
    bool LockShared();
    bool ReadAt(int position, PersonRecord& out);
    void Free(PersonRecord& record);

    std::string m_path;
    std::unique_ptr<CBVFileEx> m_file;
    bool m_open = false;
    bool m_writable = false;
    std::vector<uint32_t> m_index;  // record numbers in name order
    // Every record before this one is taken, as far as this object's own
    // writes since the file last changed under it tell (1: look from the start).
    int m_takenBefore = 1;
};

}  // namespace results
