#pragma once
// The window openers of the reports and exports.
void ReportsAblakokRegisztralasa();
