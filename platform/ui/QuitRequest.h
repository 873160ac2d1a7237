#pragma once
// A stop the system asks for (SIGTERM, Ctrl+C, a session's end) while the user is being asked
// something. The program can only end from its own event loop, so every
// modal run open ends first: message boxes and choosers as cancelled, the
// kit's dialogs with IDCANCEL, popup menus closed. From then on a box or a
// modal dialog asked for answers so at once, without showing, and the code
// that asked goes on as after the user's Escape. ProgramRun calls it; the
// program's own end follows once the modal runs have unwound.
namespace platform {

// Whether the program was asked to end.
bool QuitRequested();
// Marks the program as asked to end and ends every modal run open. A dialog
// ended so does not run its OnCancel (which may ask or store something):
// what was typed into it is dropped, as after Cancel.
void EndModalRunsForQuit();
// Tests that ask again in the same process.
void ForgetQuitRequest();

}  // namespace platform
