#pragma once
// The current city at start-up: the program-wide city window (source 1), loaded hidden, wired
// to the settings window's lists and language, the main database and the themed box.
namespace MainLoad {
class Sequence;
}

namespace App {
void WireCitySetup(MainLoad::Sequence &mainLoad);
}
