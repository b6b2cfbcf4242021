#pragma once
// Drawing the call of the next simulated station from the pool the operator chose.
#include <span>
#include <string_view>

#include "keyer/random_source.h"
#include "keyer/text.h"

// The pool for a pool choice; "USA" means the Texas pool in the in-Texas exchange and
// the other US pool for every other contest type. A choice outside the four items
// (no item selected) is taken as "Intern".
std::span<const std::u16string_view> call_pool(int pool_choice, int contest_type);

// Gives the last three characters of a template fresh random letters where they are
// letters. A template with a "/" among its last four characters (or shorter than
// four) comes back unchanged: its tail is what the call means (/R, /P, /QRP, /5, ...).
Text randomise_call_tail(RandomSource& random, std::u16string_view call);

// Draws a template from the chosen pool and randomises its tail, again and again
// until the call differs from the operator's (compared without regard to case).
Text draw_station_call(RandomSource& random, int pool_choice, int contest_type,
                       std::u16string_view my_call);
