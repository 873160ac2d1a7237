// Defaults for the sanitizer runtimes. The runtimes look these functions up by
// name; in a build without sanitizers they are never called.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BV_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BV_ADDRESS_SANITIZER 1
#endif

#ifdef BV_ADDRESS_SANITIZER
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>
#endif

extern "C" {

const char* __asan_default_options() { return "detect_leaks=1:strict_string_checks=1"; }

// Faults reported in system libraries rather than in our code. Debian 12's
// libxkbcommon-x11 copies the X server's atom names with strndup out of
// replies whose names end without a NUL; the strict string check above then
// reads one byte past the name and stops every program on a display at start.
const char* __asan_default_suppressions() { return "interceptor_via_lib:libxkbcommon-x11\n"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Allocations that system libraries keep for the life of the process.
const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libQt6Core\n"
           "leak:libQt6Gui\n"
           "leak:libQt6Widgets\n"
           "leak:libQt6WebEngineCore\n"
           "leak:libdbus\n"
           "leak:libglib\n"
           "leak:libgobject\n";
}

#ifdef BV_ADDRESS_SANITIZER
// What a few system libraries lose, called by Qt: fontconfig a pattern or
// two while it parses the system's configuration (FcInit, when Qt first asks
// for fonts), and the patterns of fallback fonts that Qt matches and never
// destroys (FcFontMatch, for a character the first font lacks); D-Bus a read
// buffer of the bus connection that Qt's bus thread opens on a display
// (dbus_bus_get_private). The program's own code calls neither library.
// Suppressed, such a leak would still cost the leak check at exit a
// symbolizer run: the first frame of every leaked block is the allocator in
// this program, which is symbolized before the library's frame is matched,
// and that takes the symbolizer most of a second on a test program. What
// these calls allocate is not counted at all, so that a program whose only
// leaks are theirs starts no symbolizer; a leak of ours is reported as
// before, with function names and lines. These definitions come before the
// libraries' own in the lookup order (the build exports them), and hand
// each call on to the library.
int FcInit()
{
    static const auto real = reinterpret_cast<int (*)()>(dlsym(RTLD_NEXT, "FcInit"));
    __lsan::ScopedDisabler notCounted;
    return real != nullptr ? real() : 0;
}

struct FcConfig;
struct FcPattern;
FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, int* result)
{
    static const auto real =
        reinterpret_cast<FcPattern* (*)(FcConfig*, FcPattern*, int*)>(dlsym(RTLD_NEXT, "FcFontMatch"));
    __lsan::ScopedDisabler notCounted;
    return real != nullptr ? real(config, pattern, result) : nullptr;
}

struct DBusConnection;
struct DBusError;
DBusConnection* dbus_bus_get_private(int type, DBusError* error)
{
    static const auto real =
        reinterpret_cast<DBusConnection* (*)(int, DBusError*)>(dlsym(RTLD_NEXT, "dbus_bus_get_private"));
    __lsan::ScopedDisabler notCounted;
    return real != nullptr ? real(type, error) : nullptr;
}
#endif

}
