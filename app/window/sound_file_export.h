#pragma once
// Tools > "Save Practice as Sound File...": the practice box, as Send would play it,
// saved as a sound file. Rendering and encoding run on a worker thread behind a
// progress dialog with Cancel; the file appears only once it is complete.
#include <QString>

#include "keyer/random_source.h"
#include "keyer/text.h"
#include "practice/practice_render.h"
#include "soundfile/save_sound_file.h"

class TCWFM;
class QWidget;

// Appends the item to the window's Tools menu and wires it.
void attach_sound_file_export(TCWFM& window);

// Renders `text` with `sound` (the loudness drawn from `random` here, on the calling
// thread) and saves it to `path`, whose extension names the format, showing the
// progress over `parent` until the file is saved, has failed or was cancelled.
SaveOutcome save_practice_sound_file(QWidget* parent, const QString& path, const Text& text,
                                     const PracticeSound& sound, RandomSource& random);

// What the save dialog says it will save: the start of the text as it will sound, its
// characters, and how long it plays at the speed and spacing of `sound`.
QString sound_file_summary(const Text& text, const PracticeSound& sound);

// The item's caption and hint.
inline const QString kSaveSoundFileCaption = QStringLiteral("Save Practice as Sound File...");
inline const QString kSaveSoundFileHint = QStringLiteral(
    "Save the code practice text as a sound file at the current speed, pitch and spacing");
