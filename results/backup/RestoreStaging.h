#pragma once
// The folder a restore unpacks into, beside the competitions it may
// replace, and the replacement itself.
//
// A restored competition is made whole in ".\~bvrXXXX.RST\Comp" first and
// then takes the place of its folder in one step of the file system (the
// two folders swapped), so a program killed at any moment leaves the old
// competition or the new one, never new settings beside old entries. The
// replaced folder goes with its undo journals: none of them can ever be
// replayed over the new files. Where the file system cannot swap (a network
// share), the old folder is moved aside and the new one moved in; a kill
// between the two leaves the old folder in the restore's folder, and the
// next opening of a competition (RecoverInterruptedRestores) moves it back
// before anything could make the folder anew.
//
// The restore's folder is held (a lock on its file "Owner") by the program
// that made it for as long as it works; one nobody holds was left by a
// program that died, and the next restore or opening clears it up.
#include "platform/files/NativeFile.h"

#include <string>
#include <vector>

namespace results {

class CRestoreStaging {
public:
    // Makes a new restore folder in `parent` (the program folder). IsMade
    // tells whether that worked.
    explicit CRestoreStaging(std::string parent = ".");
    // Removes the folder with whatever it still holds: the registers, and
    // the replaced competition.
    ~CRestoreStaging();
    CRestoreStaging(const CRestoreStaging&) = delete;
    CRestoreStaging& operator=(const CRestoreStaging&) = delete;

    bool IsMade() const { return !m_folder.empty(); }
    const std::string& Folder() const { return m_folder; }
    // Where the competition is made, and where the registers are put.
    std::string CompetitionFolder() const;
    std::string RegisterFolder() const;

    // Puts the competition made in CompetitionFolder in the place of the
    // folder `target`: a target that is not there is made by a rename. The
    // entries named in `carry` (folders too) are first copied from the old
    // folder into the new one, so that what is no data of the competition
    // stays. 0, or the system error with the target as it was. With
    // inOneStep false the swap is done in two renames, as on a file system
    // that cannot swap (tests).
    int Replace(const std::string& target, const std::vector<std::string>& carry, bool inOneStep = true);

private:
    std::string m_parent;
    std::string m_folder;
    platform::NativeFile m_owner;  // the folder's file "Owner", held locked
    bool m_keep = false;           // it holds a competition that could not go back
};

// The restore folders in `parent` that no program holds: a competition whose
// replacement was cut between its two renames is moved back, and the folder
// is removed. A folder that cannot be cleared up without losing a
// competition is left and logged. The number of folders cleared up.
int RecoverInterruptedRestores(const std::string& parent = ".");

}  // namespace results
