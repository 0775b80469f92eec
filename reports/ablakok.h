#pragma once
// Registers the windows of the reports subsystem with the main window (called at start-up).
void ReportsAblakokRegisztralasa();
