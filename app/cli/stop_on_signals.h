#pragma once
// Ctrl+C, a hang-up or a terminate while a command writes its sound file: the save
// cancels, its temporary file goes, a file of that name from before stays as it was,
// and the program exits with the shell's status for the signal (128 + its number).
#include <iosfwd>
#include <memory>
#include <string>

// Turns SIGINT, SIGTERM and SIGHUP into a request to stop for as long as it lives;
// the handlers before it come back after it. Without SA_RESTART, a read waiting on a
// terminal returns too.
class StopOnSignals {
  public:
    StopOnSignals();
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

    // The signal that asked to stop, or 0.
    static int signal();
    bool asked() const { return signal() != 0; }

    // Says that `output` was not written, and returns the status to exit with.
    static int stopped(std::ostream& err, const std::string& output);

  private:
    struct Saved;
    std::unique_ptr<Saved> saved_;  // the handlers to put back
};
