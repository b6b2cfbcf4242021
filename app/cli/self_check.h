#pragma once
// `dashwren --self-check`: opens the window for a moment, chooses the Texas county
// contest, loads the light static effect, closes the window (which saves the
// settings), prints the paths it used and ends. Exit status 0 when the county list
// filled the list box, the effect had sound, no box was shown but the closing one
// and the settings file was written. The install test runs it from an unrelated
// folder; an operator can run it to see where the program looks for its files.
int run_self_check();
