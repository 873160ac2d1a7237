#pragma once
// An archive unpacked over a folder that programs use (a competition
// restored by hand with `bvtool unzip`): whenever the unpacking is killed,
// the folder is as it was or holds all of the archive, never some files
// new beside others old.
//
// The smallest folder below the destination that holds every entry is made
// again beside it: what it holds now is linked into the new one (a copy
// where the disk has no links), the archive's files are unpacked over that,
// and the new folder takes the old one's place in one step
// (RestoreStaging.h). A file the archive replaces goes with its undo
// journal, which could otherwise be replayed over the new file; every other
// file keeps its own. What a kill leaves beside the folder is cleared by the
// next unpacking there, or by the office's next opening.
#include <string>

class CUnzip;

namespace results {

struct UnpackOutcome {
    int error = 0;      // 0, or the system's error of the step that failed
    std::string entry;  // the entry that could not be unpacked (error then EIO)
    std::string folder;  // the folder that was to take the archive
    explicit operator bool() const { return error == 0; }
};

// Unpacks an open archive that CUnzip::CheckArchive passed for the
// destination (a system path; made when missing). Nothing of the
// destination changes unless all of it is unpacked. The folder to be
// replaced must not be this program's working folder, nor hold it (EBUSY):
// the program would go on working in the old one.
UnpackOutcome UnpackWhole(CUnzip& zip, const std::string& destination);

}  // namespace results
