#pragma once
// The practice objects the main window owns. Created in TCWFM::connect_practice*().

struct PracticeParts {};
