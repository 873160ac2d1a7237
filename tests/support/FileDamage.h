#pragma once
// A file of records damaged in place as a computer that fails leaves one:
// cut short before its header ends, filled with garbage (every byte 'x', so
// the header reads version 30840), made by a newer program (its version one
// up), cut off in the middle of its last record, or without its last record.
#include "TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <sys/stat.h>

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

// Something of the wrong kind in a file's place: a folder (with a file in
// it), a FIFO, the file grown with zero records past 4 GiB (sparse: more
// records than any file's kind holds), or the file without any right to it.
enum class WrongKind { Folder, Fifo, Huge, NoRight };

inline void PutWrongKind(const std::string& path, WrongKind kind, size_t recordSize)
{
    namespace fs = std::filesystem;
    switch (kind) {
    case WrongKind::Folder:
        fs::remove(path);
        fs::create_directory(path);
        TempFolder::Write(path + "/x", "x");
        break;
    case WrongKind::Fifo:
        fs::remove(path);
        ::mkfifo(path.c_str(), 0666);
        break;
    case WrongKind::Huge:
        fs::resize_file(path, 8 + recordSize * ((uintmax_t{4} << 30) / recordSize + 1));
        break;
    case WrongKind::NoRight: fs::permissions(path, fs::perms::none); break;
    }
}

}  // namespace bvtest
