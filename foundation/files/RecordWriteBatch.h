#pragma once
// Writes to several record files that reach the disk together, a batch at a
// time, for an import of thousands of rows that would otherwise wait on the
// disk once a row and file. When a batch begins, each file is opened and
// locked, always in the order given (two batches never wait on each other
// in a circle); the writes of the batch are held (CBVFileEx) and reach the
// disk when it ends, file after file in that order, one flush each. A file
// whose writes do not reach the disk ends the batch there: the files after
// it are left without the batch's writes, so that a file written later in
// the order never holds what an earlier one lacks (a start number drawn
// before the entry that uses it).
//
// A batch of a whole import (Kind::Whole) holds the lock of every file from
// the import's first row to its last, and each file whose changes are many
// is replaced by a new copy of it at the end (CBVFileEx::ReplaceWhenMany):
// two flushes a file whatever the import's size, and after a power cut the
// file as it was or with the whole import. Another office writing the same
// file waits for the end, and nothing it writes goes between the import's
// reads and its writes.
#include "foundation/files/BVFileEx.h"

#include <cstddef>
#include <vector>

class CRecordWriteBatch {
public:
    // The files in the order they are locked and written; files not open
    // are passed over.
    enum class Kind { Batch, Whole };
    explicit CRecordWriteBatch(std::vector<CBVFileEx*> files, Kind kind = Kind::Batch);
    ~CRecordWriteBatch();
    CRecordWriteBatch(const CRecordWriteBatch&) = delete;
    CRecordWriteBatch& operator=(const CRecordWriteBatch&) = delete;

    // Opens and locks every file; false (and none held) when one cannot be.
    bool Begin();
    bool Active() const { return m_active; }
    // Ends the batch: true when every file's writes reached the disk.
    bool Commit();

private:
    std::vector<CBVFileEx*> m_files;
    Kind m_kind;
    size_t m_held = 0;
    bool m_active = false;
};
