#pragma once
// The contest objects the main window owns. Created in TCWFM::connect_contest*().

struct ContestParts {};
