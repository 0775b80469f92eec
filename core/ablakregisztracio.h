#pragma once
// The window openers of core (accounts, own password), registered by the program's start-up.
void CoreAblakokRegisztralasa();
