#pragma once
// The shared helpers of the core wired to the live settings: the mirror list of the settings
// window and what the content-pack offer changes there.
namespace App {
void WireCoreHelpers();
}
