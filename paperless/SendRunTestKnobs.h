#pragma once
// Knobs of the send run that only tests turn: no file of the program calls them (the run's own
// files include this header only to define them), and the program runs with each as it starts.
namespace SendRun {

// The most documents a batch holds and a unit puts in place (0, the program's own: as many as a
// batch's time allows, DocumentBatch::Longest()).
void SetMostPerBatch(int documents);

}  // namespace SendRun
