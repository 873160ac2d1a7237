#pragma once
// How a record file ends. Records follow the 8-byte header whole, so a file
// that ends part-way into a record was cut off there: the rest of that record
// is lost, perhaps records after it too, and the records that are left would
// read as if they were the whole file. Such a file is damaged; no program
// reads figures from it or writes into it ("truncated (last record 18 of 36
// bytes)"), and it is put back from a backup.
//
// Two things leave such a length without damage. A writer putting its
// records in under the lock: the system grows a file a page at a time, so a
// reader that looks without the lock may meet a length part-way into a
// record for a moment; the length is therefore looked at again under a
// shared lock, which waits until the writer lets go. And a writer that died
// half-way, or a power cut: the file's journal still holds what is missing,
// and the next writer puts it back (RecordJournal.h); the callers look at
// the journal.
#include "platform/files/NativeFile.h"

#include <cstdint>
#include <string>

// The bytes of a last record that a file of this length holds beyond its
// header and whole records; 0 when it ends with whole records, or before its
// header ends (which is a fault of its own).
int64_t CutRecordBytes(int64_t length, int recordSize);

// The fault of a file cut there, for a log line or a box.
std::string CutRecordFault(int64_t cutBytes, int recordSize);

// Whether the open record file ends part-way into a record once no writer
// is putting records in: true only for a length taken under a shared lock
// on the change counter. A writer that keeps the lock past kSettleMs leaves
// it untold (false): it is writing, and the next look tells. length, when
// given, gets the length seen last (-1 when it cannot be read).
bool EndsCutMidRecord(platform::NativeFile& file, int recordSize, int64_t* length = nullptr);

// How long a look waits for a writer putting its records in.
inline constexpr int kSettleMs = 2000;
