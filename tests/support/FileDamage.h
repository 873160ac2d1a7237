#pragma once
// A file of records damaged in place as a computer that fails leaves one:
// cut short before its header ends, filled with garbage (every byte 'x', so
// the header reads version 30840), made by a newer program (its version one
// up), cut off in the middle of its last record, or without its last record.
#include "TempFolder.h"

#include <cstddef>
#include <string>

namespace bvtest {

enum class FileDamage { Cut, Garbage, Newer, CutMidRecord, LastRecordLost };

// recordSize: the file's record, for CutMidRecord and LastRecordLost.
inline void DamageFile(const std::string& path, FileDamage damage, size_t recordSize = 0)
{
    std::string bytes = TempFolder::Read(path);
    switch (damage) {
    case FileDamage::Cut: bytes.resize(5); break;
    case FileDamage::Garbage: bytes.assign(bytes.size(), 'x'); break;
    case FileDamage::Newer: bytes[6] = static_cast<char>(bytes[6] + 1); break;
    case FileDamage::CutMidRecord: bytes.resize(bytes.size() - recordSize / 2); break;
    case FileDamage::LastRecordLost: bytes.resize(bytes.size() - recordSize); break;
    }
    TempFolder::Write(path, bytes);
}

}  // namespace bvtest
