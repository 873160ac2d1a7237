#pragma once
// The trace lines (level 10) the grid forms write as the user chooses, edits
// and leaves their rows: one wording for every form, so that a log reads the
// same whichever form the user worked in.
namespace results::formlog {

inline constexpr char kRowChosen[] = "Sel at line %d";         // the row
inline constexpr char kEditStarted[] = "Edit %d EditMode=%d";  // the row, the grid's edit mode
inline constexpr char kRowChanged[] = "Form.Change Lane=%d";   // the row from 1
inline constexpr char kCancelAsked[] = "Cancel?";              // the row's edit may be dropped

}  // namespace results::formlog
