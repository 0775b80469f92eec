#pragma once
// Registers the invoicing windows' openers (called once at start-up).
void InvoicingAblakokRegisztralasa();

// The opener of the invoice register on one invoice (argument: the invoice number).
inline constexpr char kSzamlanyilvSzamlaszamra[] = "SzamlanyilvSzamlaszamra";
