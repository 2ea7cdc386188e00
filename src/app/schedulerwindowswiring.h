#pragma once
// The scheduler's windows reached from the rest of the program: the prayer-period guide from the
// main window's opener table and the settings window's iqama button, reading the main window's
// shown times.
namespace App {
void WireSchedulerWindows();
// Opens the prayer-period guide; a guide that cannot open leaves the caller as it was.
void OpenGuide();
}
