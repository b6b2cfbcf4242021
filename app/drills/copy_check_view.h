#pragma once
// A checked Koch copy as the Drills window shows it: the text sent above the copy,
// each error coloured and marked below it, then each character's tally.
#include <QString>

#include "drills/copy_check.h"

QString copy_check_html(const CopyCheck& check);
