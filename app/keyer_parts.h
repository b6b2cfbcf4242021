#pragma once
// The keyer objects the main window owns. Created in TCWFM::connect_keyer*().

struct KeyerParts {};
