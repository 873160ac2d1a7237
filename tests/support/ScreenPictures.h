#pragma once
// Where the screens' tests put the pictures they take. A run of the tests
// writes nothing outside its own folders: a picture goes into a folder of
// the test program's own, made at its first picture and removed with the
// program, unless BV_SCREENS names the folder to make the pictures in (an
// absolute path: docs/screens, when the docs' pictures are made again).
#include <string>

namespace bvtest {

// The file of the picture with this name ("bvres-800-event.png").
std::string ScreenPicture(const std::string& name);

}  // namespace bvtest
