#pragma once
// The shared helpers of the core wired to the program: the mirror list of the settings window,
// the network, and what the content-pack offer changes there.
namespace App {
// Installs the mirrors' host; its answers are read from the live settings when asked.
void WireMirrors();
// Once the settings window is loaded: its mirror choice and the core's service addresses are one.
void WireCoreHelpers();
}
