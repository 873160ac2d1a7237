// How long a record file's writer waits out other writers' holds of the lock
// (CBVFileEx::Lock): as long as they keep the file moving, and up to 10 s
// after it last moved. Tests of a lock that nobody lets go of set a shorter
// time (0: the programs' own again).
#pragma once

void SetLongestLockHoldForTests(int ms);
