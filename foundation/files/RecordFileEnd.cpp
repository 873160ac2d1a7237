/*
 * Tells whether a record file's length stops part-way into a record, and words that fault.
 * EndsCutMidRecord reads the length unlocked, and only when it is cut reads it again under a
 * shared lock on bytes 0 to 4, retrying every 5 ms until kSettleMs passes.
 */
#include "foundation/files/RecordFileEnd.h"

#include "platform/files/SharedLock.h"
#include "platform/system/Clock.h"

#include <cerrno>

namespace {

constexpr int64_t kRecordFileHeaderBytes = 8;
// Between looks at a lock a writer holds.
constexpr unsigned kSettlePauseMs = 5;

}  // namespace

int64_t CutRecordBytes(int64_t length, int recordSize)
{
    if (length <= kRecordFileHeaderBytes || recordSize <= 0)
        return 0;
    // Example: length 98, records of 36: (98 - 8) % 36 = 18 bytes cut.
    return (length - kRecordFileHeaderBytes) % recordSize;
}

std::string CutRecordFault(int64_t cutBytes, int recordSize)
{
    return "truncated (last record " + std::to_string(cutBytes) + " of " + std::to_string(recordSize) + " bytes)";
}

bool EndsCutMidRecord(platform::NativeFile& file, int recordSize, int64_t* length)
{
    int64_t size = file.Size();
    if (length)
        *length = size;
    // A whole length needs no lock.
    if (size < 0 || CutRecordBytes(size, recordSize) == 0)
        return false;
    const int64_t until = platform::SystemClock().MonotonicUs() + int64_t{kSettleMs} * 1000;
    for (;;) {
        const int rc = platform::TryLockShared(file, 0, 4);
        if (rc == 0) {
            size = file.Size();
            file.Unlock(0, 4);
            if (length)
                *length = size;
            return size >= 0 && CutRecordBytes(size, recordSize) != 0;
        }
        // Any error but EAGAIN, or the deadline passing, leaves the file untold.
        if (rc != EAGAIN || platform::SystemClock().MonotonicUs() >= until)
            return false;
        platform::SleepMs(kSettlePauseMs);
    }
}
