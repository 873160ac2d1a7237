#pragma once
// Takes the frame to the results tab at a place a dialog found: the find
// dialog's registrations and the data check's findings go there on a
// double click.
namespace results {

class FormHost;

// The navigation state goes to the event, relay and target (when the event
// has an object; else the state keeps its place) at the relay level, the
// frame switches to the results tab as if coming from another tab, loads
// the target and refreshes from the start list down.
void ShowResultsPlace(FormHost& host, int event, int relayNumber, int target);

}  // namespace results
