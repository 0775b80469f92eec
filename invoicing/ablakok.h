#pragma once
// Registers the invoicing windows' openers (called once at start-up).
void InvoicingAblakokRegisztralasa();
