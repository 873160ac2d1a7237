#pragma once
// One range control to a range folder. Two on one folder fight over the
// lines and the files: the second cannot open the serial line the first
// holds, yet its officer could make new relays that the first then takes
// from the files while the units stay on theirs. The running range control
// holds a lock of one byte of BVLeder.bvc far past its end, where no record
// and no writer's lock ever lies, for as long as it runs; the system lets it
// go when the program ends, however it ends, so a crashed range control
// leaves no claim behind. A second range control finds the byte held and is
// told before it writes anything.
//
// A range control on another folder finds the line busy instead. The claim
// tells it too: the process that holds the line's device also holds a claim
// of a range folder, which no other program does.
#include "platform/files/NativeFile.h"

#include <string>

class RangeClaim {
public:
    enum class Outcome {
        Held,         // this program holds the range folder
        HeldElsewhere,  // another range control runs on it
        NoFile,       // no range configuration yet: claimed once it is made
        NotClaimable  // the file cannot be opened for writing or locked here
    };

    // Claims the range folder of the configuration file (a system path).
    Outcome Take(const std::string& configPath);
    bool Held() const { return m_file.IsOpen(); }
    // Set when another range control held the folder: this program writes
    // nothing into it, not even the computer name at its close.
    bool Refused() const { return m_refused; }
    void Release();

    // The range folder of another range control that holds the device (a
    // system path as the system gives it); empty when none is seen: nobody
    // holds it, another program does, or this one.
    static std::string FolderHoldingDevice(const std::string& devicePath);

    // Where the claim lies: far past the end of any range configuration.
    static constexpr int64_t kOffset = int64_t{0x7FFFFF00};

private:
    platform::NativeFile m_file;
    bool m_refused = false;
};
