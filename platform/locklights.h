#pragma once
// The keyboard's Caps Lock and Num Lock lights, read from the X server.

// False where they cannot be read (no X server, as on the offscreen platform).
bool ReadLockLights(bool& caps, bool& num);
